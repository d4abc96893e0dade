#include "CompareFixture.h"
#include "TestFolders.h"

#include "looksrc/TLookForm.h"
#include "looksrc/TLookImage.h"
#include "looksrc/TLookImageList.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TImagePanel.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TSearchTwainTabForm.h"
#include "twainsrc/TTwainDefnServer.h"
#include "twainsrc/TTwainForm.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QToolBar>
#include <sqlite3.h>

namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// A species of the sample data with a cross-section and a medulla state and photographs of its
// cross-section: its id and the two states.
struct TDescribed
{
    int id = 0;
    int xct = 0;
    int medulla = 0;
};

TDescribed FirstDescribed()
{
    TDescribed found;
    sqlite3* db = nullptr;
    const QByteArray file = (cDataDir + "/Hierarchy/species.dat").toUtf8();
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, xct, Medulla FROM species WHERE xct > 0 AND Medulla > 0 "
                       "ORDER BY id",
                       -1, &query, nullptr);
    if (query && sqlite3_step(query) == SQLITE_ROW)
        found = {sqlite3_column_int(query, 0), sqlite3_column_int(query, 1),
                 sqlite3_column_int(query, 2)};
    sqlite3_finalize(query);
    sqlite3_close(db);
    return found;
}

class IdentificationRoad : public CompareFixture
{
};
} // namespace

// The whole road of identifying a hair through the widgets a user touches: a picture recorded
// from a file is compared beside the cross-section pictures of Search mode; criteria picked from
// the pictures leave a few species; one of them opens in Look mode, where the same recorded
// image stands beside the species' photographs; Identify stores the species' names and the date
// with the image, and the next start of the program shows them.
TEST_F(IdentificationRoad, ARecordedHairIsIdentifiedAsASpeciesAndStaysSoAfterARestart)
{
    const TDescribed species = FirstDescribed();
    ASSERT_GT(species.id, 0);
    const QStringList names = SpeciesNames(species.id);
    ASSERT_EQ(names.size(), 2);

    Open(mdSearch);
    const int all = ShownIds().size();
    ShowPage(TSearchForm::cXctTab);
    Click("SearchTwainBn");
    TTwainForm* searchPanel = SearchPage(TSearchForm::cXctTab)->Twain();
    EXPECT_TRUE(searchPanel->EmptyLabel->isVisible());
    Record({PictureFile("hair.jpg", 120, 80)}, 0);
    ASSERT_TRUE(searchPanel->HasImage());
    EXPECT_EQ(Shown(searchPanel), "Sample number 1, Image number 1");
    EXPECT_TRUE(searchPanel->Image1->isVisible());
    EXPECT_TRUE(List(dfXct)->Panel(species.xct)->isVisible());
    EXPECT_FALSE(FForm->action("IdTwainBn")->isEnabled());

    ClickState(dfXct, species.xct);
    ClickState(dfMedulla, species.medulla);
    const QList<int> remaining = ShownIds();
    ASSERT_TRUE(remaining.contains(species.id));
    EXPECT_LT(remaining.size(), all);

    TSppTreeView* view = FForm->FSearchTree->TreeView();
    const QModelIndex chosen = view->Model()->IndexOf(
        view->Model()->FindLevelId(TIniFiler::PackLevelId(ltSpecies, species.id)));
    ASSERT_TRUE(chosen.isValid());
    view->scrollTo(chosen);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(chosen).center());
    ASSERT_TRUE(RunLoop(5000, [this] { return FForm->FIniFiler->FMode == mdLook; }));
    Settle();

    ShowLookPage(TLookForm::cXctTab);
    TLookTwainTabForm* page = LookPage(TLookForm::cXctTab);
    EXPECT_FALSE(page->TwainPanel->isVisible());
    Click("LookTwainBn");
    ASSERT_TRUE(FForm->TwainTBar->isVisible());
    ASSERT_TRUE(page->TwainPanel->isVisible());
    TTwainForm* lookPanel = page->Twain();
    ASSERT_TRUE(lookPanel->HasImage());
    EXPECT_EQ(Shown(lookPanel), "Sample number 1, Image number 1");
    EXPECT_TRUE(Identification(lookPanel).isEmpty());
    // The species' photographs on the left, the recorded image on the right.
    ASSERT_GT(page->ImageList()->Count(), 0);
    const TLookImage* photograph = page->ImageList()->Item(0);
    ASSERT_TRUE(photograph->isVisible());
    const QRect left(photograph->mapTo(FForm.get(), QPoint()), photograph->size());
    const QRect right(lookPanel->Image1->mapTo(FForm.get(), QPoint()), lookPanel->Image1->size());
    EXPECT_LE(left.right(), right.left());
    EXPECT_TRUE(FForm->rect().contains(right));

    ASSERT_TRUE(FForm->action("IdTwainBn")->isEnabled());
    EXPECT_EQ(FForm->action("IdTwainBn")->toolTip(), "Identify this image as the current species");
    const QDate day = QDate::currentDate();
    Click("IdTwainBn");
    const QString today = QLocale::system().toString(day, QLocale::ShortFormat);
    const QString identified =
        QString("Identified as %1 (%2) on %3").arg(names[0], names[1], today);
    EXPECT_TRUE(lookPanel->HasId());
    EXPECT_TRUE(Identification(lookPanel).startsWith(identified))
        << Identification(lookPanel).toStdString();
    EXPECT_EQ(FForm->action("IdTwainBn")->toolTip(), "Reverse the identification of this image");

    const auto rows = Stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, TTwainDefnServer::PackBatchNo(1, 1, dfXct));
    EXPECT_EQ(rows[0].latin, names[0]);
    EXPECT_EQ(rows[0].common, names[1]);
    EXPECT_TRUE(rows[0].idDate.startsWith(today + ' ')) << rows[0].idDate.toStdString();

    Restart();
    ASSERT_EQ(FForm->FIniFiler->FMode, mdLook);
    ASSERT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cXctTab);
    TTwainForm* again = LookPage(TLookForm::cXctTab)->Twain();
    ASSERT_TRUE(again->isVisible());
    ASSERT_TRUE(again->HasImage());
    EXPECT_TRUE(again->HasId());
    EXPECT_TRUE(Identification(again).startsWith(identified))
        << Identification(again).toStdString();
}
