/*
 * Reads a line-based text file of outlines into a list of areas. A line beginning with land, state
 * or region opens a new area named by the rest of the line. Each later line of two numbers adds a
 * corner, x then y, to the latest area. A '#' starts a comment, and blank lines are skipped. Any
 * fault throws EVelloraError; Areas returns copies of the areas of one kind, in file order.
 */
#include "TGeoOutline.h"

#include "core/EVelloraError.h"

#include <QFile>
#include <QTextStream>

namespace {

QString Where(const QString& fileName, int line)
{
    return QStringLiteral("TGeoOutline.Load: %1 line %2: ").arg(fileName).arg(line);
}

} // namespace

void TGeoOutline::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EVelloraError(QStringLiteral("TGeoOutline.Load: cannot read ") + fileName);
    // The areas are cleared only after the file opens, so a file that cannot be read keeps the
    // earlier areas. A fault later in the file leaves the areas read up to that point.
    FAreas.clear();
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        ++lineNo;
        QString line = in.readLine();
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Only spaces separate the words. For example, "state  New South Wales" gives the word
        // "state" and the name "New South Wales".
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
        if (word == QLatin1String("land") || word == QLatin1String("state") ||
            word == QLatin1String("region")) {
            TGeoArea area;
            area.kind = word == QLatin1String("land")    ? TGeoArea::akLand
                        : word == QLatin1String("state") ? TGeoArea::akState
                                                         : TGeoArea::akRegion;
            area.name = rest;
            FAreas.append(area);
            continue;
        }
        // SkipEmptyParts tolerates repeated spaces, as in "151.2   -33.9".
        const QStringList numbers = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okX = false;
        bool okY = false;
        const double x = numbers.value(0).toDouble(&okX);
        const double y = numbers.value(1).toDouble(&okY);
        if (numbers.size() != 2 || !okX || !okY)
            throw EVelloraError(Where(fileName, lineNo) + QStringLiteral("expected two numbers"));
        if (FAreas.isEmpty())
            throw EVelloraError(Where(fileName, lineNo) + QStringLiteral("corner before any area"));
        FAreas.last().corners.append(QPointF(x, y));
    }
    // The corner count is checked only once the whole file is read, so a short area rejects the
    // file after every area has been loaded.
    for (const TGeoArea& area : FAreas)
        if (area.corners.size() < 3)
            throw EVelloraError(QStringLiteral("TGeoOutline.Load: %1: area %2 has fewer than three "
                                               "corners")
                                    .arg(fileName, area.name));
}

QList<TGeoArea> TGeoOutline::Areas(TGeoArea::Kind kind) const
{
    QList<TGeoArea> result;
    for (const TGeoArea& area : FAreas)
        if (area.kind == kind)
            result.append(area);
    return result;
}
