#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <optional>

// The picture of a location map as the program carries it, the state map or the region map.
inline QImage MapPicture(bool stateMap)
{
    return QImage(stateMap ? QStringLiteral(":/bitmaps/STATES.png")
                           : QStringLiteral(":/bitmaps/REGIONS.png"))
        .convertToFormat(QImage::Format_RGB32);
}

// A point of a map panel of the given size whose pixel in the picture, and every picture
// pixel within `margin` of it, has the colour; none when the picture has no such spot.
// Found in the picture itself, so a test points where a user would see that colour.
inline std::optional<QPoint> PointOf(const QImage& picture, QRgb colour, QSize panel, int margin)
{
    const auto plain = [&](int sx, int sy) {
        for (int y = sy - margin; y <= sy + margin; ++y)
            for (int x = sx - margin; x <= sx + margin; ++x)
                if (!picture.valid(x, y) || (picture.pixel(x, y) | 0xFF000000u) != colour)
                    return false;
        return true;
    };
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            const int sx = int((x + 0.5) * picture.width() / panel.width());
            const int sy = int((y + 0.5) * picture.height() / panel.height());
            if (plain(sx, sy))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}
