#pragma once

#include <QString>

// A fingerprint of the reference data a hair was identified against: a digest of the names and
// contents of the files of its species, characters and definitions, so that any later change to
// them shows. The tutorial pages are not part of it.
namespace TReferenceFingerprint {
// "sha256:" and the digest in hexadecimal; raises EVelloraError when a file cannot be read.
QString Of(const QString& dataDir);
} // namespace TReferenceFingerprint
