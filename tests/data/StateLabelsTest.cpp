/*
 * Checks TStateLabels, which reads a feature's definition table into an ordered list of codes and
 * labels with lookup by code. The tests read it through the session by feature and from a table
 * already open, and expect an error once the table's files are gone.
 */
#include "ServerFixture.h"

#include "core/EVelloraError.h"
#include "data/TServer.h"
#include "data/TStateLabels.h"
#include "platform/TTable.h"

#include <QDir>
#include <QFile>

namespace {
class StateLabelsTest : public ServerFixture
{
protected:
    TSession& Session() { return FDefnServer->GetServer()->Session(); }

    // Flattens the labels into code and label pairs in the order States() gives them.
    static QList<QPair<int, QString>> Pairs(const TStateLabels& labels)
    {
        QList<QPair<int, QString>> pairs;
        for (const TStateLabels::TState& state : labels.States())
            pairs << qMakePair(state.FCode, state.FLabel);
        return pairs;
    }
};
} // namespace

TEST_F(StateLabelsTest, ReadsEveryRecordOfTheDefinitionTable)
{
    // Adds a record with code 9 after the rows the expected list shows as codes 0 to 3.
    AddRecords(cHairDefnDb, "ScMargin", {{{"feature", 9}, {"label", "Wavy, crenate"}}});
    Start();
    const TStateLabels labels(Session(), dfScMargin);
    const QList<QPair<int, QString>> expected{
        {0, "U"}, {1, "L1"}, {2, "L2"}, {3, "L3"}, {9, "Wavy, crenate"}};
    EXPECT_EQ(Pairs(labels), expected);
    ASSERT_NE(labels.Find(9), nullptr);
    EXPECT_EQ(*labels.Find(9), QStringLiteral("Wavy, crenate"));
    // Codes between, below and above the stored ones all give nullptr.
    for (int missing : {4, -1, 10})
        EXPECT_EQ(labels.Find(missing), nullptr) << missing;
}

// A table already open and moved along is read from its first record.
TEST_F(StateLabelsTest, ReadsAnOpenTableFromItsStart)
{
    Start();
    TTable table(Session(), cHairDefnDb, QStringLiteral("ScMargin"));
    table.Open();
    ASSERT_TRUE(table.Locate(QStringLiteral("feature"), 2));
    EXPECT_EQ(Pairs(TStateLabels(table)), Pairs(TStateLabels(Session(), dfScMargin)));
    // Reading walks the table to its end and does not restore the position it started from.
    EXPECT_TRUE(table.Eof());
}

TEST_F(StateLabelsTest, AMissingTableIsTheStoresError)
{
    Start();
    // Removes every file of the ScMargin table, whatever its extension, so the constructor meets a
    // table that is gone.
    const QStringList files = QDir(Dir(cHairDefnDb)).entryList({"ScMargin.*"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        ASSERT_TRUE(QFile::remove(Dir(cHairDefnDb) + "/" + file));
    EXPECT_THROW(TStateLabels(Session(), dfScMargin), EVelloraError);
}
