/*
 * Drives the search service through the server fixture against small species tables in temporary
 * databases, and checks what lands in the server's select species list. Each test first adds its
 * tables and sets the group, then calls Start(). After that, ResetSelectSpecies rebuilds the list
 * from the current tables and group, and ResetMatchSpecies and ReadNamesInPlay narrow that list
 * and name its species. Later tests cover splitting distributions, read errors, user notes, name
 * lists, refreshing and closing the databases, and a search definition server that outlives the
 * service.
 */
#include "ServerFixture.h"

#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TIntList.h"
#include "core/TSpeciesLists.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "data/TSpeciesLoad.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TTable.h"

#include <QFile>

namespace {
// Adds to the fixture only accessors for the select list and a way to write an older user species
// table; every test reaches the service through FDefnServer.
class ServerTest : public ServerFixture
{
protected:
    // Looked up through the definition server on every call, so after each reset it shows the list
    // that reset built; every test calls it only after Start().
    TSpeciesList& Select() const { return *FDefnServer->GetServer()->SpeciesLists()->FSelectList; }
    // Ids come in the list's own order, so comparing them with an ascending list also checks that
    // the list is kept in id order.
    QList<int> SelectIds() const
    {
        QList<int> ids;
        for (int i = 0; i < Select().Count(); ++i)
            ids << Select().GetId(i);
        return ids;
    }
    // A user species table as older user directories have it: no variation fields.
    void AddOldUserSpecies(const QList<TRecord>& records)
    {
        TTableLayout layout = TTableLayouts::Species(cUserDataDb);
        // Drops every field whose name begins with the case-sensitive prefix fuz, so the table
        // written holds the feature fields but none of the variation fields.
        layout.Fields.erase(std::remove_if(layout.Fields.begin(), layout.Fields.end(),
                                           [](const TFieldDef& f) {
                                               return f.Name.startsWith(QLatin1String("fuz"));
                                           }),
                            layout.Fields.end());
        AddTable(layout, records);
    }
};
} // namespace

// The reference table wins over the user's for a species both hold; the user's own species
// follow, read from a table without variation fields.
TEST_F(ServerTest, ASpeciesInBothTablesIsHeldOnceWithTheReferenceValues)
{
    // Species 2 is in both tables, with xct 5 here and 9 in the user's; species 3 carries a
    // variation value, so the reference table's fuz fields are seen to be read.
    AddSpecies({Species(3, {{"xct", 4}, {"fuzxct", 2}}), Species(1), Species(2, {{"xct", 5}})});
    AddOldUserSpecies({Species(2, {{"xct", 9}, {"Latin", "User copy"}}),
                       Species(4, {{"xct", 7}, {"Location", 1}})});
    SetGroup({1, 2, 3, 4});
    Start();

    EXPECT_EQ(SelectIds(), (QList<int>{1, 2, 3, 4}));
    const TSpeciesItem* two = Select().Find(2);
    // 5 and the reference Latin name show that species 2 was taken from the reference table, and
    // the user's copy, with xct 9 and its own Latin name, was ignored.
    EXPECT_EQ(two->FXct, 5);
    EXPECT_EQ(two->FLatin, QStringLiteral("Species 2"));
    EXPECT_EQ(Select().Find(3)->FFuzXct, 2);
    const TSpeciesItem* four = Select().Find(4);
    EXPECT_EQ(four->FXct, 7);
    // Species 4's Location of 1 reads as the whole country, as in the distribution test below; its
    // variation fields read 0 because the user table has none.
    EXPECT_EQ(four->FLocState, LocationStatePart(LocationEverywhere()));
    EXPECT_EQ(four->FFuzXct, 0);
    EXPECT_EQ(four->FFuzLocState, 0);

    // Rebuilding gives the same list, not a second copy.
    FDefnServer->ResetSelectSpecies();
    EXPECT_EQ(SelectIds(), (QList<int>{1, 2, 3, 4}));
}

