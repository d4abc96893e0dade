// Build-time documents: renders the tutorial pictures and prints the manual.
//   vellora_docs pictures <out dir> <scale> <svg files...>
//   vellora_docs manual <out.pdf> <title> <cover svg> <html files...>
#include "TManualWriter.h"
#include "TPictureRenderer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace {
int usage()
{
    std::fputs("usage: vellora_docs pictures <out dir> <scale> <svg files...>\n"
               "       vellora_docs manual <out.pdf> <title> <cover svg> <html files...>\n",
               stderr);
    return 2;
}

void renderPictures(const QStringList& args)
{
    const QString outDir = args.at(0);
    const double scale = args.at(1).toDouble();
    for (const QString& svg : args.mid(2))
        TPictureRenderer::Render(svg, outDir + "/" + QFileInfo(svg).completeBaseName() + ".png",
                                 scale > 0 ? scale : 1.0);
}
} // namespace

int main(int argc, char** argv)
{
    // Fonts and painting need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || (args.at(0) == "manual" && args.size() < 5))
        return usage();
    try {
        if (args.at(0) == "pictures")
            renderPictures(args.mid(1));
        else if (args.at(0) == "manual")
            TManualWriter::Write(args.at(1), args.at(2), args.at(3), args.mid(4));
        else
            return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellora_docs: %s\n", e.what());
        return 1;
    }
    return 0;
}
