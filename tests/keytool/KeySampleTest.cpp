/*
 * Compares vellora-key's answers on the sample data with those the program's own services give
 * in-process on the same data and user folder. ProgramMatch applies a case's settings and criteria
 * to fresh services, recomputes the match and lists the species left unhidden, in the JSON shape
 * vellora-key prints, so the two arrays can be compared whole. SetUp writes the group file
 * Mine.ids, holding every third species, before each test; the --group=mine case reads it. The
 * other tests hold best against TFeatureRanking, hold the features list against the definition
 * tables, read describe's output, and check through QuotedNames that state names suggested in
 * error messages read back whole.
 */
#include "KeyRun.h"
#include "SampleServices.h"
#include "TestFolders.h"

#include "TestMain.h"
#include "core/TFeatureRanking.h"
#include "core/TIntList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <utility>
#include <vector>

// vellora-key on the sample data built into the distribution tree, its answers set beside those
// of the program's own services on the same data and user directory.
namespace {

const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// The options of the features by their codes, the location on the map of states.
const char* const cOptions[] = {"",
                                "cross-section",
                                "medulla",
                                "scale-pattern",
                                "scale-separation",
                                "scale-edges",
                                "diameter",
                                "length",
                                "hair-tip",
                                "profile",
                                "state"};

QString UserDir()
{
    return testHome() + QStringLiteral("/SampleUser");
}

// exactMatch is 1 for exact matching and 0 for fuzzy matching; tolerance is the number of
// mismatches allowed; group is the stem of a group file; each criterion pairs a feature with the
// value the options set.
struct MatchCase
{
    const char* name;
    QStringList args;
    int exactMatch;
    int tolerance;
    bool stateMap;
    QString group;
    std::vector<std::pair<TDiagFeature, int>> criteria;
};

// The species the program keeps in play, each with its count of failed criteria, as the JSON
// lists them.
QJsonArray ProgramMatch(TSampleServices& sample, const MatchCase& c)
{
    // These settings mirror --fuzzy, --tolerance and the chosen map, which vellora-key would take
    // from the case's arguments.
    TIniFiler& settings = sample.FIniFiler;
    settings.FExactMatch = c.exactMatch;
    settings.FMismatches = c.tolerance;
    settings.FLocStateMap = c.stateMap;
    // The selection is reloaded from the group file only when the case names one.
    if (!c.group.isEmpty()) {
        settings.SetSpecFile(c.group);
        sample.FDefnServer.ResetSelectSpecies();
    }
    for (const auto& [df, value] : c.criteria)
        sample.FSearch.SetMatchAsInt(df, value);
    // The match is recomputed once, after every criterion has been set.
    sample.FDefnServer.ResetMatchSpecies();
    const TSpeciesList& list = *sample.FDefnServer.GetServer()->SpeciesLists()->FSelectList;
    QJsonArray species;
    // Species the match drops are hidden; the rest are listed in list order, each with its count
    // of failed criteria as "mismatches".
    for (int i = 0; i < list.Count(); ++i) {
        const TSpeciesItem& item = *list.Item(i);
        if (!item.FHidden)
            species.append(QJsonObject{{"id", item.FId},
                                       {"latin", item.FLatin},
                                       {"common", item.FCommon},
                                       {"mismatches", item.FFailed}});
    }
    return species;
}

class KeySample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSample.Start(mdSearch));
        // A group of every third species.
        TIntList group;
        const QList<int> all = FSample.AllSpecies();
        // Takes indexes 0, 3, 6 and so on: ten species give a group of four.
        for (int i = 0; i < all.size(); i += 3)
            group.AddInt(all[i]);
        group.WriteToFile(UserDir() + QStringLiteral("/SpecList/Mine.ids"));
    }

    TKeyRun Run(const QStringList& args) { return RunKey(cDataDir, UserDir(), args); }

    TSampleServices FSample;
};