// A load for a list of the species in play reads the criteria's fields (with their variations
// for fuzzy matching, where the table has them), matches as a whole load does, and names just
// the species in play: the reference ones after the match, the user's own at once.
TEST_F(ServerTest, ALoadForAMatchListReadsTheCriteriaAndNamesTheSpeciesInPlay)
{
    // xct is the only criterion these cases set: species 3 and 4 hold xct 2, species 1 holds 4
    // with a variation value of 2, species 2 holds 5 and species 5 holds 9; species 1 to 4 also
    // have a Medulla value that must stay unread.
    AddSpecies({Species(1, {{"xct", 4}, {"fuzxct", 2}, {"Medulla", 3}}),
                Species(2, {{"xct", 5}, {"Medulla", 3}}),
                Species(3, {{"xct", 2}, {"Medulla", 6}})});
    AddOldUserSpecies(
        {Species(4, {{"xct", 2}, {"Medulla", 3}, {"Latin", "Mine"}}), Species(5, {{"xct", 9}})});
    SetGroup({1, 2, 3, 4, 5});
    Start();
    // Traced on those values: an exact match on xct 2 keeps 3 and 4; a match that is not exact
    // also lets species 1 in through its variation; one allowed mismatch lets all five in, since
    // xct is the only criterion; xct 0 sets no criterion, so all five stay in play.
    const struct
    {
        int exactMatch;
        int xct;
        int mismatches;
        QList<int> inPlay;
    } cases[] = {{1, 2, 0, {3, 4}},
                 {0, 2, 0, {1, 3, 4}},
                 {1, 2, 1, {1, 2, 3, 4, 5}},
                 {1, 0, 0, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "exact " << c.exactMatch << ", xct " << c.xct);
        FIniFiler.FExactMatch = c.exactMatch;
        FIniFiler.FXct = c.xct;
        FIniFiler.FMismatches = c.mismatches;
        // The load is built from the criteria just set on FIniFiler, so it must be taken after the
        // three assignments and before the reset.
        const TSpeciesLoad load = TSpeciesLoad::ForMatch(FIniFiler);
        FDefnServer->ResetSelectSpecies(load);
        FDefnServer->ResetMatchSpecies();
        // When the load carries no names, ReadNamesInPlay must come after ResetMatchSpecies,
        // because only the species the match left in play get named.
        if (!load.Names)
            FDefnServer->ReadNamesInPlay();
        EXPECT_EQ(SelectIds(), (QList<int>{1, 2, 3, 4, 5}));
        QList<int> inPlay;
        for (int id : SelectIds()) {
            const TSpeciesItem& item = *Select().Find(id);
            // Read only where a criterion needs it.
            EXPECT_EQ(item.FMedulla, 0);
            // Every species here has a nonzero xct, so a zero FXct means the field was not read;
            // it is read only when the xct criterion is set.
            EXPECT_EQ(item.FXct != 0, c.xct != 0);
            // A hidden species is out of play: ids 1 to 3 come from the reference table and stay
            // unnamed, while a hidden user species, such as 5 in the first case, still has its
            // common name.
            if (item.FHidden) {
                // The reference species out of play are never named.
                EXPECT_EQ(item.FCommon.isEmpty(), id <= 3) << id;
                continue;
            }
            inPlay << id;
            EXPECT_EQ(item.FLatin,
                      id == 4 ? QStringLiteral("Mine") : QStringLiteral("Species %1").arg(id));
            EXPECT_EQ(item.FCommon, QStringLiteral("Common %1").arg(id));
        }
        EXPECT_EQ(inPlay, c.inPlay);
    }
}

// The group decides membership: an empty group gives an empty list, the order of the group does
// not matter, and an id with no species record, such as 99, is skipped.
TEST_F(ServerTest, OnlyTheSpeciesOfTheGroupAreInPlay)
{
    AddSpecies({Species(1), Species(2), Species(3)});
    const struct
    {
        QList<int> group;
        QList<int> expected;
    } cases[] = {{{}, {}}, {{3, 1}, {1, 3}}, {{2, 99}, {2}}};
    Start();
    for (const auto& c : cases) {
        // Start() runs once; changing the group and calling ResetSelectSpecies is enough for the
        // list to follow the new group.
        SetGroup(c.group);
        FDefnServer->ResetSelectSpecies();
        EXPECT_EQ(SelectIds(), c.expected);
    }
}

