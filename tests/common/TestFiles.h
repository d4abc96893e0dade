#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray readFile(const QString& path);
// Writes the file, making its folder; a failure fails the current test.
void writeFile(const QString& path, const QByteArray& bytes);
