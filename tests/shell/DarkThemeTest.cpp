// Under a dark desktop palette the text of the main window in Search mode, with the program's own
// colours among it, stays readable on whatever it is drawn on.
#include "SearchFixture.h"

#include "globalsrc/TAboutForm.h"
#include "globalsrc/TLegibleColours.h"
#include "looksrc/TLookForm.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

namespace {
// The palette a dark desktop gives a Qt program (the Adwaita-dark colours on the Fusion style).
QPalette DarkPalette()
{
    // Only the Active and Inactive groups get dark colours; the Disabled group keeps what the
    // default-constructed palette has.
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(45, 45, 45);
    const QColor text(238, 238, 236);
    // Both groups are set so the window stays dark whether or not it has focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(60, 60, 60));
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return dark;
}

// The colour the widget's background shows: its own when it fills it, else its parent's.
QColor Surface(const QWidget* widget, QPalette::ColorRole textRole)
{
    // A button draws its label on its own bevel, so for ButtonText the surface is the Button
    // colour, not a parent's. Check boxes and radio buttons ask with their foreground role and
    // fall through to the walk.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && textRole == QPalette::ButtonText)
        return button->palette().color(QPalette::Button);
    // The first widget up the chain that paints its background decides the colour.
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (up->autoFillBackground() || up->isWindow())
            return up->palette().color(up->backgroundRole());
        // A scroll area's viewport paints its own background, so it counts even without
        // autoFillBackground.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            area && area->viewport() == up)
            return up->palette().color(up->backgroundRole());
    }
    // Reached only for a null widget, since every parentless widget is a window and ends the walk.
    return {};
}

// Every shown label, button and group box with a text below the root with its text colour
// and contrast; the failures as text.
QStringList Illegible(const QWidget* root)
{
    QStringList failures;
    // findChildren searches recursively, so widgets nested in pages and panels are checked too.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        // Hidden widgets are skipped, and so are widgets with a style sheet, whose drawn colours
        // need not be the palette's.
        if (!widget->isVisible() || !widget->styleSheet().isEmpty())
            continue;
        QString text;
        QPalette::ColorRole role = widget->foregroundRole();
        if (auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
            // Push buttons draw in ButtonText on the Button bevel. Tool buttons are left out of
            // the check entirely.
            if (qobject_cast<const QPushButton*>(widget))
                role = QPalette::ButtonText;
            else if (widget->inherits("QToolButton"))
                continue;
        } else if (auto* box = qobject_cast<const QGroupBox*>(widget)) {
            text = box->title();
        }
        // Widgets that are not labels, buttons or group boxes leave the text empty and are skipped
        // here, as are whitespace-only texts.
        if (text.trimmed().isEmpty())
            continue;
        const QColor ink = widget->palette().color(role);
        const double contrast = TLegibleColours::Contrast(ink, Surface(widget, role));
        // For example, the program's colour (0, 64, 0) on the dark base (45, 45, 45) scores
        // between 1.0 and 1.3 in the contrast test, so it would be reported.
        if (contrast < TLegibleColours::cLegible)
            failures << QString("%1 \"%2\" %3 on %4: %5")
                            .arg(widget->objectName(), text.left(30), ink.name(),
                                 Surface(widget, role).name())
                            .arg(contrast, 0, 'f', 1);
    }
    return failures;
}

// The summary is painted: each row's colour against the panel's background. The program's own
// text colour must be among them, or the check proves nothing.
QStringList IllegibleRows(TRichDrawPanel* summary)
{
    // The panel paints every row onto the same background, so the surface is looked up once for
    // all rows.
    const QColor paper = Surface(summary, QPalette::Text);
    const QList<TRichDrawPanel::TRow> rows = summary->Rows();
    QStringList failures;
    bool ownColour = false;
    for (const TRichDrawPanel::TRow& row : rows) {
        // Only an exact match counts, and once found it stays true.
        ownColour = ownColour || row.color == QColor(0, 64, 0);
        const double contrast = TLegibleColours::Contrast(row.color, paper);
        if (contrast < TLegibleColours::cLegible)
            failures << QString("\"%1\" %2 on %3: %4")
                            .arg(row.text, row.color.name(), paper.name())
                            .arg(contrast, 0, 'f', 1);
    }
    // An empty summary also fails here, even though no row was unreadable.
    if (!ownColour)
        failures << "no row in the program's text colour";
    return failures;
}

