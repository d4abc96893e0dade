#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// Programs of other makers that read what the program writes.

// Runs the program and gives its standard output; a failure to run, or an exit status other
// than 0, fails the current test.
QString RunTool(const QString& program, const QStringList& arguments, int seconds = 60);
// The same, giving the output's bytes as they are, for programs that do not write UTF-8.
QByteArray RunToolBytes(const QString& program, const QStringList& arguments, int seconds = 60);

// LibreOffice's soffice, or empty when LibreOffice is not installed.
QString LibreOffice();
// Converts the files to PDF in one run of LibreOffice, with a profile of the test run's own,
// into folder; the PDFs' paths, in the order of the files.
QStringList LibreOfficePdfs(const QStringList& files, const QString& folder);

// Chromium, or empty when it is not installed.
QString Chromium();
// The document as headless Chromium has it once the page at the file has loaded and its scripts
// have run, serialised as HTML. Pages beside the file may be read by the page's scripts.
QString BrowserDom(const QString& file);

// The size of a PDF's first page in points, as poppler's pdfinfo reads it.
QSizeF PdfPageSize(const QString& pdf);
