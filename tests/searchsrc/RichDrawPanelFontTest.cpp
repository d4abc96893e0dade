#include "searchsrc/TRichDrawPanel.h"
#include "settings/TIniFiler.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// A new standard font reaches the summary panel through the update codes of the options
// dialog: rows take the new font's height and the text is laid out again.
TEST(RichDrawPanelFont, TakesTheNewStandardFontOnlyWhenItChanged)
{
    TIniFiler settings;
    settings.FStdFont = QFont("DejaVu Sans", 8);
    TRichDrawPanel panel(nullptr);
    panel.resize(400, 10);
    panel.initialise(&settings);
    panel.AddString("Cross-section\tround\nMedulla\tnone\nScales\tmosaic");
    const int smallRow = panel.RowHigh();
    const int smallDoc = panel.DocHigh();

    settings.FStdFont = QFont("DejaVu Sans", 20);
    const struct
    {
        TByteSet codes;
        bool applied;
    } cases[] = {
        {{cUpdateDesk, cOptTabPos}, false},
        {{cUpdateTree, cOptStdFont}, false},
        {{cUpdateDesk, cOptStdFont}, true},
    };
    for (const auto& c : cases) {
        panel.UpdateDisplay(c.codes);
        EXPECT_EQ(panel.RowHigh() > smallRow, c.applied);
        EXPECT_EQ(panel.DocHigh() > smallDoc, c.applied);
    }
    const QFontMetrics metrics(settings.FStdFont);
    EXPECT_EQ(panel.RowHigh(), metrics.height() + std::max(0, metrics.leading()));
    EXPECT_GE(panel.DocHigh(), 3 * panel.RowHigh());
}

} // namespace
