/*
 * Tests the definition server against databases in a temporary directory. It covers the species
 * group files the server writes and rebuilds, how a search becomes a group, and when a changed
 * search drops the selected species. It also covers the table lookup and the creation or upgrade
 * of the user's tables at start-up. Each test adds species, sets the group and calls Start before
 * using FDefnServer. Group files are lists of integer ids read and written through TIntList.
 */
#include "ServerFixture.h"

#include "EarlierTwainLayout.h"
#include "TestFiles.h"

#include "core/EVelloraError.h"
#include "core/TIntList.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QFile>
#include <QFileInfo>

namespace {
class DefnServerTest : public ServerFixture
{
protected:
    // Path of the .ids file for a named group in the user's SpecList folder.
    QString GroupFile(const QString& name) const
    {
        return UserDir() + QStringLiteral("/SpecList/") + name + QStringLiteral(".ids");
    }
    // A failed read marks the test failed but still returns whatever ids were read.
    static QList<int> ReadIds(const QString& file)
    {
        TIntList list;
        EXPECT_TRUE(list.ReadFromFile(file));
        QList<int> ids;
        for (int i = 0; i < list.Count(); ++i)
            ids << list.GetInt(i);
        return ids;
    }
    static void WriteIds(const QString& file, const QList<int>& ids)
    {
        TIntList list;
        for (int id : ids)
            list.AddInt(id);
        list.WriteToFile(file);
    }
    // Ten species of the group; cross-section 3 is recorded for species 2, 5 and 9.
    void StartWithTenSpecies()
    {
        QList<TRecord> records;
        // Species are added in reverse order so sorted output is not just insertion order; ids 2,
        // 5 and 9 get cross-section 3, the rest 1.
        for (int id = 10; id >= 1; --id)
            records << Species(id, {{"xct", id == 2 || id == 5 || id == 9 ? 3 : 1}});
        AddSpecies(records);
        SetGroup({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        Start();
    }
};

// Packs a species id with the species level, the form FSelectLevelId holds.
int SpeciesLevel(int id)
{
    return TIniFiler::PackLevelId(ltSpecies, id);
}
} // namespace

TEST_F(DefnServerTest, TheDefaultGroupFileIsRebuiltWhenItsCountDiffers)
{
    QList<TRecord> records;
    QList<int> all;
    // 120 species with ids 3, 6, ..., 360 are added in reverse, and the rebuilt file must list
    // them ascending.
    for (int id = 120; id >= 1; --id)
        records << Species(id * 3);
    for (int id = 1; id <= 120; ++id)
        all << id * 3;
    AddSpecies(records);
    Start();

    const QString file = GroupFile(cDefault);
    // With 118 of the 120 ids the count differs, so CheckDefSpecFile returns false and rewrites
    // the file; the next call then returns true.
    WriteIds(file, all.mid(0, 118));
    EXPECT_FALSE(FDefnServer->CheckDefSpecFile(file));
    EXPECT_EQ(ReadIds(file), all);
    EXPECT_TRUE(FDefnServer->CheckDefSpecFile(file));

    // A missing file is handled the same way: the call returns false and the file is rebuilt with
    // every id.
    QFile::remove(file);
    EXPECT_FALSE(FDefnServer->CheckDefSpecFile(file));
    EXPECT_EQ(ReadIds(file), all);
}

// Through the settings object, as at start-up: a new user gets the "Default" group.
TEST_F(DefnServerTest, TheSettingsObjectGetsTheDefaultGroupFromTheService)
{
    AddSpecies({Species(8), Species(3), Species(5)});
    Start();
    // With no group chosen, the settings object takes cDefault and loads its three ids in
    // ascending order.
    FIniFiler.UpdateSpecListFile(false);
    EXPECT_EQ(FIniFiler.FSpecFile, cDefault);
    EXPECT_EQ(ReadIds(GroupFile(cDefault)), (QList<int>{3, 5, 8}));
    EXPECT_EQ(FIniFiler.FSpecIds.Count(), 3);
}

TEST_F(DefnServerTest, AGroupFromTheSearchHoldsTheMatchingSpecies)
{
    StartWithTenSpecies();
    FIniFiler.FExactMatch = 1;
    FIniFiler.FXct = 3;
    // Exact matching on cross-section 3 leaves species 2, 5 and 9.
    FDefnServer->ResetMatchSpecies();
    EXPECT_EQ(FDefnServer->GetMatchCount(), 3);

    // The file is prefilled with other ids to show that CreateSpecListFile overwrites it with the
    // matches, one id per line with CRLF endings.
    WriteIds(GroupFile("G"), {1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(FDefnServer->CreateSpecListFile("G"));
    QFile file(GroupFile("G"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("2\r\n5\r\n9\r\n"));
}

TEST_F(DefnServerTest, NoGroupFileWithoutSpeciesOrWithABadName)
{
    AddSpecies({Species(1)});
    SetGroup({});
    Start();
    // With an empty group there is nothing to write, so the call fails and no file appears.
    EXPECT_FALSE(FDefnServer->CreateSpecListFile("Empty"));
    EXPECT_FALSE(QFileInfo::exists(GroupFile("Empty")));

    SetGroup({1});
    FDefnServer->ResetSelectSpecies();
    // A path segment, a name of blanks and an empty name are each rejected with an error quoting
    // the name, and nothing is written outside SpecList.
    for (const QString& name : {QStringLiteral("../Escape"), QStringLiteral("  "), QString()}) {
        EXPECT_ERROR(FDefnServer->CreateSpecListFile(name),
                     QStringLiteral("TDefnServer.CreateSpecListFile: \"%1\" is not a valid group "
                                    "name")
                         .arg(name));
    }
    EXPECT_FALSE(QFileInfo::exists(UserDir() + QStringLiteral("/Escape.ids")));
}

// Only Look mode drops a selection that the new criteria hide, and not while every species
// is shown.
TEST_F(DefnServerTest, LookModeClearsAHiddenSelectionAndSearchModeKeepsIt)
{
    StartWithTenSpecies();
    const struct
    {
        TMode mode;
        int showAll;
        bool cleared;
    } cases[] = {
        {mdLook, 0, true},
        {mdSearch, 0, false},
        {mdLook, 1, false},
    };
    for (const auto& c : cases) {
        // The trace value is mode * 10 + showAll, so a failure shows which case it was.
        SCOPED_TRACE(int(c.mode) * 10 + c.showAll);
        FIniFiler.FMode = c.mode;
        FIniFiler.FShowAll = c.showAll;
        // Species 4 is selected while no cross-section is set, so it is shown; switching to
        // cross-section 3 then hides it.
        FIniFiler.FXct = 0;
        FDefnServer->ResetMatchSpecies();
        FIniFiler.SetSelectLevelId(SpeciesLevel(4));

        FIniFiler.FXct = 3;
        FDefnServer->ResetMatchSpecies();
        EXPECT_EQ(FIniFiler.FSelectLevelId, c.cleared ? 0 : SpeciesLevel(4));
        // SelectIdNotFound reports a kept selection that the list no longer shows; under ShowAll
        // every species is shown, so it stays false.
        EXPECT_EQ(FDefnServer->SelectIdNotFound(), !c.cleared && c.showAll == 0);
    }

    // A selection that still matches stays in every mode.
    FIniFiler.FMode = mdLook;
    FIniFiler.FShowAll = 0;
    FIniFiler.SetSelectLevelId(SpeciesLevel(5));
    FDefnServer->ResetMatchSpecies();
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevel(5));
    EXPECT_FALSE(FDefnServer->SelectIdNotFound());
}

TEST_F(DefnServerTest, HasTableIgnoresCaseAndBlanks)
{
    Start();
    // Database and table names are compared ignoring case and surrounding blanks; "xc" failing
    // shows a prefix is not enough.
    EXPECT_FALSE(FDefnServer->HasTable(cUserDataDb, " SPECIES "));
    AddTable(TTableLayouts::Species(cUserDataDb));
    EXPECT_TRUE(FDefnServer->HasTable(cUserDataDb, " SPECIES "));
    EXPECT_TRUE(FDefnServer->HasTable(cHairDefnDb, "xct"));
    EXPECT_FALSE(FDefnServer->HasTable(cHairDefnDb, "xc"));
}

TEST_F(DefnServerTest, AFreshUserDirectoryGetsBothTablesOnce)
{
    Start(); // runs CheckUserDataTables
    TSession& session = FDefnServer->GetServer()->Session();
    // Start creates exactly Twain and UserNotes, with the fields and indexes from TTableLayouts.
    EXPECT_EQ(session.GetTableNames(cUserDataDb),
              (QStringList{QStringLiteral("Twain"), QStringLiteral("UserNotes")}));
    for (const TTableLayout& layout : {TTableLayouts::Twain(), TTableLayouts::UserNotes()}) {
        TTable table(session, cUserDataDb, layout.Name);
        table.Open();
        EXPECT_EQ(table.FieldDefs(), layout.Fields);
        EXPECT_EQ(table.IndexDefs(), layout.Indexes);
    }

    FDefnServer->AddUserNotes(SpeciesLevel(1));
    // A second check on existing tables returns true and keeps the note added before it, so the
    // tables are not recreated.
    EXPECT_TRUE(FDefnServer->CheckUserDataTables());
    TTable notes(session, cUserDataDb, QStringLiteral("UserNotes"));
    notes.Open();
    EXPECT_EQ(notes.RecordCount(), 1);
}

// A user directory of an earlier version has its image table upgraded at start-up, records kept.
TEST_F(DefnServerTest, AnEarlierImageTableIsUpgradedAtStartUp)
{
    {
        // A separate session writes the table in the earlier layout and goes out of scope before
        // the server opens the directory.
        TSession session;
        TDatabase database(session);
        database.SetDatabaseName(cUserDataDb);
        database.SetDirectory(Dir(cUserDataDb));
        TTable table(session, cUserDataDb, QStringLiteral("Twain"));
        table.FieldDefs() = cEarlierTwainFields;
        table.IndexDefs() = cEarlierTwainIndexes;
        table.CreateTable();
        table.Open();
        table.InsertRecord({65536 + 1, 0, QStringLiteral("Vombatus ursinus")});
    }
    Start(); // runs CheckUserDataTables
    TTable table(FDefnServer->GetServer()->Session(), cUserDataDb, QStringLiteral("Twain"));
    table.Open();
    EXPECT_EQ(table.FieldDefs(), TTableLayouts::Twain().Fields);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Latin")).AsString(), "Vombatus ursinus");
}

// An image table that cannot be read does not stop the program: the reason is shown and the file
// is left for the user as it was.
TEST_F(DefnServerTest, AnUnreadableImageTableIsReportedAtStartUp)
{
    const QString file = Dir(cUserDataDb) + QStringLiteral("/Twain.dat");
    // 4096 bytes of 'x' are not a readable table; Start must report one error prefixed with the
    // method name and leave the file byte for byte.
    const QByteArray garbage(4096, 'x');
    writeFile(file, garbage);
    Start();
    ASSERT_EQ(FMainForm.FErrors.size(), 1);
    EXPECT_TRUE(FMainForm.FErrors[0].startsWith("TDefnServer.CheckUserDataTables"))
        << FMainForm.FErrors[0].toStdString();
    EXPECT_EQ(readFile(file), garbage);
}