TEST_F(KeySample, MatchGivesTheProgramsOwnMatch)
{
    // The cases expect "--medulla=Multiserial ladder" and "--medulla=7" to set the same criterion,
    // "oval" to be accepted in fuzzy matching, "--length 20" to be read as a separate value, and
    // "--group=mine" to find Mine.ids; only the region case uses the map of regions.
    const MatchCase cases[] = {
        {"nothing set", {}, 1, 0, true, {}, {}},
        {"exact",
         {"--cross-section=Oval", "--medulla=Multiserial ladder"},
         1,
         0,
         true,
         {},
         {{dfXct, 2}, {dfMedulla, 7}}},
        {"fuzzy",
         {"--cross-section=oval", "--medulla=7", "--fuzzy"},
         0,
         0,
         true,
         {},
         {{dfXct, 2}, {dfMedulla, 7}}},
        {"tolerance",
         {"--cross-section=Oval", "--medulla=7", "--hair-tip=Tapering", "--diameter=70",
          "--tolerance=1"},
         1,
         1,
         true,
         {},
         {{dfXct, 2}, {dfMedulla, 7}, {dfHairTip, 2}, {dfDiameter, 70}}},
        {"state and length",
         {"--state=Victoria", "--cross-section=Circular", "--length", "20"},
         1,
         0,
         true,
         {},
         {{dfLocation, lsVic}, {dfXct, 1}, {dfLength, 20}}},
        {"region",
         {"--region=Central", "--medulla=Lattice"},
         1,
         0,
         false,
         {},
         {{dfLocation, lsCentral}, {dfMedulla, 8}}},
        {"group",
         {"--group=mine", "--cross-section=Oval", "--fuzzy"},
         0,
         0,
         true,
         "Mine",
         {{dfXct, 2}}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh services for each case, so settings and criteria do not carry over from the case
        // before.
        TSampleServices sample;
        ASSERT_TRUE(sample.Start(mdSearch));
        const QJsonArray expected = ProgramMatch(sample, c);
        const TKeyRun run = Run(QStringList{"--json", "match"} + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject json = run.Json();
        EXPECT_EQ(json["species"].toArray(), expected);
        EXPECT_EQ(json["count"].toInt(), expected.size());
        EXPECT_EQ(json["criteria"].toArray().size(), qsizetype(c.criteria.size()));
        // exactMatch 0 must be reported as "fuzzy" and 1 as "exact".
        EXPECT_EQ(json["matching"].toString(), c.exactMatch == 0 ? "fuzzy" : "exact");
        EXPECT_EQ(json["tolerance"].toInt(), c.tolerance);
        std::cout << c.name << ": " << expected.size() << " species\n";
    }
}

TEST_F(KeySample, TheMatchInTextNamesTheCriteriaAndTheSpecies)
{
    // The text run names its states; the JSON run gives the same medulla by its code, 7, and each
    // Latin name from it must appear in the text.
    const TKeyRun run = Run({"match", "--cross-section=Oval", "--medulla=Multiserial ladder"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = QString::fromUtf8(run.out);
    EXPECT_TRUE(text.contains("Cross-section: Oval")) << text.toStdString();
    EXPECT_TRUE(text.contains("Medulla: Multiserial ladder")) << text.toStdString();
    const QJsonArray species =
        Run({"--json", "match", "--cross-section=Oval", "--medulla=7"}).Json()["species"].toArray();
    ASSERT_FALSE(species.isEmpty());
    for (const QJsonValue& s : species)
        EXPECT_TRUE(text.contains(s["latin"].toString())) << s["latin"].toString().toStdString();
}

TEST_F(KeySample, BestRanksAsTheProgramRanks)
{
    // The in-process search is set as the run's options set it: exact matching, the map of states
    // and cross-section 2, which the match cases pair with "Oval".
    FSample.FIniFiler.FExactMatch = 1;
    FSample.FIniFiler.FLocStateMap = true;
    FSample.FSearch.SetMatchAsInt(dfXct, 2);
    FSample.FDefnServer.ResetMatchSpecies();
    const std::vector<TFeatureRank> ranks = TFeatureRanking::Rank(
        *FSample.FDefnServer.GetServer()->SpeciesLists()->FSelectList, FSample.FIniFiler);
    const TKeyRun run = Run({"--json", "best", "--cross-section=Oval", "--state"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray features = run.Json()["features"].toArray();
    // Same count and same order: each ranked feature is compared by position.
    ASSERT_EQ(features.size(), qsizetype(ranks.size()));
    for (size_t i = 0; i < ranks.size(); ++i) {
        EXPECT_DOUBLE_EQ(features[i]["expected"].toDouble(), ranks[i].FExpected) << i;
        EXPECT_EQ(features[i]["separates"].toBool(), ranks[i].FSeparates) << i;
        EXPECT_EQ(features[i]["feature"].toString(), QString(cOptions[ranks[i].FFeature])) << i;
    }
}

TEST_F(KeySample, FeaturesListEveryStateOfTheDefinitionTables)
{
    const TKeyRun run = Run({"--json", "features"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray features = run.Json()["features"].toArray();
    QStringList options;
    for (const QJsonValue& f : features)
        options << f["feature"].toString();
    // The expected option order: the picture features first, then state and region last.
    EXPECT_EQ(options, (QStringList{"cross-section", "medulla", "scale-pattern", "scale-separation",
                                    "scale-edges", "diameter", "length", "hair-tip", "profile",
                                    "state", "region"}));
    // Each picture feature's states are its definition table's records but state 0.
    TSearchDefnServer& search = FSample.FSearch;
    // The JSON entry at df - dfXct is taken to be feature df.
    for (int df = dfXct; df <= dfProfile; ++df) {
        const QJsonObject feature = features[df - dfXct].toObject();
        // Diameter and length are measurements, with a unit and no list of states.
        if (df == dfDiameter || df == dfLength) {
            EXPECT_FALSE(feature.contains("states"));
            EXPECT_FALSE(feature["unit"].toString().isEmpty());
            continue;
        }
        QJsonArray states;
        search.OpenDefnTable(TDiagFeature(df));
        for (search.TableFirst(); !search.TableEof(); search.TableNext()) {
            const int code = search.Table()->FieldByName("feature").AsInteger();
            // The states keep the definition table's record order.
            if (code > 0)
                states.append(QJsonObject{
                    {"code", code}, {"name", search.Table()->FieldByName("label").AsString()}});
        }
        search.TableClose();
        EXPECT_EQ(feature["states"].toArray(), states) << df;
        EXPECT_EQ(feature["name"].toString(), search.FeatureToLong(TDiagFeature(df)));
    }
    // Entry 9 is "state"; its first state must be New South Wales.
    EXPECT_EQ(features[9]["states"].toArray().first()["name"].toString(), "New South Wales");

    // The text names a measurement's value as the help does.
    const QByteArray text = Run({"features"}).out;
    const QByteArray help = Run({"--help"}).out;
    // In the text, the option is followed by two spaces, as in a column of help.
    for (const char* option : {"--diameter=MICRONS", "--length=MM"}) {
        EXPECT_TRUE(text.contains(QByteArray(option) + "  ")) << option;
        EXPECT_TRUE(help.contains(option)) << option;
    }
}

TEST_F(KeySample, DescribeGivesTheFeaturesAndNotesOfASpecies)
{
    const TKeyRun run = Run({"--json", "describe", "platypus"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_EQ(json["species"]["latin"].toString(), "Ornithorhynchus anatinus");
    EXPECT_EQ(json["taxonomy"]["family"].toString().isEmpty(), false);
    const QJsonArray lines = json["features"].toArray();
    // The platypus must have exactly ten feature lines, with cross-section first.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0]["name"].toString(), "Cross-section");
    EXPECT_TRUE(lines[0]["text"].toString().startsWith("Eye-shaped"))
        << lines[0]["text"].toString().toStdString();
    EXPECT_FALSE(json["notes"].toString().isEmpty());

    // Id 1 must be the same species: the text opens with "Latin (Common)" and holds the first 40
    // characters of the JSON notes.
    const TKeyRun text = Run({"describe", "1"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.startsWith("Ornithorhynchus anatinus (Platypus)\n")) << text.out.data();
    EXPECT_TRUE(text.out.contains(json["notes"].toString().left(40).toUtf8())) << text.out.data();
}

// The names of a message's list: each in double quotes, with \" and \\ inside, and ", "
// between them; fails the test when anything else is there.
QStringList QuotedNames(const QString& list)
{
    // Each match is one quoted name and an optional ", ". Anchored at the offset, it must start
    // exactly where the last match ended, and the escape pattern turns \x back into x.
    static const QRegularExpression quoted(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"(, )?)re"));
    static const QRegularExpression escaped(QStringLiteral(R"re(\\(.))re"));
    QStringList names;
    qsizetype at = 0;
    QRegularExpressionMatch m;
    while ((m = quoted.match(list, at, QRegularExpression::NormalMatch,
                             QRegularExpression::AnchorAtOffsetMatchOption))
               .hasMatch()) {
        // For example, "a, b", "c\"d" yields a, b (commas kept) and then c"d.
        names << m.captured(1).replace(escaped, QStringLiteral("\\1"));
        at = m.capturedEnd();
    }
    // Text left over after the last quoted name means the list was not all quoted names.
    EXPECT_EQ(at, list.size()) << "not a list of quoted names: " << list.toStdString();
    return names;
}

// Suggested and known states are listed so that each reads back whole, commas and all.
TEST_F(KeySample, ListedStatesReadBackAsWholeNames)
{
    QStringList medulla;
    for (const QJsonValue& state :
         Run({"--json", "features"}).Json()["features"][1]["states"].toArray())
        medulla << state["name"].toString();
    // At least one medulla state must contain a comma, or splitting the list at commas would go
    // unnoticed.
    ASSERT_TRUE(std::any_of(medulla.begin(), medulla.end(),
                            [](const QString& name) { return name.contains(','); }));
    const struct
    {
        const char* typed;
        const char* list;
    } cases[] = {{"continuous", "; nearest: "}, {"zzzzzzzzzzzz", "; known: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TKeyRun run = Run({"match", QStringLiteral("--medulla=") + c.typed});
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_TRUE(run.err.contains(c.list)) << run.err.toStdString();
        // Only the text after the marker is parsed as the list.
        const QStringList listed = QuotedNames(run.err.section(c.list, 1).trimmed());
        ASSERT_FALSE(listed.isEmpty());
        for (const QString& name : listed)
            EXPECT_TRUE(medulla.contains(name)) << name.toStdString();
        // The known list must be every medulla state, in the order features gives them.
        if (QLatin1String(c.list) == QLatin1String("; known: "))
            EXPECT_EQ(listed, medulla);
        else
            EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                    [](const QString& name) { return name.contains(','); }));
    }
}

} // namespace
