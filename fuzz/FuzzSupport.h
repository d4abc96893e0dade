#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the fuzz targets of the file readers share.

// Reports why the input broke a rule and ends the run as a crash, so libFuzzer keeps the input.
[[noreturn]] void FuzzStop(const char* why);

// A folder for the target's files for the whole run, in memory where the system has one: every
// save syncs its file to disk, which on a real disk slows the run a hundredfold.
QString FuzzDir();

// Writes the file whole, or stops the run.
void FuzzWriteFile(const QString& path, const QByteArray& bytes);

// Starting inputs: when VELLORA_FUZZ_SEEDS names a folder, each seed is written there as
// "seed<n>" followed by extension.
void FuzzWriteSeeds(const QList<QByteArray>& seeds, const QString& extension);
