#include "TPdfOutput.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "platform/TWorkFolder.h"

#include <QFile>
#include <QPaintEngine>
#include <QPrinter>

namespace {
const QString cLeftAsItWas = QStringLiteral("\r\nThe file on disk was left as it was.");

// Gives the printer its own file name back however the print ends.
class TFileNameKept
{
public:
    explicit TFileNameKept(QPrinter& printer) : FPrinter(printer), FName(printer.outputFileName())
    {
    }
    ~TFileNameKept() { FPrinter.setOutputFileName(FName); }
    TFileNameKept(const TFileNameKept&) = delete;
    TFileNameKept& operator=(const TFileNameKept&) = delete;

private:
    QPrinter& FPrinter;
    QString FName;
};
} // namespace

// A print preview draws through a picture engine of its own while keeping the printer's
// settings, the file name among them.
bool TPdfOutput::WritesFile(const QPrinter& printer)
{
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
           !(engine && engine->type() == QPaintEngine::Picture);
}

void TPdfOutput::Print(QPrinter& printer, const TPages& pages, const QString& who)
{
    if (!WritesFile(printer)) {
        pages(printer);
        return;
    }
    const QString fileName = printer.outputFileName();
    const auto failed = [&](const QString& reason) {
        return EVelloraError(who + QStringLiteral(": Cannot save ") + fileName +
                             QStringLiteral(": ") + reason + cLeftAsItWas);
    };
    // Beside the file, on its file system: the rename at the end is one step, and a full
    // temporary folder elsewhere does not matter. A scratch folder that a killed print left here
    // goes now.
    const TWorkFolder scratch(fileName, QStringLiteral("pdf"));
    if (!scratch.isValid())
        throw failed(QStringLiteral("no scratch folder to print into beside it: ") +
                     scratch.errorString());
    const QString printed = scratch.filePath(QStringLiteral("print.pdf"));
    try {
        PrintInto(printer, pages, printed);
    } catch (const EVelloraError& error) {
        throw failed(error.message());
    }
    if (!EndsWhole(printed))
        throw failed(QStringLiteral("the pages could not all be written (is the disk full?)"));
    QString reason = SyncToDisk(printed);
    if (reason.isEmpty())
        reason = scratch.MoveToPlace(QStringLiteral("print.pdf"), fileName);
    if (!reason.isEmpty())
        throw failed(reason);
}

void TPdfOutput::PrintInto(QPrinter& printer, const TPages& pages, const QString& scratchFile)
{
    const TFileNameKept kept(printer);
    printer.setOutputFileName(scratchFile);
    pages(printer);
}

bool TPdfOutput::EndsWhole(const QString& scratchFile)
{
    QFile printed(scratchFile);
    if (!printed.open(QIODevice::ReadOnly) || !printed.seek(qMax<qint64>(0, printed.size() - 64)))
        return false;
    return printed.readAll().trimmed().endsWith("%%EOF");
}
