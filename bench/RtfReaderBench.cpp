#include "BenchMain.h"
#include "platform/TRtfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Bulleted paragraphs as the program's own writer marks them, and as a word processor does,
// through its list table; last, the same paragraphs without bullets, the cost to compare with.
const char* const cBulletForms[] = {
    "\\pard\\ql{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360 "
    "{\\f0\\fs24 Guard hair number %1 with a broad medulla}\\par\n",
    "{\\listtext\\'b7\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 Guard hair number %1 with a broad "
    "medulla\\par\n",
    "\\pard\\ql {\\f0\\fs24 Guard hair number %1 with a broad medulla}\\par\n",
};

QByteArray Bullets(int count, const char* form)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n";
    for (int n = 1; n <= count; ++n)
        rtf += QByteArray(form).replace("%1", QByteArray::number(n));
    return rtf + "}";
}

void BM_ReadBullets(benchmark::State& state)
{
    const QByteArray rtf = Bullets(int(state.range(0)), cBulletForms[state.range(1)]);
    for (auto _ : state) {
        QTextDocument document;
        TRtfReader::Read(rtf, document);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

// As the notes page shows them: read, then laid out at the width of a window.
void BM_ReadAndLayOutBullets(benchmark::State& state)
{
    const QByteArray rtf = Bullets(int(state.range(0)), cBulletForms[state.range(1)]);
    for (auto _ : state) {
        QTextDocument document;
        TRtfReader::Read(rtf, document);
        document.setTextWidth(800);
        benchmark::DoNotOptimize(document.size());
    }
}

} // namespace

BENCHMARK(BM_ReadAndLayOutBullets)
    ->ArgNames({"bullets", "form"})
    ->ArgsProduct({{20000}, {0, 2}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadBullets)
    ->ArgNames({"bullets", "form"})
    ->ArgsProduct({{2500, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Documents lay out their text with the fonts of a display: offscreen unless one is named.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarksIn<QGuiApplication>(argc, argv);
}
