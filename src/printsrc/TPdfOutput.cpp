#include "TPdfOutput.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"

#include <QFile>
#include <QPaintEngine>
#include <QPrinter>
#include <QTemporaryDir>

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
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw failed(QStringLiteral("no scratch folder to print into: ") + scratch.errorString());
    QByteArray bytes;
    try {
        bytes = PrintedWhole(printer, pages, scratch.filePath(QStringLiteral("print.pdf")));
    } catch (const EVelloraError& error) {
        throw failed(error.message());
    }
    if (bytes.isEmpty())
        throw failed(QStringLiteral("the pages could not all be written to the scratch folder "
                                    "%1 (is its disk full?)")
                         .arg(scratch.path()));
    WriteFileAtomic(fileName, bytes, who);
}

// The PDF printed into the scratch file; empty when it was cut short.
QByteArray TPdfOutput::PrintedWhole(QPrinter& printer, const TPages& pages,
                                    const QString& scratchFile)
{
    {
        const TFileNameKept kept(printer);
        printer.setOutputFileName(scratchFile);
        pages(printer);
    }
    QFile printed(scratchFile);
    const QByteArray bytes = printed.open(QIODevice::ReadOnly) ? printed.readAll() : QByteArray();
    return bytes.trimmed().endsWith("%%EOF") ? bytes : QByteArray();
}