class DarkTheme : public SearchFixture
{
protected:
    void SetUp() override
    {
        // The style and palette are saved after the base setup, so TearDown restores what the
        // fixture left in place.
        SearchFixture::SetUp();
        FStyle = QApplication::style()->name();
        FPalette = QApplication::palette();
        // Fusion draws from the application palette, so the dark colours actually reach the
        // widgets.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override
    {
        SearchFixture::TearDown();
        QApplication::setStyle(QStyleFactory::create(FStyle));
        QApplication::setPalette(FPalette);
    }

    QString FStyle;
    QPalette FPalette;
};
} // namespace

TEST(LegibleColours, ContrastFollowsLuminance)
{
    // Each case gives two colours and inclusive bounds on their contrast.
    const struct
    {
        QColor a, b;
        double low, high;
    } cases[] = {{Qt::black, Qt::white, 20.9, 21.0},
                 {Qt::white, Qt::white, 1.0, 1.0},
                 {QColor(0, 64, 0), QColor(45, 45, 45), 1.0, 1.3},
                 {QColor(0, 64, 0), QColor(223, 223, 197), 8.0, 10.0},
                 {Qt::red, Qt::white, 3.9, 4.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString() + " " + c.b.name().toStdString());
        EXPECT_GE(TLegibleColours::Contrast(c.a, c.b), c.low);
        EXPECT_LE(TLegibleColours::Contrast(c.a, c.b), c.high);
        // The contrast must not depend on which colour is the text and which the background.
        EXPECT_DOUBLE_EQ(TLegibleColours::Contrast(c.a, c.b), TLegibleColours::Contrast(c.b, c.a));
    }
}

TEST_F(DarkTheme, EverySearchPageAndTheSummaryStayReadable)
{
    Open(mdSearch);
    // If the form did not pick up the dark palette, every check below would pass without testing
    // anything.
    ASSERT_TRUE(TLegibleColours::IsDark(FForm->palette().color(QPalette::Window)));
    for (int page = 0; page < Search()->SearchPageControl->count(); ++page) {
        SCOPED_TRACE(page);
        // Each page is shown in turn because Illegible skips hidden widgets.
        ShowPage(page);
        const QStringList failures = Illegible(FForm.get());
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }
    // The summary is painted rather than made of widgets, so its rows are checked separately.
    EXPECT_EQ(IllegibleRows(Search()->RichDraw()), QStringList());
}

// Look mode before a species is chosen (its message on the program's panel colour) and with one.
TEST_F(DarkTheme, LookModeStaysReadable)
{
    Open(mdLook);
    // This runs before a selection, when only the mode's message is on show.
    EXPECT_EQ(Illegible(FForm.get()), QStringList());
    // The level ltSpecies is packed into the high 16 bits, with 1 in the low bits as the id.
    FForm->SelectChanged(ltSpecies << 16 | 1);
    Settle();
    for (int page = 0; page < FForm->FLook->LookPageControl->count(); ++page) {
        SCOPED_TRACE(page);
        FForm->FLook->LookPageControl->setCurrentIndex(page);
        Settle();
        EXPECT_EQ(Illegible(FForm.get()), QStringList());
    }
    EXPECT_EQ(IllegibleRows(FForm->FLook->RichDraw()), QStringList());
}

TEST_F(DarkTheme, AboutBoxKeepsItsColoursReadable)
{
    // With no parent, the about box is its own window, so Surface stops at it.
    TAboutForm about(nullptr);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The about box keeps its own window colour rather than taking the dark palette's, and its
    // texts are then checked against that colour.
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(223, 223, 197));
    const QStringList failures = Illegible(&about);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}