// Every feature and variation field gets a value, so a field read into the wrong member shows up
// as a mismatch in the single list compared below.
TEST_F(ServerTest, ASpeciesRecordBecomesAnItem)
{
    AddSpecies({Species(7, {{"SubClass", 1},      {"Order", 2},       {"Family", 3},
                            {"Species", 4},       {"xct", 5},         {"Medulla", 6},
                            {"ScPattern", 7},     {"ScDistance", 2},  {"ScMargin", 3},
                            {"Hairtip", 4},       {"Profile", 1},     {"Diameter", 80},
                            {"Length", 25},       {"fuzMedulla", 8},  {"fuzScPattern", 16},
                            {"fuzScDistance", 1}, {"fuzScMargin", 4}, {"fuzDiameter", 32},
                            {"fuzLength", 64},    {"fuzHairtip", 2},  {"fuzProfile", 4}})});
    SetGroup({7});
    Start();
    const TSpeciesItem& item = *Select().Find(7);
    const QList<int> values{item.FSubClass,      item.FOrder,       item.FFamily,
                            item.FSpecies,       item.FXct,         item.FMedulla,
                            item.FScPattern,     item.FScDistance,  item.FScMargin,
                            item.FHairtip,       item.FProfile,     item.FDiameter,
                            item.FLength,        item.FFuzMedulla,  item.FFuzScPattern,
                            item.FFuzScDistance, item.FFuzScMargin, item.FFuzDiameter,
                            item.FFuzLength,     item.FFuzHairtip,  item.FFuzProfile};
    EXPECT_EQ(values,
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 1, 80, 25, 8, 16, 1, 4, 32, 64, 2, 4}));
    EXPECT_EQ(item.FLatin, QStringLiteral("Species 7"));
    EXPECT_EQ(item.FCommon, QStringLiteral("Common 7"));
    // The item points back to the fixture's own FIniFiler.
    EXPECT_EQ(item.FIniFiler, &FIniFiler);

    // A single record of a table reads the same as the walk through the query.
    TTable table(FDefnServer->GetServer()->Session(), cHierarchyDb, QStringLiteral("species"));
    table.Open();
    // Reads the table's current record, the only one here, and hands the caller sole ownership
    // through unique_ptr.
    const std::unique_ptr<TSpeciesItem> single = FDefnServer->GetServer()->createSpeciesItem(table);
    EXPECT_EQ(single->FId, 7);
    EXPECT_EQ(single->FFuzProfile, item.FFuzProfile);
    EXPECT_EQ(single->FDiameter, item.FDiameter);
    EXPECT_EQ(single->FCommon, item.FCommon);
}

// The whole country stands for every state and region on both maps, however an earlier version
// stored it; any other distribution is split into its state half and its region half, the
// regions left in the high bits.
TEST_F(ServerTest, DistributionsAreSplitIntoStatesAndRegions)
{
    // The expected whole-country halves come from the helpers instead of being written as numbers.
    const int everyState = LocationStatePart(LocationEverywhere());
    const int everyRegion = LocationRegionPart(LocationEverywhere());
    // Reading the cases: a Location of 1, alone or with 2 added as in 3, becomes the whole country
    // on both maps, but a variation value of 1 is split like any other value; otherwise the part
    // below 65536 goes to the state half, and the part from 65536 up stays unshifted in the region
    // half, as the 65536, 131072 and top-bit values show.
    const struct
    {
        int location, fuzLocation;
        int state, region, fuzState, fuzRegion;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {1, 1, everyState, everyRegion, 1, 0},
        {2 + 1, 0, everyState, everyRegion, 0, 0},
        {2 + 65536, 4 + 131072, 2, 65536, 4, 131072},
        {16 + 4, 0, 20, 0, 0, 0},
        {int(0x80000000u) | 8, int(0x80000000u), 8, int(0x80000000u), 0, int(0x80000000u)},
    };
    // A species id is its case index plus 1, so each case's record is found again by that id.
    QList<TRecord> records;
    QList<int> ids;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        records << Species(
            i + 1, {{"Location", cases[i].location}, {"fuzLocation", cases[i].fuzLocation}});
        ids << i + 1;
    }
    AddSpecies(records);
    SetGroup(ids);
    Start();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        const TSpeciesItem& item = *Select().Find(i + 1);
        EXPECT_EQ(item.FLocState, cases[i].state);
        EXPECT_EQ(item.FLocRegion, cases[i].region);
        EXPECT_EQ(item.FFuzLocState, cases[i].fuzState);
        EXPECT_EQ(item.FFuzLocRegion, cases[i].fuzRegion);
    }
}

