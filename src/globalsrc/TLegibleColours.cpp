/*
 * Measures the contrast of two colours by relative luminance and uses it to keep the program's own
 * colours readable. IsDark and LegibleOn both rest on Contrast. LightSurface replaces a dark
 * palette's window and base colours with light ones, and OwnBackground applies it before setting a
 * background. OwnText either turns the surface behind a faint text colour light or, for button
 * captions, hands the colour to TLegibleCaption, which calls LegibleOn again whenever the button's
 * palette or style changes.
 */
#include "TLegibleColours.h"

#include "TLegibleCaption.h"

#include <QColor>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
double channel(double value)
{
    // Turns a gamma-encoded sRGB channel in 0..1 into linear light, as relative luminance needs.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}
} // namespace

double TLegibleColours::Contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter colour goes on top, so the order of a and b does not matter; for white on black
    // this gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool TLegibleColours::IsDark(const QColor& colour)
{
    // A colour is dark when white stands out on it more than black does.
    return Contrast(colour, Qt::white) > Contrast(colour, Qt::black);
}

void TLegibleColours::LightSurface(QWidget* widget)
{
    QPalette palette = widget->palette();
    // A palette that is light in both window and base is left exactly as it is.
    if (!IsDark(palette.color(QPalette::Window)) && !IsDark(palette.color(QPalette::Base)))
        return;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor(239, 239, 239));
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, QColor(247, 247, 247));
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    // The Disabled group gets grey text, so that disabled controls stay distinct from enabled
    // ones.
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(239, 239, 239));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(239, 239, 239));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    widget->setPalette(palette);
}

void TLegibleColours::OwnBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    LightSurface(widget);
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QColor TLegibleColours::LegibleOn(const QColor& colour, const QColor& surface,
                                  const QColor& towards, double floor)
{
    constexpr int cSteps = 10;
    // Only tenths 0 to 0.9 are tried; if none reaches the floor, towards is returned whole, and a
    // colour that already reads is returned unmixed at step 0.
    for (int step = 0; step < cSteps; ++step) {
        const double t = double(step) / cSteps;
        const QColor mixed =
            QColor::fromRgbF(float(colour.redF() + (towards.redF() - colour.redF()) * t),
                             float(colour.greenF() + (towards.greenF() - colour.greenF()) * t),
                             float(colour.blueF() + (towards.blueF() - colour.blueF()) * t));
        if (Contrast(mixed, surface) >= floor)
            return mixed;
    }
    return towards;
}

void TLegibleColours::OwnText(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (role == QPalette::ButtonText) {
        TLegibleCaption::Keep(widget, colour);
        return;
    }
    QPalette palette = widget->palette();
    // Text is read against Base; WindowText and any other role are read against Window.
    const QPalette::ColorRole surface = role == QPalette::Text ? QPalette::Base : QPalette::Window;
    palette.setColor(role, colour);
    if (Contrast(colour, palette.color(surface)) < cLegible)
        palette.setColor(surface,
                         surface == QPalette::Base ? QColor(Qt::white) : QColor(239, 239, 239));
    widget->setPalette(palette);
}
