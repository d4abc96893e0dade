#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray readFile(const QString& path);
// Writes the file, making its folder; a failure fails the current test.
void writeFile(const QString& path, const QByteArray& bytes);
// A digest of every entry under dir, hidden ones too: its path, kind and contents.
QByteArray TreeDigest(const QString& dir);
// The picture as the content of a JPEG file of the best quality.
QByteArray jpegBytes(const QImage& image);
// A JPEG picture of one flat colour.
QByteArray jpegBytes(QSize size, QColor colour);
