/*
 * Checks the table layouts against the files they create: each layout is created in its database
 * through a session, opened again, and its field and index definitions are read back and compared.
 * Fixed expectations pin the user tables, the full list of layouts in order, and the species
 * fields. Further tests cover reading an integer field that an older table lacks, and refusing
 * layouts for features or levels that have no table.
 */
#include "DataFixture.h"
#include "EarlierTwainLayout.h"

#include "core/EVelloraError.h"
#include "data/TTableLayouts.h"

namespace {
class TableLayoutsTest : public DataFixture
{
protected:
    // Creates the layout's table in its database and opens it again from the file.
    void CreateAndOpen(const TTableLayout& layout, TTable& table)
    {
        // The database comes from the layout, so the file lands in that database's directory;
        // opening after creating means the definitions compared are read back from the file.
        table.SetDatabaseName(layout.Database);
        TTableLayouts::CreateTable(table, layout);
        table.Open();
    }
};

// The one index each compared table carries: named id and built on the id field.
const TIndexDef cIdIndex{QStringLiteral("id"), {QStringLiteral("id")}, true, true};
} // namespace

// The user's tables are created as they always have been, the image table followed by the fields
// of an image's calibration and measurements: a fresh user directory gets these two tables.
TEST_F(TableLayoutsTest, TwainAndUserNotesHaveExactlyTheirLayout)
{
    struct Case
    {
        TTableLayout layout;
        QList<TFieldDef> fields;
    } cases[] = {
        {TTableLayouts::Twain(),
         cEarlierTwainFields + QList<TFieldDef>{{QStringLiteral("CalName"), ftString, 50, false},
                                                {QStringLiteral("UmPerPixel"), ftString, 32, false},
                                                {QStringLiteral("Measures"), ftMemo, 0, false}}},
        {TTableLayouts::UserNotes(),
         {{QStringLiteral("id"), ftInteger, 0, true},
          {QStringLiteral("UserNotes"), ftBlob, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.Name.toStdString());
        EXPECT_EQ(c.layout.Database, cUserDataDb);
        TTable table(FSession);
        CreateAndOpen(c.layout, table);
        // A table file is named after its layout, with a .dat extension, inside the database's
        // directory.
        EXPECT_EQ(table.FileName(),
                  Dir(cUserDataDb) + QLatin1Char('/') + c.layout.Name + QStringLiteral(".dat"));
        EXPECT_EQ(table.FieldDefs(), c.fields);
        EXPECT_EQ(table.IndexDefs(), QList<TIndexDef>{cIdIndex});
        EXPECT_TRUE(table.IsEmpty());
    }
    // Creating these two tables leaves the user database holding exactly them, listed in this
    // order.
    EXPECT_EQ(FSession.GetTableNames(cUserDataDb),
              (QStringList{QStringLiteral("Twain"), QStringLiteral("UserNotes")}));
}

TEST_F(TableLayoutsTest, EveryTableCanBeCreatedAndReadsBackItsLayout)
{
    const QList<TTableLayout> layouts = TTableLayouts::All();
    QStringList names;
    for (const TTableLayout& layout : layouts) {
        SCOPED_TRACE(layout.Name.toStdString());
        names << layout.Database + QLatin1Char('.') + layout.Name;
        TTable table(FSession);
        CreateAndOpen(layout, table);
        EXPECT_EQ(table.FieldDefs(), layout.Fields);
        EXPECT_EQ(table.IndexDefs(), layout.Indexes);
    }
    // The order of All() is checked as a whole, database by database.
    EXPECT_EQ(names,
              (QStringList{
                  "HierarchyDb.species",      "HierarchyDb.SubClass",    "HierarchyDb.Order",
                  "HierarchyDb.Family",       "HairDefnDb.xct",          "HairDefnDb.Medulla",
                  "HairDefnDb.ScPattern",     "HairDefnDb.ScDistance",   "HairDefnDb.ScMargin",
                  "HairDefnDb.Diameter",      "HairDefnDb.Length",       "HairDefnDb.Hairtip",
                  "HairDefnDb.Profile",       "HairDataDb.Notes",        "HairDataDb.xctImage",
                  "HairDataDb.MedullaImage",  "HairDataDb.ProfileImage", "HairDataDb.CuticleImage",
                  "HairDataDb.LocationImage", "LearnDataDb.Learn",       "UserDataDb.Twain",
                  "UserDataDb.UserNotes",
              }));
}

TEST_F(TableLayoutsTest, SpeciesHasItsFieldsInOrderWithTheVariationFieldsOptional)
{
    const TTableLayout species = TTableLayouts::Species();
    QStringList names;
    for (const TFieldDef& field : species.Fields) {
        names << field.Name;
        // Only Latin and Common are strings; every other species field is an integer.
        EXPECT_EQ(field.DataType,
                  field.Name == QLatin1String("Latin") || field.Name == QLatin1String("Common")
                      ? ftString
                      : ftInteger);
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("id SubClass Order Family Species Latin Common xct Medulla ScPattern "
                             "ScDistance ScMargin Hairtip Profile Diameter Length Location fuzxct "
                             "fuzMedulla fuzScPattern fuzScDistance fuzScMargin fuzDiameter "
                             "fuzLength fuzHairtip fuzProfile fuzLocation"));
    EXPECT_EQ(species.Indexes, QList<TIndexDef>{cIdIndex});
    // Exactly ten fields are optional, and each starts with fuz, matching the ten fuz names in the
    // list above.
    EXPECT_EQ(species.OptionalFields.size(), 10);
    for (const QString& name : species.OptionalFields)
        EXPECT_TRUE(name.startsWith(QLatin1String("fuz")));
    EXPECT_EQ(TTableLayouts::Species(cUserDataDb).Database, cUserDataDb);
}

TEST_F(TableLayoutsTest, AMissingVariationFieldReadsAsZero)
{
    // An older species table: the feature fields without any variation field.
    TTableLayout old = TTableLayouts::Species();
    old.Fields.erase(std::remove_if(old.Fields.begin(), old.Fields.end(),
                                    [](const TFieldDef& f) { return f.Name.startsWith("fuz"); }),
                     old.Fields.end());
    TTable table(FSession);
    CreateAndOpen(old, table);
    // Eight values fill the fields from id through xct, leaving every later feature field, such as
    // Medulla, unset.
    table.InsertRecord(
        {7, 1, 2, 3, 7, QStringLiteral("Vombatus ursinus"), QStringLiteral("Common Wombat"), 4});

    const TTableLayout species = TTableLayouts::Species();
    TQuery query(FSession);
    query.SetDatabaseName(cHierarchyDb);
    query.SetSQL(QStringLiteral("SELECT * FROM species ORDER BY id"));
    query.Open();
    EXPECT_EQ(TTableLayouts::ReadInteger(query, species, QStringLiteral("xct")), 4);
    // A field that is present but unset reads 0, and the lookup name need not match the field's
    // case.
    EXPECT_EQ(TTableLayouts::ReadInteger(query, species, QStringLiteral("medulla")), 0);
    // Every optional field, absent from this table, also reads 0 rather than raising an error.
    for (const QString& name : species.OptionalFields)
        EXPECT_EQ(TTableLayouts::ReadInteger(query, species, name), 0) << name.toStdString();
    // A name that is neither in the table nor optional raises EVelloraError, whose message quotes
    // the field name.
    try {
        TTableLayouts::ReadInteger(query, species, QStringLiteral("Colour"));
        ADD_FAILURE() << "a missing field that is not optional must be an error";
    } catch (const EVelloraError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("\"Colour\"")));
    }
}

TEST_F(TableLayoutsTest, OnlyTheProgramsTablesExist)
{
    // True only when the call raises EVelloraError with a message beginning TTableLayouts.; a call
    // that returns, or an error with another prefix, gives false.
    const auto refused = [](const std::function<void()>& make) {
        try {
            make();
        } catch (const EVelloraError& error) {
            return error.message().startsWith(QStringLiteral("TTableLayouts."));
        }
        return false;
    };
    // Species has its own layout rather than a level layout, the location feature has no
    // definition table, and the scale pattern has no reference image table; valid requests name
    // their tables, with Hairtip spelt in that case.
    EXPECT_TRUE(refused([] { TTableLayouts::Level(ltSpecies); }));
    EXPECT_TRUE(refused([] { TTableLayouts::Definition(dfLocation); }));
    EXPECT_TRUE(refused([] { TTableLayouts::ReferenceImage(dfScPattern); }));
    EXPECT_EQ(TTableLayouts::ReferenceImage(dfCuticle).Name, QStringLiteral("CuticleImage"));
    EXPECT_EQ(TTableLayouts::Definition(dfHairTip).Name, QStringLiteral("Hairtip"));
}
