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
    // The program's own colour for a text role (WindowText, Text or ButtonText); the surface that
    // text is drawn on turns light when the colour would be hard to read on it.
    static void OwnText(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
    // Below this contrast text is hard to read (the usual floor for large text and controls).
    static constexpr double cLegible = 3.0;
};
