#pragma once

#include <QJsonObject>

// The location maps of the web key, drawn from the same outlines and places as the program's
// map: the land as one path that the places are clipped to, and each place of one map as a path
// that names its location member, in the order the program paints them, so that where places
// overlap the one on top is the one the program's picker finds.
class TWebKeyMap
{
public:
    // {"width", "height", "land": path, "places": [{"code", "path"}]}, in whole pixels of a
    // map cWidth wide.
    static QJsonObject Outline(bool stateMap);

    static constexpr int cWidth = 640;
};
