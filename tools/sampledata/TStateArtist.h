#pragma once

#include <QImage>
#include <QString>

// The two pictures of one state of a feature for the definition tables: a line drawing and a
// "photograph". `table` is the feature's table name ("xct", "Medulla", ...), `key` the state's
// key; the key "unknown" gives the picture of state 0.
class TStateArtist
{
public:
    static QImage Picture(const QString& table, const QString& key, bool photo);
    static QSize PictureSize() { return QSize(140, 110); }
};
