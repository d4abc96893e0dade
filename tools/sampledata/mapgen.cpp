// vellora_mapgen: paints the two location maps of the program ("STATES" and "REGIONS") from
// the hand-drawn outlines. Run by hand when the outlines change; the pictures are committed
// under resources/maps so that building the program does not need this tool.
//
//   vellora_mapgen <data/maps/australia.txt> <output folder> [width]

#include "core/EVelloraError.h"
#include "maps/TGeoOutline.h"
#include "maps/TMapPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vellora_mapgen <outline file> <output folder> [width]\n");
        return 2;
    }
    try {
        TGeoOutline outline;
        outline.Load(args.at(1));
        const TMapPainter painter(outline);
        const int width = args.size() > 3 ? args.at(3).toInt() : 600;
        const QDir out(args.at(2));
        for (const bool stateMap : {true, false}) {
            const QString name = out.filePath(stateMap ? QStringLiteral("STATES.png")
                                                       : QStringLiteral("REGIONS.png"));
            if (!painter.PickerMap(stateMap, width).save(name, "PNG"))
                throw EVelloraError(QStringLiteral("vellora_mapgen: cannot write ") + name);
        }
    } catch (const EVelloraError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