// A value that is no number stops the fill with an error naming the field; the species read
// before it stay, and the query is clean for the next fill.
TEST_F(ServerTest, AnUnreadableSpeciesRecordIsAnErrorAndTheQueryIsLeftClean)
{
    AddSpecies({Species(1), Species(2), Species(3)});
    SetGroup({1, 2, 3});
    Start();
    {
        // Writes a text value into species 2's integer xct field after Start(), so the next
        // rebuild meets it after reading species 1.
        TQuery update(FDefnServer->GetServer()->Session());
        update.SetDatabaseName(cHierarchyDb);
        update.SetSQL(QStringLiteral("UPDATE species SET xct = :v WHERE id = 2"));
        update.SetParam(QStringLiteral("v"), QStringLiteral("wide"));
        ASSERT_EQ(update.ExecSQL(), 1);
    }
    // ADD_FAILURE fails the test if the rebuild returns normally; the catch accepts only
    // EVelloraError, so any other exception also fails the test.
    try {
        FDefnServer->ResetSelectSpecies();
        ADD_FAILURE() << "no error raised";
    } catch (const EVelloraError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("xct"))) << error.what();
    }
    // Species 1, read before the bad record, stays in the list; nothing of 2 or 3 is there.
    EXPECT_EQ(SelectIds(), QList<int>{1});

    // With species 2 out of the group, a second rebuild on the same service succeeds and lists 1
    // and 3.
    SetGroup({1, 3});
    FDefnServer->ResetSelectSpecies();
    EXPECT_EQ(SelectIds(), (QList<int>{1, 3}));
}

TEST_F(ServerTest, InsertIfNotAddsOneKeyOnlyRecord)
{
    Start();
    // Adding the same key twice leaves one record, so two calls with one key and one call with
    // another give two records in all.
    FDefnServer->AddUserNotes(0x40007);
    FDefnServer->AddUserNotes(0x40007);
    FDefnServer->AddUserNotes(0x30002);
    TTable notes(FDefnServer->GetServer()->Session(), cUserDataDb, QStringLiteral("UserNotes"));
    notes.Open();
    ASSERT_EQ(notes.RecordCount(), 2);
    ASSERT_TRUE(notes.FindKey({0x40007}));
    // The record holds only its key; the notes field stays null.
    EXPECT_TRUE(notes.FieldByName(QStringLiteral("UserNotes")).IsNull());
}

