// vellora_samplesheet: lays the rendered sample pictures out on contact sheets (PNG) for
// review: every state picture of every feature, drawn and photographed, all pictures and the
// distribution map of chosen species, and the maps of those species side by side.
//
//   vellora_samplesheet <data folder> <output folder> [species id ...]

#include "TSampleSources.h"
#include "TSpeciesArtist.h"
#include "TStateArtist.h"
#include "core/EVelloraError.h"
#include "maps/TGeoOutline.h"
#include "maps/TMapPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

namespace {

// Stacks rows of pictures into one sheet, each row left to right.
QImage Sheet(const QList<QList<QImage>>& rows)
{
    // First pass sizes the sheet. Its width is the widest row, with each picture plus a 6 px gap
    // (four 140 px pictures give 584). Its height is the sum of each row's tallest picture plus 6.
    int width = 0;
    int height = 0;
    for (const QList<QImage>& row : rows) {
        int w = 0;
        int h = 0;
        for (const QImage& image : row) {
            w += image.width() + 6;
            h = std::max(h, image.height());
        }
        width = std::max(width, w);
        height += h + 6;
    }
    // Kept at least 1 x 1 so that an empty rows list still gives a valid image.
    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 90));
    QPainter painter(&sheet);
    int y = 0;
    // Second pass places each picture with the same steps as the first, so everything fits the
    // computed size.
    for (const QList<QImage>& row : rows) {
        int x = 0;
        int h = 0;
        for (const QImage& image : row) {
            painter.drawImage(x, y, image);
            x += image.width() + 6;
            h = std::max(h, image.height());
        }
        y += h + 6;
    }
    return sheet;
}

void Save(const QImage& image, const QDir& out, const QString& name)
{
    const QString path = out.filePath(name);
    // A failed save throws, and the tool exits with 1. Each written path is printed.
    if (!image.save(path, "PNG"))
        throw EVelloraError(QStringLiteral("vellora_samplesheet: cannot write ") + path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: vellora_samplesheet <data folder> <output folder> [species id ...]\n");
        return 2;
    }
    try {
        const QDir data(args.at(1));
        const QDir out(args.at(2));
        TSampleSources sources;
        sources.Load(data.path());
        // Two sheets are made, drawings first and then photos, with one row per feature and one
        // picture per state in source order.
        for (const bool photo : {false, true}) {
            QList<QList<QImage>> rows;
            for (const TFeatureSource& feature : sources.Features()) {
                QList<QImage> row;
                for (const TStateSource& state : feature.states)
                    row.append(TStateArtist::Picture(feature.table, state.key, photo));
                rows.append(row);
            }
            Save(Sheet(rows), out,
                 photo ? QStringLiteral("states-photos.png")
                       : QStringLiteral("states-drawings.png"));
        }
        TGeoOutline outline;
        outline.Load(data.filePath(QStringLiteral("maps/australia.txt")));
        const TMapPainter maps(outline);
        const TSpeciesArtist artist(sources);
        QList<QList<QImage>> distribution; // the maps of all chosen species, three a row
        // The arguments after the output folder are species ids. Text that is not a number reads
        // as 0 and is looked up like any other id.
        for (int i = 3; i < args.size(); ++i) {
            const int id = args.at(i).toInt();
            // Both the reference species and the package species are searched.
            const QList<TSpeciesSource> all = sources.Species + sources.PackageSpecies;
            const auto found = std::find_if(all.begin(), all.end(),
                                            [&](const TSpeciesSource& s) { return s.id == id; });
            if (found == all.end())
                throw EVelloraError(QStringLiteral("vellora_samplesheet: no species %1").arg(id));
            QList<QList<QImage>> rows;
            // Each of the four features gets a row of up to TSpeciesArtist::cMaxPictures pictures.
            // Each caption is printed with the id.
            for (const TDiagFeature feature : {dfXct, dfMedulla, dfCuticle, dfProfile}) {
                QList<QImage> row;
                for (const TCaptionedImage& picture : artist.Images(*found, feature)) {
                    row.append(picture.image);
                    std::printf("%d %s\n", id, qPrintable(picture.caption));
                }
                rows.append(row);
            }
            // The map row goes last, so rows.last().first() below is this species' map.
            rows.append({maps.DistributionMap(uint32_t(found->location), 360)});
            // A new row is started after every three maps.
            if (distribution.isEmpty() || distribution.last().size() == 3)
                distribution.append(QList<QImage>());
            distribution.last().append(rows.last().first());
            Save(Sheet(rows), out, QStringLiteral("species-%1.png").arg(id));
        }
        // maps.png is written only when at least one species id was given.
        if (!distribution.isEmpty())
            Save(Sheet(distribution), out, QStringLiteral("maps.png"));
    } catch (const EVelloraError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
