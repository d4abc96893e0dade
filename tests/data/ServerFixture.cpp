/*
 * Builds a throwaway data set in the fixture's temporary folder. SetUp makes every database folder
 * and the user folders, points the settings at them, and creates the species table and one
 * definition table per state feature; tests then add records and call Start. Each helper opens its
 * own session and database on the folder that Dir chooses.
 */
#include "ServerFixture.h"

#include "core/TDefn.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {
// The state count of each feature from dfXct to dfProfile, indexed by the feature minus dfXct, so
// the order must follow the feature values.
const int cStateCounts[] = {cNumXct,  cNumMed, cNumScPat,   cNumScDist, cNumScMarg,
                            cNumDiam, cNumLen, cNumHairTip, cNumProf};
} // namespace

void ServerFixture::DrawState(TDiagFeature df, int state)
{
    // The image is one flat colour; it only has to be a JPEG that can be stored.
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    TSession session;
    TDatabase database(session);
    database.SetDatabaseName(cHairDefnDb);
    database.SetDirectory(Dir(cHairDefnDb));
    database.Open();
    TTable table(session, cHairDefnDb, TDefn::Words().FeatureToName(df));
    table.Open();
    // The record exists for every state below the feature's count, because SetUp adds them all.
    ASSERT_TRUE(table.Locate("feature", state));
    table.Edit();
    table.FieldByName("drawing").SetAsBytes(jpeg);
    table.Post();
}

QString ServerFixture::Dir(const QString& database) const
{
    // User data sits under the user folder and every other database under the data folder. Any
    // name not listed here goes to Learn.
    if (database == cUserDataDb)
        return UserDir() + QStringLiteral("/UserData");
    const QString sub = database == cHierarchyDb  ? QStringLiteral("Hierarchy")
                        : database == cHairDefnDb ? QStringLiteral("HairDefn")
                        : database == cHairDataDb ? QStringLiteral("HairData")
                                                  : QStringLiteral("Learn");
    return DataDir() + QLatin1Char('/') + sub;
}

void ServerFixture::SetUp()
{
    ASSERT_TRUE(FTemp.isValid());
    for (const QString& db : {cHierarchyDb, cHairDefnDb, cUserDataDb, cHairDataDb, cLearnDataDb})
        ASSERT_TRUE(QDir().mkpath(Dir(db)));
    for (const char* sub : {"PrivateDir", "SpecList"})
        ASSERT_TRUE(QDir().mkpath(UserDir() + QLatin1Char('/') + QLatin1String(sub)));
    FIniFiler.initialise(&FMainForm);
    FIniFiler.FDataDir = DataDir();
    FIniFiler.FUserDir = UserDir();

    AddTable(TTableLayouts::Species());
    // This relies on dfXct through dfProfile being consecutive values. Each feature gets states 0
    // to its count minus 1.
    for (int df = dfXct; df <= dfProfile; ++df) {
        QList<TRecord> states;
        for (int state = 0; state < cStateCounts[df - dfXct]; ++state)
            states << TRecord{
                {"feature", state},
                {"label", state == 0 ? QStringLiteral("U") : QStringLiteral("L%1").arg(state)}};
        AddTable(TTableLayouts::Definition(TDiagFeature(df)), states);
    }
}

void ServerFixture::TearDown()
{
    // Resetting here destroys the server before the settings and the temporary folder it was
    // given.
    FDefnServer.reset();
}

void ServerFixture::AddTable(const TTableLayout& layout, const QList<TRecord>& records)
{
    {
        TSession session;
        TDatabase database(session);
        database.SetDatabaseName(layout.Database);
        database.SetDirectory(Dir(layout.Database));
        database.Open();
        TTable table(session);
        table.SetDatabaseName(layout.Database);
        TTableLayouts::CreateTable(table, layout);
    }
    AddRecords(layout.Database, layout.Name, records);
}

void ServerFixture::AddRecords(const QString& database, const QString& table,
                               const QList<TRecord>& records)
{
    TSession session;
    TDatabase db(session);
    db.SetDatabaseName(database);
    db.SetDirectory(Dir(database));
    db.Open();
    TTable t(session, database, table);
    t.Open();
    // All the inserts go in one transaction, committed once after the last record.
    t.StartTransaction();
    for (const TRecord& record : records) {
        t.Insert();
        // Fields are set by name, so a record may name any subset of the layout's fields.
        for (const auto& [field, value] : record)
            t.FieldByName(field).SetAsVariant(value);
        t.Post();
    }
    t.Commit();
}

TRecord ServerFixture::Species(int id, const TRecord& values)
{
    TRecord record{{"id", id},
                   {"Latin", QStringLiteral("Species %1").arg(id)},
                   {"Common", QStringLiteral("Common %1").arg(id)}};
    // The further values come after the id and the names, so one that repeats a field sets it
    // again.
    return record + values;
}

void ServerFixture::SetGroup(const QList<int>& ids)
{
    // Replaces the group instead of adding to it.
    FIniFiler.FSpecIds.ClearList();
    for (int id : ids)
        FIniFiler.FSpecIds.AddInt(id);
}

void ServerFixture::Start()
{
    // Each call makes a fresh server, and the settings are then given it as their species list
    // service.
    FDefnServer = std::make_unique<TDefnServer>();
    FDefnServer->initialise(&FMainForm, &FIniFiler);
    FIniFiler.SetSpecListService(FDefnServer.get());
    FDefnServer->CheckUserDataTables();
    FDefnServer->ResetSelectSpecies();
    FDefnServer->ResetMatchSpecies();
}
