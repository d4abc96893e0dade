#include "TPrintFile.h"

#include "core/Common.h"
#include "core/EVelloraError.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QPrinter>

QString TPrintFile::SafeName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe)
        if (c.category() == QChar::Other_Control || cForbiddenNameChars.contains(c))
            c = u'-';
    return safe;
}

QString TPrintFile::Folder(const TIniFiler& settings)
{
    try {
        return settings.GetExportDir();
    } catch (const EVelloraError&) {
        return QDir::homePath();
    }
}

void TPrintFile::Suggest(QPrinter& printer, const QString& folder, const QString& name)
{
    if (!printer.outputFileName().isEmpty())
        return;
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString device = printer.printerName();
    printer.setOutputFileName(QDir(folder).filePath(SafeName(name) + QStringLiteral(".pdf")));
    // Naming a PDF file makes the printer a PDF writer; the print dialog would then offer the
    // file first instead of the printer in use.
    if (format != QPrinter::NativeFormat)
        return;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(device);
}
