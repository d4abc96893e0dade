/*
 * Drives the Look mode picture widgets against the sample data in the distribution tree. The
 * fixture starts the sample services in Look mode and ties a Look server to them. The test then
 * selects every species in turn. For each one it checks that the cross-section page places its
 * photographs without overlap and that the map fills its panel with even margins. Afterwards it
 * takes pictures of the pages and the viewer through Shot.
 */
#include "SampleServices.h"
#include "looksrc/TLookDefnServer.h"
#include "looksrc/TLookFormLink.h"
#include "looksrc/TLookImage.h"
#include "looksrc/TLookImageList.h"
#include "looksrc/TLookMapImage.h"
#include "searchsrc/THwScrollBox.h"
#include "shell/Globals.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TTwainDefnServer.h"
#include "viewer/TPictureView.h"
#include "viewer/TPictureViewer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Stands in for the Look form so that switching to small images lays the page out again.
class TRelayoutForm : public TLookFormLink
{
public:
    // FPage must point at a page before any click reaches this method.
    void SmallImageBnClick() override { FPage->Layout(); }
    TLookTwainTabForm* FPage = nullptr;
};

// Look mode's pictures on the sample data built into the distribution tree. With VELLORA_SHOTS
// set to a folder, the pages are also saved there as pictures to look at.
class LookImagesSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test at once if the sample data cannot be opened in Look mode.
        ASSERT_TRUE(FSample.Start(mdLook));
        FLook.initialise(&FSample.FMainForm, &FSample.FIniFiler, &FSample.FDefnServer);
    }
    void TearDown() override { FLook.CloseDataSets(); }
    void Select(int id)
    {
        // The selection must be stored before SelectChanged is called, since the server picks the
        // species up from there.
        FSample.FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, id));
        FLook.SelectChanged();
    }
    static void Shot(QWidget& widget, const QString& name)
    {
        // Pictures are saved only when the variable is set. At a device pixel ratio of 2, the map
        // is saved as lookimg-map-x2.png in that folder.
        const QString shots = qEnvironmentVariable("VELLORA_SHOTS");
        if (!shots.isEmpty())
            widget.grab().save(QStringLiteral("%1/lookimg-%2-x%3.png")
                                   .arg(shots, name)
                                   .arg(widget.devicePixelRatio()));
    }

    TSampleServices FSample;
    TLookDefnServer FLook;
};
} // namespace

TEST_F(LookImagesSampleTest, EverySpeciesShowsItsCrossSectionsAndMap)
{
    TRelayoutForm form;
    QToolBar twainBar;
    TTwainDefnServer twainStore;
    twainStore.initialise(&FSample.FMainForm, &FSample.FIniFiler, &FSample.FDefnServer);
    TLookTwainTabForm page(nullptr);
    // Linked before the page is initialised, so that a small-image click relays out this page.
    form.FPage = &page;
    page.resize(760, 520);
    page.show();
    page.initialise(&form, &FSample.FIniFiler, dfXct, &FLook, &twainBar, &twainStore);
    QWidget panel;
    panel.resize(600, 450);
    panel.setAutoFillBackground(true);
    // The panel is filled with the map colour, so the margins round the map can be seen in the
    // saved pictures.
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, gMapColor);
    panel.setPalette(palette);
    panel.show();
    // The map is both a child of the panel and told to lay itself out inside it.
    TLookMapImage* map = new TLookMapImage(&panel);
    map->initialise(&FLook, &FSample.FIniFiler, &panel);

    const QList<int> species = FSample.AllSpecies();
    ASSERT_FALSE(species.isEmpty());
    for (const int id : species) {
        SCOPED_TRACE(id);
        Select(id);
        // The argument true forces a reload, so every species must report a change.
        ASSERT_TRUE(page.SelectChanged(true));
        page.Layout();
        page.Hide(false);
        const TLookImageList& list = *page.ImageList();
        int shown = 0;
        for (int i = 0; i < list.Count(); ++i) {
            if (!list.Item(i)->isVisible())
                continue;
            ++shown;
            // Each visible item is compared only with the earlier visible ones, so every pair is
            // checked once.
            for (int j = 0; j < i; ++j) {
                if (list.Item(j)->isVisible()) {
                    EXPECT_FALSE(list.Item(i)->geometry().intersects(list.Item(j)->geometry()));
                }
            }
        }
        EXPECT_GE(shown, 1);
        EXPECT_FALSE(list.EmptyLabel()->isVisible());
        ASSERT_TRUE(map->SelectChanged());
        map->Layout();
        EXPECT_TRUE(map->isVisible());
        EXPECT_GE(map->x(), 1);
        EXPECT_GE(map->y(), 1);
        // As large as the panel allows in one direction, centred in the other.
        const bool fullWidth = map->width() == panel.width();
        EXPECT_TRUE(fullWidth || map->height() == panel.height());
        if (fullWidth)
            EXPECT_LE(std::abs(map->y() - (panel.height() - map->geometry().bottom() - 1)), 1);
        else
            EXPECT_LE(std::abs(map->x() - (panel.width() - map->geometry().right() - 1)), 1);
    }

    // The first species with several cross-sections, full size and small, and its map.
    for (const int id : species) {
        // Stops at the first species with a picture in slot 1. If none has one, the page is left
        // on the last species.
        Select(id);
        page.SelectChanged(true);
        page.Layout();
        page.Hide(false);
        if (page.ImageList()->Item(1)->HasImage())
            break;
    }
    Shot(page, QStringLiteral("xct-full"));
    // The small-image setting is stored first, and the click then lays the page out with it.
    FSample.FIniFiler.FSmallImage = 1;
    form.SmallImageBnClick();
    Shot(page, QStringLiteral("xct-small"));
    // The map is reloaded and laid out again before its picture is taken.
    map->SelectChanged();
    map->Layout();
    Shot(panel, QStringLiteral("map"));

    // A photograph and the map enlarged in the viewer, their captions below.
    QTest::mouseClick(page.ImageList()->Item(1)->Image(), Qt::LeftButton);
    // Finds the viewer that the click on the page opened.
    TPictureViewer* viewer = TPictureViewer::Find(&page);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CaptionLbl->text(), page.ImageList()->Item(1)->Memo()->toPlainText());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    Shot(*viewer, QStringLiteral("viewer-xct"));
    // Two presses of Plus enlarge the picture before the zoomed shot.
    QTest::keyClick(viewer->View, Qt::Key_Plus);
    QTest::keyClick(viewer->View, Qt::Key_Plus);
    Shot(*viewer, QStringLiteral("viewer-xct-zoomed"));
    // Deleting the viewer makes sure the map's viewer is found fresh on the panel.
    delete viewer;
    QTest::mouseClick(map, Qt::LeftButton);
    viewer = TPictureViewer::Find(&panel);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    Shot(*viewer, QStringLiteral("viewer-map"));
    delete viewer;
}
