#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// What tools of other makers read in our files.

// The lines of a PDF's text, by poppler's pdftotext; of one page when page > 0.
QStringList PdfLines(const QString& pdf, int page = 0);
int PdfPages(const QString& pdf);
// The number of pictures drawn in a PDF, as poppler's pdfimages lists them.
int PdfImages(const QString& pdf);
// The lines of an RTF file's text as unrtf reads it.
QStringList UnrtfLines(const QString& rtf);
// The lines that are not blank, each with its runs of spaces and tabs made one space.
QStringList Words(const QStringList& lines);

// Test failures show strings as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
