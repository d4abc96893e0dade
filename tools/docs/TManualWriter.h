#pragma once

#include <QString>
#include <QStringList>

// Prints the program's help documents, one after the other, into the PDF manual.
class TManualWriter
{
public:
    // Writes pdfFile with a title page (showing the cover drawing) followed by the HTML
    // documents in order; throws on failure.
    static void Write(const QString& pdfFile, const QString& title, const QString& coverSvg,
                      const QStringList& htmlFiles);

private:
    static QString bodyOf(const QString& htmlFile);
};
