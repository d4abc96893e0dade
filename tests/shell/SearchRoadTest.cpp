#include "SearchFixture.h"
#include "TestFolders.h"

#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/TImageMapForm.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QTest>
#include <sqlite3.h>

namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// A reference table of the sample data, read with SQLite itself.
class TTableFile
{
public:
    explicit TTableFile(const QString& path)
    {
        const QByteArray uri = ("file:" + path + "?mode=ro").toUtf8();
        sqlite3_open_v2(uri.constData(), &FDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    ~TTableFile() { sqlite3_close(FDb); }

    // The rows of a query with whole-number parameters ?1, ?2, ...; text columns as text.
    QList<QVariantList> Rows(const char* sql, const QList<qint64>& params = {}) const
    {
        sqlite3_stmt* statement = nullptr;
        QList<QVariantList> rows;
        if (sqlite3_prepare_v2(FDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(FDb);
            return rows;
        }
        for (int i = 0; i < params.size(); ++i)
            sqlite3_bind_int64(statement, i + 1, params[i]);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row << (sqlite3_column_type(statement, c) == SQLITE_TEXT
                            ? QVariant(QString::fromUtf8(
                                  reinterpret_cast<const char*>(sqlite3_column_text(statement, c))))
                            : QVariant(sqlite3_column_int64(statement, c)));
            rows << row;
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* FDb = nullptr;
};

QString Label(TDiagFeature feature, int state)
{
    const QString table = TDefn::Words().FeatureToName(feature);
    TTableFile file(cDataDir + "/HairDefn/" + table + ".dat");
    const QByteArray sql = "SELECT label FROM \"" + table.toUtf8() + "\" WHERE feature = ?1";
    const auto rows = file.Rows(sql.constData(), {state});
    return rows.isEmpty() ? QString() : rows.first().first().toString();
}

class SearchRoad : public SearchFixture
{
};
} // namespace

// The identification road on the sample data, through the widgets a user touches: exact
// matching, a cross-section picture, a medulla picture, a diameter typed, a state on the map.
// The tree then shows exactly the species that an SQL query of the species table finds with
// the same key; the summary counts them and names the key; a click on one opens it in Look mode.
TEST_F(SearchRoad, TheKeyLeavesTheSpeciesTheTableHoldsAndOneOpensInLookMode)
{
    Open(mdSearch);
    const TTableFile species(cDataDir + "/Hierarchy/species.dat");
    ASSERT_EQ(ShownIds().size(), species.Rows("SELECT id FROM species").size());

    // A species whose description uses every part of the key; its own values make the key.
    const auto described = species.Rows(
        "SELECT id, xct, Medulla, Diameter, Location FROM species WHERE xct > 0 AND Medulla > 0 "
        "AND Diameter > 0 AND (Location & 254) != 0 ORDER BY id LIMIT 1");
    ASSERT_EQ(described.size(), 1);
    const int id = described[0][0].toInt();
    const int xct = described[0][1].toInt();
    const int medulla = described[0][2].toInt();
    const int diameter = described[0][3].toInt();
    const qint64 location = described[0][4].toLongLong();
    int state = lsNSW;
    while (!(location & (qint64(1) << (state - 1))))
        ++state;

    Click("ExactMatchBn");
    ClickState(dfXct, xct);
    ClickState(dfMedulla, medulla);
    TypeMeasure(dfDiameter, diameter);
    ShowPage(TSearchForm::cLocTab);
    if (!FForm->FIniFiler->FLocStateMap)
        Click("SearchLocMapBn");
    const QList<QPoint> points = PointsOf(TLocation(state));
    ASSERT_FALSE(points.isEmpty()) << "state " << state << " is not on the map";
    const QPoint inside = points[points.size() / 2];
    QTest::mouseMove(Map()->DrawPanel1, inside);
    QTest::mouseClick(Map()->DrawPanel1, Qt::LeftButton, {}, inside);
    Settle();
    ASSERT_EQ(FForm->FIniFiler->FLocState, TLocation(state));

    // Exact matching: the primary states, a maximum diameter at least the one typed, and the
    // state's bit in the distribution.
    const qint64 bit = qint64(1) << (state - 1);
    QList<int> expected;
    for (const QVariantList& row :
         species.Rows("SELECT id FROM species WHERE xct = ?1 AND Medulla = ?2 AND Diameter >= ?3 "
                      "AND (Location & ?4) = ?4 ORDER BY id",
                      {xct, medulla, diameter, bit}))
        expected << row[0].toInt();
    ASSERT_TRUE(expected.contains(id));
    EXPECT_EQ(ShownIds(), expected);

    const QStringList summary = Search()->RichDraw()->TextList();
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary[0], QString("<w>Number of species exact matching selected search "
                                  "criteria:  %1")
                              .arg(expected.size()));
    const TDefn& words = *FForm->FSearchDefnServer->Defn();
    for (const QString& line :
         {words.FeatureToLong(dfXct) + '\t' + Label(dfXct, xct),
          words.FeatureToLong(dfMedulla) + '\t' + Label(dfMedulla, medulla),
          words.FeatureToLong(dfDiameter) + '\t' + QString::number(diameter) + " microns"})
        EXPECT_TRUE(summary.contains(line)) << line.toStdString();
    EXPECT_TRUE(summary.last().endsWith('\t' + words.LocationToName(TLocation(state))))
        << summary.last().toStdString();

    TSppTreeView* view = FForm->FSearchTree->TreeView();
    QModelIndex chosen;
    for (const QModelIndex& index : ShownSpecies(*view))
        if (view->Model()->Node(view->Model()->NodeOf(index)).Data.FId == id)
            chosen = index;
    ASSERT_TRUE(chosen.isValid());
    view->scrollTo(chosen);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(chosen).center());
    ASSERT_TRUE(RunLoop(5000, [this] { return FForm->FIniFiler->FMode == mdLook; }));
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, (ltSpecies << 16) | id);
    EXPECT_EQ(view->Model()->NodeOf(view->currentIndex()), view->Model()->NodeOf(chosen));
}
