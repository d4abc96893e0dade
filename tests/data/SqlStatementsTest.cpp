/*
 * Checks the SQL that the statement builders produce, both as text and by running it against small
 * tables set up for each test. SetUp writes a Twain image table in the user database, and species
 * and level tables in the hierarchy database. Each case compares the statement, with its
 * parameters written in by written(), to a fixed text. It then runs the bound statement and the
 * plain text and expects the same rows. ids() gives the expected image ids from cImages in
 * ascending order, and level-name statements must refuse field and table names they do not accept.
 */
#include "DataFixture.h"

#include "core/EVelloraError.h"
#include "data/TSqlStatements.h"
#include "data/TTableLayouts.h"

#include <algorithm>

namespace {
// Builds an image id through TTwainInt, so the test and the program pack ids the same way; num and
// df are cut to 8 bits and sample to 16 bits before packing.
int pack(int sample, int num, int df)
{
    return TTwainInt{uint8_t(num), uint8_t(df), uint16_t(sample)}.toInt();
}

// Recorded images as (sample, image number, feature). Sample 3 of the medulla lies among images
// of its neighbours and of other features whose ids fall between its bounds.
const QList<std::array<int, 3>> cImages = {
    {3, 2, dfMedulla}, {2, 1, dfMedulla}, {3, 1, dfXct},     {3, 5, dfMedulla},
    {4, 1, dfMedulla}, {3, 1, dfCuticle}, {1, 3, dfXct},     {3, 1, dfMedulla},
    {4, 1, dfXct},     {2, 2, dfMedulla}, {5, 2, dfCuticle}, {3, 2, dfXct},
};

// Packs the images the predicate accepts and sorts them ascending, the order each statement asks
// for with ORDER BY.
QList<int> ids(const std::function<bool(int sample, int num, int df)>& wanted)
{
    QList<int> result;
    for (const auto& [sample, num, df] : cImages) {
        if (wanted(sample, num, df))
            result << pack(sample, num, df);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// The statement's text with its parameters written in as decimal numbers.
QString written(const TSqlStatement& statement)
{
    // Each parameter is substituted by replacing ':name' with the value's string form; a statement
    // with no parameters comes back unchanged.
    QString text = statement.Text;
    for (const auto& [name, value] : statement.Params)
        text.replace(QLatin1Char(':') + name, value.toString());
    return text;
}

class SqlStatementsTest : public DataFixture
{
protected:
    // Each test gets fresh tables, and each table is closed again before any statement runs.
    void SetUp() override
    {
        DataFixture::SetUp();
        TTable table(FSession);
        table.SetDatabaseName(cUserDataDb);
        TTableLayouts::CreateTable(table, TTableLayouts::Twain());
        table.Open();
        for (const auto& [sample, num, df] : cImages)
            table.InsertRecord({pack(sample, num, df), df, QString(), QString(),
                                QStringLiteral("recorded %1.%2").arg(sample).arg(num)});
        table.Close();

        table.SetDatabaseName(cHierarchyDb);
        TTableLayouts::CreateTable(table, TTableLayouts::Species());
        table.Open();
        // Species 30 goes in before 10, so the id order of a select is not just insertion order.
        table.InsertRecord(
            {30, 1, 2, 3, 30, QStringLiteral("Phascolarctos cinereus"), QStringLiteral("Koala")});
        table.InsertRecord(
            {10, 1, 2, 4, 10, QStringLiteral("Vombatus ursinus"), QStringLiteral("Common Wombat")});
        table.Close();
        const QList<std::pair<TLevelType, QStringList>> levels = {
            {ltSubClass, {"Marsupialia", "Marsupials"}},
            {ltOrder, {"Diprotodontia", "Diprotodonts"}},
            {ltFamily, {"Phascolarctidae", "Koalas"}},
        };
        // Each level table gets a decoy row with id 9 before its real row, which is keyed by the
        // level's enum value, so a name lookup must pick its row by id.
        for (const auto& [level, names] : levels) {
            TTableLayouts::CreateTable(table, TTableLayouts::Level(level));
            table.Open();
            table.InsertRecord({9, QStringLiteral("other"), QStringLiteral("other")});
            table.InsertRecord({int(level), names[0], names[1]});
            table.Close();
        }
    }

    // Runs a statement that returns rows and gives one integer field of every row.
    QList<int> Run(const TSqlStatement& statement, const QString& field,
                   const QString& database = cUserDataDb)
    {
        // Prepares before opening and unprepares after closing, so each call leaves no query open
        // on the session.
        TQuery query(FSession);
        query.SetDatabaseName(database);
        query.SetStatement(statement);
        query.Prepare();
        query.Open();
        QList<int> values = Ints(query, field);
        query.Close();
        query.UnPrepare();
        return values;
    }
};
} // namespace

TEST_F(SqlStatementsTest, TwainQueriesSelectTheirImagesAsWrittenAndWithBoundValues)
{
    // Both bounds use image number 0, and the statements compare strictly, so these bounds take
    // every recorded image of sample 3 of the medulla and nothing of sample 4, as the assertion
    // below confirms.
    const int lower = pack(3, 0, dfMedulla);
    const int upper = pack(4, 0, dfMedulla);
    const auto all = [](int, int, int) { return true; };
    const auto medulla = [](int, int, int df) { return df == dfMedulla; };
    const auto sample3 = [](int sample, int, int df) { return sample == 3 && df == dfMedulla; };
    // The texts differ in the spacing around = and in the case of id; each builder's text is
    // matched exactly, spacing and case included.
    struct Case
    {
        TSqlStatement statement;
        QString text; // as the program has always written it
        QList<int> expected;
    } cases[] = {
        {TSqlStatements::TwainFeatureImages(dfMedulla),
         QStringLiteral("SELECT * FROM Twain WHERE DiagFeature = 2 ORDER BY ID"), ids(medulla)},
        {TSqlStatements::TwainSampleImages(lower, upper, dfMedulla),
         QStringLiteral(
             "SELECT * FROM Twain WHERE ID < %1 AND ID > %2 AND DiagFeature = 2 ORDER BY ID")
             .arg(upper)
             .arg(lower),
         ids(sample3)},
        {TSqlStatements::TwainSampleImageIds(lower, upper, dfMedulla),
         QStringLiteral(
             "SELECT ID FROM Twain WHERE ID < %1 AND ID > %2 AND DiagFeature = 2 ORDER BY ID")
             .arg(upper)
             .arg(lower),
         ids(sample3)},
        {TSqlStatements::TwainFeatureImageIds(dfMedulla),
         QStringLiteral("SELECT ID FROM Twain WHERE DiagFeature = 2 ORDER BY ID"), ids(medulla)},
        {TSqlStatements::BrowseTwainFeature(dfMedulla),
         QStringLiteral("SELECT * FROM Twain WHERE DiagFeature=2 ORDER BY ID"), ids(medulla)},
        {TSqlStatements::BrowseTwainSample(lower, upper, dfMedulla),
         QStringLiteral(
             "SELECT * FROM Twain WHERE ID < %1 AND ID > %2 AND DiagFeature=2 ORDER BY ID")
             .arg(upper)
             .arg(lower),
         ids(sample3)},
        {TSqlStatements::NextTwainSampleIds(dfMedulla),
         QStringLiteral("SELECT id FROM Twain WHERE DiagFeature=2 ORDER BY id"), ids(medulla)},
        {TSqlStatements::AllTwainIds(), QStringLiteral("SELECT id FROM Twain ORDER BY id"),
         ids(all)},
        {TSqlStatements::NextTwainImageIds(lower, upper, dfMedulla),
         QStringLiteral(
             "SELECT id FROM Twain WHERE id < %1 AND id > %2 AND DiagFeature = 2 ORDER BY id")
             .arg(upper)
             .arg(lower),
         ids(sample3)},
    };
    // Sample 3 of the medulla: images 1, 2 and 5, and nothing of samples 2 and 4 or of the
    // cross-section and cuticle images of sample 3 whose ids lie between the same bounds.
    ASSERT_EQ(ids(sample3),
              (QList<int>{pack(3, 1, dfMedulla), pack(3, 2, dfMedulla), pack(3, 5, dfMedulla)}));
    // Three checks per case: the written text, the rows of the bound statement, and the rows of
    // the text run with no parameters; the last reads the field as Id, so field lookup by name
    // must ignore case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(written(c.statement), c.text);
        EXPECT_EQ(Run(c.statement, QStringLiteral("id")), c.expected);
        EXPECT_EQ(Run(TSqlStatement{c.text, {}}, QStringLiteral("Id")), c.expected);
    }
}

TEST_F(SqlStatementsTest, TwainDeletesRemoveOnlyTheirImages)
{
    const int lower = pack(3, 0, dfMedulla);
    const int upper = pack(4, 0, dfMedulla);
    struct Case
    {
        TSqlStatement statement;
        QString text;
        std::function<bool(int, int, int)> removed;
    } cases[] = {
        {TSqlStatements::DeleteTwainFeature(dfMedulla),
         QStringLiteral("DELETE FROM Twain WHERE DiagFeature = 2"),
         [](int, int, int df) { return df == dfMedulla; }},
        {TSqlStatements::DeleteTwainSample(lower, upper, dfMedulla),
         QStringLiteral("DELETE FROM Twain WHERE ID < %1 AND ID > %2 AND DiagFeature = 2")
             .arg(upper)
             .arg(lower),
         [](int sample, int, int df) { return sample == 3 && df == dfMedulla; }},
    };
    // Each case runs twice, bound and as plain text, and both runs must delete the same images;
    // after each run the deleted ids are put back, so the next run starts from the full table.
    for (const Case& c : cases) {
        for (const TSqlStatement& statement : {c.statement, TSqlStatement{c.text, {}}}) {
            SCOPED_TRACE(statement.Text.toStdString());
            EXPECT_EQ(written(c.statement), c.text);
            TQuery query(FSession);
            query.SetDatabaseName(cUserDataDb);
            query.SetStatement(statement);
            // ExecSQL returns the number of rows deleted, which must equal the number of images
            // the predicate marks.
            EXPECT_EQ(query.ExecSQL(), int(ids(c.removed).size()));
            EXPECT_EQ(Run(TSqlStatements::AllTwainIds(), QStringLiteral("id")),
                      ids([&](int s, int n, int df) { return !c.removed(s, n, df); }));
            // Put the images back for the next run.
            TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
            table.Open();
            // Only id and feature are written back, with the feature recovered from the id through
            // TTwainInt::fromInt; later runs read nothing else.
            for (int id : ids(c.removed))
                table.InsertRecord({id, int(TTwainInt::fromInt(id).df)});
        }
    }
}

TEST_F(SqlStatementsTest, SpeciesComeInIdOrderFromEitherDatabase)
{
    EXPECT_EQ(written(TSqlStatements::SelectSpecies()),
              QStringLiteral("SELECT * FROM species ORDER BY id"));
    // The hierarchy table holds 30 and then 10, and the select returns 10, 30.
    EXPECT_EQ(Run(TSqlStatements::SelectSpecies(), QStringLiteral("id"), cHierarchyDb),
              (QList<int>{10, 30}));

    TTable user(FSession);
    user.SetDatabaseName(cUserDataDb);
    TTableLayouts::CreateTable(user, TTableLayouts::Species(cUserDataDb));
    user.Open();
    // Ids inserted as 9, 3, 6 into a user species table also come back ascending, so the same
    // statement serves both databases.
    for (int id : {9, 3, 6})
        user.InsertRecord({id});
    EXPECT_EQ(Run(TSqlStatements::SelectSpecies(), QStringLiteral("id"), cUserDataDb),
              (QList<int>{3, 6, 9}));
}

TEST_F(SqlStatementsTest, TreeNodeNamesComeFromTheLevelTables)
{
    struct Case
    {
        const char* field;
        const char* table;
        int id;
        const char* name;
    } cases[] = {
        {"Latin", "SubClass", 1, "Marsupialia"}, {"Common", "Order", 2, "Diprotodonts"},
        {"Latin", "Order", 2, "Diprotodontia"},  {"Common", "Family", 3, "Koalas"},
        {"Common", "Species", 30, "Koala"},      {"Latin", "Species", 10, "Vombatus ursinus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each statement must return exactly one record with the expected name, whether it is run
        // bound or as its written text.
        const TSqlStatement statement =
            TSqlStatements::SelectLevelName(QLatin1String(c.field), QLatin1String(c.table), c.id);
        EXPECT_EQ(written(statement), QStringLiteral("SELECT %1 FROM %2 WHERE id = %3")
                                          .arg(QLatin1String(c.field), QLatin1String(c.table))
                                          .arg(c.id));
        for (const TSqlStatement& form : {statement, TSqlStatement{written(statement), {}}}) {
            TQuery query(FSession);
            query.SetDatabaseName(cHierarchyDb);
            query.SetStatement(form);
            query.Open();
            ASSERT_EQ(query.RecordCount(), 1);
            EXPECT_EQ(query.FieldByName(QLatin1String(c.field)).AsString(), QLatin1String(c.name));
        }
    }
    // Names outside the accepted set raise EVelloraError: a field carrying a second statement, a
    // table carrying its own WHERE clause, and Twain, which is a real table but not one this
    // lookup accepts.
    for (const auto& [field, table] :
         {std::pair{"Common; DROP TABLE species", "Order"},
          std::pair{"Latin", "species WHERE 1 = 1 --"}, std::pair{"Latin", "Twain"}}) {
        EXPECT_THROW(TSqlStatements::SelectLevelName(QLatin1String(field), QLatin1String(table), 1),
                     EVelloraError);
    }
}
