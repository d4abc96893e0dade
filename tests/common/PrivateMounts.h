#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Runs body in a child process with a mount namespace of its own, so the mounts it makes vanish
// with it. Gives body's outcome: "ok", "skip" when mounts are not allowed here, or what failed
// (an exception's text included).
QByteArray InPrivateMounts(const std::function<QByteArray()>& body);

// Mounts a memory file system of sizeKiB at dir (inside InPrivateMounts); false when refused.
bool MountSmallDisk(const QString& dir, int sizeKiB);

// Binds dir onto itself read-only (inside InPrivateMounts), as a read-only medium; false when
// refused.
bool MountReadOnly(const QString& dir);

// Writes one file into dir until the file system refuses more, so the disk is full.
void FillDisk(const QString& dir);
