#include "TKeyProgress.h"

#include <algorithm>
#include <unistd.h>

TKeyProgress::TKeyProgress(std::FILE* stream)
    : FStream(stream), FTerminal(isatty(fileno(stream)) == 1)
{
}

TKeyProgress::~TKeyProgress()
{
    Finish();
}

void TKeyProgress::Step(const QString& what, int done, int total)
{
    if (!FTerminal)
        return;
    // The last step is always shown, however soon it follows the one before.
    if (FTimer.isValid() && FTimer.elapsed() < cIntervalMs && done < total)
        return;
    FTimer.start();
    const QByteArray line =
        QStringLiteral("%1 %2 of %3").arg(what).arg(done).arg(total).toLocal8Bit();
    // Spaces cover the end of a longer line written before.
    std::fprintf(FStream, "\r%-*s", FWidth, line.constData());
    std::fflush(FStream);
    FWidth = std::max(FWidth, int(line.size()));
}

void TKeyProgress::Finish()
{
    if (FWidth == 0)
        return;
    std::fprintf(FStream, "\r%*s\r", FWidth, "");
    std::fflush(FStream);
    FWidth = 0;
}
