#pragma once

#include <QRect>

struct TWindowPlacement;

// Where the main window goes in normal state: the place and size the user left, kept within the
// screen, or on a first start, when the profile has none, most of the screen and centred.
class TWindowFit
{
public:
    // The geometry the window takes in normal state, and returns to from maximised or minimised.
    static QRect NormalGeometry(const TWindowPlacement& placement);
    // The same within available, the free area of the screen the window goes on.
    static QRect NormalGeometry(const TWindowPlacement& placement, const QRect& available);

private:
    static bool FirstStart(const TWindowPlacement& placement);
    static QRect FirstStartGeometry(const QRect& available);
    static QRect Within(QRect geometry, const QRect& available);
};
