// Tables of two databases in two folders written in one transaction: all kept or none.
#include "ChildProcess.h"
#include "StoreFixture.h"
#include "core/EVelloraError.h"
#include "platform/TJointTransaction.h"

#include <csignal>

namespace {
const QString cTestDb = QStringLiteral("TestDb");
const QString cOtherDb = QStringLiteral("OtherDb");
const QString cTaxa = QStringLiteral("Taxa");
} // namespace

class JointTransactionTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        CreateTable(cTaxa, TaxaFields(), TaxaIndexes());
        AddTaxa({1, 2});
        ASSERT_TRUE(QDir().mkpath(OtherDir()));
        ASSERT_TRUE(QFile::copy(TaxaFile(), OtherDir() + "/Taxa.dat"));
        FOther = std::make_unique<TDatabase>(FSession);
        FOther->SetDatabaseName(cOtherDb);
        FOther->SetDirectory(OtherDir());
        FOther->Open();
    }

    QString OtherDir() const { return FTemp.path() + QStringLiteral("/other"); }

    // The ids of both tables, read by fresh cursors.
    QVariantList Ids()
    {
        QVariantList ids;
        for (const QString& database : {cTestDb, cOtherDb}) {
            TTable table(FSession, database, cTaxa);
            table.Open();
            ids << Column(table, QStringLiteral("id"));
        }
        return ids;
    }

    // Adds the records to the table of each database, on the joint transaction.
    void Write(TJointTransaction& joint, const QList<int>& ids, int dataSize = 0)
    {
        for (const QString& database : {cTestDb, cOtherDb}) {
            TTable table(FSession, database, cTaxa);
            table.SetJoint(&joint);
            table.Open();
            for (int id : ids)
                table.InsertRecord({id, database, 0, QVariant(), QByteArray(dataSize, 'x')});
        }
    }

    std::unique_ptr<TJointTransaction> Started()
    {
        auto joint = std::make_unique<TJointTransaction>(FSession);
        joint->AddTable(cTestDb, cTaxa);
        joint->AddTable(cOtherDb, cTaxa);
        joint->Start();
        return joint;
    }

    std::unique_ptr<TDatabase> FOther;
};

TEST_F(JointTransactionTest, CommitKeepsTheWritesOfEveryTableAndAnythingElseNone)
{
    struct Case
    {
        const char* name;
        std::function<void(TJointTransaction&)> end;
        QVariantList ids;
    };
    const QList<Case> cases{
        {"commit", [](TJointTransaction& j) { j.Commit(); }, ints({1, 2, 3, 1, 2, 3})},
        {"rollback", [](TJointTransaction& j) { j.Rollback(); }, ints({1, 2, 1, 2})},
        {"ended unfinished", [](TJointTransaction&) {}, ints({1, 2, 1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawSql(TaxaFile(), "DELETE FROM Taxa WHERE id = 3");
        RawSql(OtherDir() + "/Taxa.dat", "DELETE FROM Taxa WHERE id = 3");
        auto joint = Started();
        Write(*joint, {3});
        // Held for the transaction: no other cursor of the program reaches the files.
        TTable other(FSession, cTestDb, cTaxa);
        ExpectStoreError([&] { other.Open(); }, {"open exclusively elsewhere"});
        c.end(*joint);
        joint.reset();
        EXPECT_EQ(Ids(), c.ids);
    }
}

TEST_F(JointTransactionTest, StartRefusesWhatItCannotHoldAndHoldsNothingThen)
{
    {
        TTable open(FSession, cOtherDb, cTaxa);
        open.Open();
        ExpectStoreError([&] { Started(); }, {"TJointTransaction.Start", "open elsewhere"});
    }
    TJointTransaction tooMany(FSession);
    for (int i = 0; i < 12; ++i) {
        CreateTable(QStringLiteral("T%1").arg(i), TaxaFields(), TaxaIndexes());
        tooMany.AddTable(cTestDb, QStringLiteral("T%1").arg(i));
    }
    ExpectStoreError([&] { tooMany.Start(); }, {"12 tables are more than"});
    TJointTransaction missing(FSession);
    missing.AddTable(cTestDb, cTaxa);
    missing.AddTable(cOtherDb, QStringLiteral("Nothing"));
    ExpectStoreError([&] { missing.Start(); }, {"holds no table \"Nothing\""});
    auto joint = Started();
    joint->Commit();
}

// Killed with both files changed on disk (more than SQLite's page cache was written): the next
// reader rolls both back.
TEST_F(JointTransactionTest, AfterAKillNeitherTableIsChanged)
{
    const int status = RunInChild([&] {
        auto joint = Started();
        Write(*joint, {10, 11, 12, 13, 14, 15, 16, 17}, 1024 * 1024);
        ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(TaxaFile() + "-journal"));
    EXPECT_EQ(Ids(), ints({1, 2, 1, 2}));
    EXPECT_EQ(IntegrityCheck(TaxaFile()), QStringLiteral("ok"));
    EXPECT_EQ(IntegrityCheck(OtherDir() + "/Taxa.dat"), QStringLiteral("ok"));
}
