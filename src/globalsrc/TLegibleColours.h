#pragma once

#include <QPalette>

class QColor;
class QWidget;

// The program's own colours (dark green text, beige panels, pale blue maps) were chosen for the
// light window colours of a classic desktop. A dark desktop theme darkens the colours the program
// leaves to the system, which would put light text on its beige panels and its dark green text on
// a dark surface. A surface that shows the program's colours therefore keeps the classic light
// window colours under a dark theme; under a light theme nothing changes.
class TLegibleColours
{
public:
    // Contrast ratio of two colours by relative luminance, from 1 (same) to 21 (black on white).
    static double Contrast(const QColor& a, const QColor& b);
    static bool IsDark(const QColor& colour);
    // Under a dark palette gives the widget, and the children that follow its palette, light
    // window and base colours with black text; button colours stay the theme's.
    static void LightSurface(QWidget* widget);
    // LightSurface, then the program's own colour for the background role.
    static void OwnBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
    // The program's own colour for a text role (WindowText, Text or ButtonText). When the colour
    // would be hard to read on its surface, a window or base surface turns light; on a button
    // the text turns lighter instead, since styles paint buttons in colours of their own, and
    // is chosen again whenever the button's colours change (TLegibleCaption).
    static void OwnText(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
    // The colour itself when it reaches the floor of contrast on the surface, else the first mix
    // of it towards the given colour, in tenths, that does (the given colour at the last).
    static QColor LegibleOn(const QColor& colour, const QColor& surface, const QColor& towards,
                            double floor);
    // Below this contrast text is hard to read (the usual floor for large text and controls).
    static constexpr double cLegible = 3.0;
    // The floor for ordinary text.
    static constexpr double cReadable = 4.5;
};