TEST_F(ServerTest, SpeciesNamesAreListedTrimmedForAllOrForTheGroup)
{
    // The names carry leading and trailing spaces, and species 2 is added before 1, so the lists
    // below show trimming and id order.
    AddSpecies({Species(2, {{"Latin", "  Vombatus ursinus "}, {"Common", " Wombat"}}),
                Species(1, {{"Latin", "Phascolarctos cinereus"}, {"Common", "Koala"}})});
    // Species 5 exists only in the user table and appears in no case's result.
    AddOldUserSpecies({Species(5)});
    Start();
    TIntList group;
    group.AddInt(2);
    // Traced: user 0 lists every reference species, with Latin names for comName 0 and common
    // names for comName 1; user 2 gives the same result as user 0 here; user 1 keeps only the
    // group, species 2. Each entry has the form id=name.
    const struct
    {
        int user, comName;
        QStringList expected;
    } cases[] = {
        {0, 0, {"1=Phascolarctos cinereus", "2=Vombatus ursinus"}},
        {0, 1, {"1=Koala", "2=Wombat"}},
        {2, 1, {"1=Koala", "2=Wombat"}},
        {1, 0, {"2=Vombatus ursinus"}},
    };
    for (const auto& c : cases) {
        QStringList names;
        FDefnServer->GetServer()->GetSpeciesNames(c.user, c.comName, names, group);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(ServerTest, RefreshDatabasesFollowsTheDirectoriesAndReportsAFailure)
{
    AddSpecies({Species(1), Species(2)});
    SetGroup({1, 2, 3});
    Start();
    // A search definition server is initialised on the service before the directories change, so
    // the refreshes below run with one in place.
    TSearchDefnServer server;
    server.initialise(&FMainForm, &FIniFiler, FDefnServer.get());

    // A second data directory with other species.
    const QString first = DataDir();
    // Moves the whole data directory aside and builds an empty one at the same path, then writes a
    // species table holding only species 3, so the refreshed service must read the new files.
    ASSERT_TRUE(QDir().rename(first, FTemp.path() + QStringLiteral("/Other")));
    ASSERT_TRUE(QDir().mkpath(Dir(cHierarchyDb)));
    for (const char* sub : {"HairDefn", "HairData", "Learn"})
        ASSERT_TRUE(QDir().mkpath(DataDir() + QLatin1Char('/') + QLatin1String(sub)));
    AddTable(TTableLayouts::Species(), {Species(3)});

    FDefnServer->GetServer()->RefreshDatabases();
    EXPECT_TRUE(FMainForm.FErrors.isEmpty()) << FMainForm.FErrors.join("\n").toStdString();
    // Group {1, 2, 3} now finds only species 3, the one in the new table; 1 and 2 went with the
    // moved directory.
    FDefnServer->ResetSelectSpecies();
    EXPECT_EQ(SelectIds(), QList<int>{3});

    // A data directory that does not exist makes the refresh fail; the failure is reported as one
    // entry in the main form's error list rather than thrown.
    FIniFiler.FDataDir = FTemp.path() + QStringLiteral("/Missing");
    FDefnServer->GetServer()->RefreshDatabases();
    ASSERT_EQ(FMainForm.FErrors.size(), 1);
    // The report opens with the method name and a CR LF break before its detail.
    EXPECT_TRUE(FMainForm.FErrors[0].startsWith(QStringLiteral("TServer.RefreshDatabases\r\n")))
        << FMainForm.FErrors[0].toStdString();
}

TEST_F(ServerTest, CloseDataSetsClosesTheTablesOfEveryServer)
{
    AddSpecies({Species(1)});
    Start();
    TSearchDefnServer server;
    server.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    // Opening a definition table gives the second server an open data set to close.
    server.OpenDefnTable(dfMedulla);
    ASSERT_TRUE(server.Table()->Active());
    // One call on the service closes the search server's table as well as the service's own,
    // leaves no data set in any of the three databases, and reports no error.
    FDefnServer->CloseDataSets();
    EXPECT_FALSE(server.Table()->Active());
    for (const QString& db : {cHierarchyDb, cHairDefnDb, cUserDataDb})
        EXPECT_TRUE(FDefnServer->GetServer()->Session().FindDatabase(db)->DataSets().isEmpty());
    EXPECT_TRUE(FMainForm.FErrors.isEmpty());
}

// The main window frees the service before the definition servers.
TEST_F(ServerTest, ADefinitionServerMayOutliveTheService)
{
    AddSpecies({Species(1)});
    Start();
    // Held in unique_ptr so the test controls when it is freed.
    auto server = std::make_unique<TSearchDefnServer>();
    server->initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    server->OpenDefnTable(dfXct);
    // Freeing the service closes the table the search server still holds open.
    FDefnServer.reset();
    EXPECT_FALSE(server->Table()->Active());
    // The test passes only if destroying the server after the service returns normally.
    server.reset();
}
