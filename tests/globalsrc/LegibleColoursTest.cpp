// The program's blue button caption on the buttons each style paints, light and dark.
#include "globalsrc/TLegibleColours.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// A dark desktop palette on a style that paints buttons in the palette's colours.
QPalette DarkPalette()
{
    QPalette dark;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
        dark.setColor(group, QPalette::WindowText, QColor(238, 238, 236));
        dark.setColor(group, QPalette::Button, QColor(60, 60, 60));
        dark.setColor(group, QPalette::ButtonText, QColor(238, 238, 236));
    }
    return dark;
}

// The desktop's palette for as long as it lives, the program's start palette again after.
class DesktopPalette
{
public:
    explicit DesktopPalette(const QPalette& palette) { QApplication::setPalette(palette); }
    ~DesktopPalette() { QApplication::setPalette(FStart); }
    DesktopPalette(const DesktopPalette&) = delete;
    DesktopPalette& operator=(const DesktopPalette&) = delete;

private:
    const QPalette FStart = QApplication::palette();
};

struct TStyleCase
{
    const char* style;
    bool dark;         // the dark palette instead of the style's own
    bool paletteTurns; // the style paints buttons in the palette's colours, whichever they are
};

void PrintTo(const TStyleCase& c, std::ostream* out)
{
    *out << c.style << (c.dark ? " with a dark palette" : "");
}

class LegibleButton : public ::testing::TestWithParam<TStyleCase>
{
};

// The colour the style painted beside the caption, inside the button's bevel.
QColor PaintedSurface(QPushButton& button)
{
    const QImage image = button.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(8 * ratio), image.height() / 2);
}

void ExpectLegibleCaption(QPushButton& button)
{
    const QColor surface = PaintedSurface(button);
    const QColor caption = button.palette().color(QPalette::ButtonText);
    SCOPED_TRACE(caption.name().toStdString() + " on " + surface.name().toStdString());
    EXPECT_GE(TLegibleColours::Contrast(caption, surface), TLegibleColours::cLegible);
    if (TLegibleColours::IsDark(surface)) {
        EXPECT_GT(caption.blue(), caption.red()) << "still the program's blue, lighter";
    } else {
        EXPECT_EQ(caption, QColor(Qt::blue));
    }
}

// The caption is chosen at start on the desktop's palette, and again each time the desktop turns
// from light to dark or back while the program runs.
TEST_P(LegibleButton, CaptionReadsOnThePaintedButtonAndKeepsBlueOnALightOne)
{
    const TStyleCase c = GetParam();
    std::unique_ptr<QStyle> style(QStyleFactory::create(c.style));
    if (!style)
        GTEST_SKIP() << c.style << " is not installed";
    const auto palette = [&style](bool dark) {
        return dark ? DarkPalette() : style->standardPalette();
    };
    const DesktopPalette desktop(palette(c.dark));
    QPushButton button("Select");
    button.setStyle(style.get());
    TLegibleColours::OwnText(&button, QPalette::ButtonText, Qt::blue);
    button.resize(120, 32);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    ExpectLegibleCaption(button);
    if (!c.paletteTurns)
        return;
    for (const bool dark : {!c.dark, c.dark}) {
        SCOPED_TRACE(dark ? "turned dark" : "turned light");
        QApplication::setPalette(palette(dark));
        // The desktop's change reaches the program's windows through its event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return button.palette().color(QPalette::Button) ==
                   palette(dark).color(QPalette::Button);
        }));
        ExpectLegibleCaption(button);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, LegibleButton,
                         ::testing::Values(TStyleCase{"Fusion", false, true},
                                           TStyleCase{"Fusion", true, true},
                                           TStyleCase{"Windows", false, true},
                                           TStyleCase{"Adwaita", false, false},
                                           TStyleCase{"Adwaita-Dark", false, false}),
                         [](const auto& info) {
                             return QString(info.param.style).remove('-').toStdString() +
                                    (info.param.dark ? "Dark" : "");
                         });

} // namespace
