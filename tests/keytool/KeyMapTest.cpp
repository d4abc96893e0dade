/*
 * Runs the built vellora-key on the sample data from temporary homes that differ only in their
 * user folder and profile, and checks which location map it reports and where that choice came
 * from. SetUp builds three user folders inside FTemp before each test. Run sends a home with a
 * folder through RunKey, which also fails the test if the data or user folder changed. A home
 * without one goes through RunKeyBare, with the XDG variables under a folder that does not exist
 * and VELLORAUSER empty. The tests compare species counts against an unfiltered run, check every
 * matching command in JSON and in text, and set diagnose beside TGroupDiagnoser's text.
 */
#include "KeyRun.h"
#include "SampleServices.h"
#include "TestFolders.h"

#include "TestFiles.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "keygen/TGroupDiagnoser.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// vellora-key matches the location on the map of the user's profile, as the program does, and
// on the program's default without one; --state and --region choose the map, and keep only the
// species of a place when one is given.
namespace {

// Every run in this file reads this same tree, so species counts from different runs can be
// compared.
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// Cast to int, a value names its user folder: RegionProfile gives "user0", StateProfile "user1"
// and NoProfile "user2"; SetUp makes no folder for NoUserFolder.
enum class THome
{
    RegionProfile,
    StateProfile,
    NoProfile,
    NoUserFolder
};

class KeyMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        // The cases expect LocStateMap=0 to read as the map of regions and 1 as the map of states.
        makeUserFolder(THome::RegionProfile, "[EXPLORER]\nLocStateMap=0\n");
        makeUserFolder(THome::StateProfile, "[EXPLORER]\nLocStateMap=1\n");
        // An empty profile writes no userprofile.ini, which the cases expect to give the "default"
        // source and the map of regions.
        makeUserFolder(THome::NoProfile, {});
    }

    // Runs vellora-key on the sample data from a home of the kind given.
    TKeyRun Run(THome home, const QStringList& args)
    {
        // With a folder, --data and --user come first and the case's arguments follow.
        if (home != THome::NoUserFolder)
            return RunKey(cDataDir, UserFolder(home), args);
        // The "fresh" folder is never created, so both XDG paths name folders that do not exist;
        // VELLORAUSER is set but empty.
        const QString fresh = FTemp.path() + QStringLiteral("/fresh");
        return RunKeyBare(QStringList{"--data", cDataDir} + args,
                          {"XDG_DATA_HOME=" + fresh + "/data",
                           "XDG_CONFIG_HOME=" + fresh + "/config", "VELLORAUSER="});
    }

    QString UserFolder(THome home) const
    {
        // For example, with FTemp at /tmp/x, StateProfile gives "/tmp/x/user1".
        return FTemp.path() + QStringLiteral("/user%1").arg(int(home));
    }

    QTemporaryDir FTemp;

private:
    void makeUserFolder(THome home, const QByteArray& profile)
    {
        const QString dir = UserFolder(home);
        // Every folder gets the same three subfolders, so the homes differ only in
        // userprofile.ini.
        for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
            ASSERT_TRUE(QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub)));
        if (!profile.isEmpty())
            writeFile(dir + QStringLiteral("/userprofile.ini"), profile);
    }
};

// Collects the "feature" of each entry of "criteria" in order; an answer without criteria gives an
// empty list.
QStringList CriteriaFeatures(const QJsonObject& answer)
{
    QStringList features;
    for (const QJsonValue& criterion : answer["criteria"].toArray())
        features << criterion["feature"].toString();
    return features;
}

// The map, where it came from, and the criteria set: a map option alone sets none.
TEST_F(KeyMap, TheMapIsTheProfilesUntilAnOptionChoosesOne)
{
    // Each case gives the expected map, its source ("profile", "default" or "option") and the
    // features of the criteria that the options set.
    const struct
    {
        const char* name;
        THome home;
        QStringList args;
        const char* map;
        const char* from;
        QStringList criteria;
    } cases[] = {
        {"profile of regions", THome::RegionProfile, {}, "regions", "profile", {}},
        {"profile of states", THome::StateProfile, {}, "states", "profile", {}},
        {"user folder without a profile", THome::NoProfile, {}, "regions", "default", {}},
        {"no user folder", THome::NoUserFolder, {}, "regions", "default", {}},
        {"--region alone", THome::StateProfile, {"--region"}, "regions", "option", {}},
        {"--state alone", THome::RegionProfile, {"--state"}, "states", "option", {}},
        {"--region before another option",
         THome::StateProfile,
         {"--region", "--cross-section=Oval"},
         "regions",
         "option",
         {"cross-section"}},
        {"--region=PLACE",
         THome::StateProfile,
         {"--region=South west"},
         "regions",
         "option",
         {"region"}},
        {"--state PLACE",
         THome::RegionProfile,
         {"--state", "Victoria"},
         "states",
         "option",
         {"state"}},
        {"--state=PLACE without a user folder",
         THome::NoUserFolder,
         {"--state=Victoria"},
         "states",
         "option",
         {"state"}},
    };
    // The baseline: no profile and no criteria, so its count is every species in the sample data.
    const TKeyRun all = Run(THome::NoProfile, {"--json", "match"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const int species = all.Json()["count"].toInt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKeyRun run = Run(c.home, QStringList{"--json", "match"} + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject answer = run.Json();
        EXPECT_EQ(answer["locationMap"].toString(), QLatin1String(c.map));
        EXPECT_EQ(answer["locationMapFrom"].toString(), QLatin1String(c.from));
        EXPECT_EQ(CriteriaFeatures(answer), c.criteria);
        // A map option alone must keep every species, while a place such as --state=Victoria must
        // keep strictly fewer than the baseline.
        if (c.criteria.isEmpty())
            EXPECT_EQ(answer["count"].toInt(), species);
        else
            EXPECT_LT(answer["count"].toInt(), species);
    }

    // A command is never taken for a place.
    const TKeyRun before = Run(THome::StateProfile, {"--json", "--region", "match"});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    EXPECT_EQ(before.Json()["locationMap"].toString(), "regions");
    EXPECT_TRUE(CriteriaFeatures(before.Json()).isEmpty());
}

// Every command that matches says which map it used, in JSON and in words, and names the
// location by that map's option.
TEST_F(KeyMap, EveryMatchingCommandSaysWhichMap)
{
    // Each command is expected to match and report a map; why and diagnose also take a species
    // name.
    const QStringList commands[] = {{"match"},
                                    {"best"},
                                    {"why", "Bettongia lesueur"},
                                    {"diagnose", "Bettongia lesueur"},
                                    {"key"}};
    // The map comes from a profile, from --region over a profile of states, or from --state with
    // no user folder.
    const struct
    {
        THome home;
        QStringList args;
        const char* map;
    } homes[] = {
        {THome::StateProfile, {}, "states"},
        {THome::RegionProfile, {}, "regions"},
        {THome::StateProfile, {"--region"}, "regions"},
        {THome::NoUserFolder, {"--state"}, "states"},
    };
    for (const auto& h : homes) {
        for (const QStringList& command : commands) {
            // The command comes first and the home's map option follows it.
            const QStringList args = command + h.args;
            SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(args.join(' '), h.map).toStdString());
            const TKeyRun json = Run(h.home, QStringList{"--json"} + args);
            ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
            EXPECT_EQ(json.Json()["locationMap"].toString(), QLatin1String(h.map));
            const TKeyRun text = Run(h.home, args);
            ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
            // "ocation map: " matches whether the text writes "Location" or "location".
            EXPECT_TRUE(text.out.contains("ocation map: " + QByteArray(h.map)))
                << text.out.left(600).data();
        }
        // The features that best ranks must include the location feature of the map in use and not
        // the other one.
        const QJsonArray ranked =
            Run(h.home, QStringList{"--json", "best"} + h.args).Json()["features"].toArray();
        QStringList features;
        for (const QJsonValue& feature : ranked)
            features << feature["feature"].toString();
        const bool states = QLatin1String(h.map) == QLatin1String("states");
        EXPECT_TRUE(features.contains(states ? "state" : "region")) << features.join(' ').data();
        EXPECT_FALSE(features.contains(states ? "region" : "state")) << features.join(' ').data();
    }
}

// With the program's default profile, diagnose names the features Look names beside each
// species, in Look's words: the same map, the same features, the same states.
TEST_F(KeyMap, DiagnoseNamesWhatLookNamesWithTheDefaultProfile)
{
    // In-process services in Look's mode, set to exact matching, give the text that vellora-key's
    // diagnose is held against.
    TSampleServices look;
    ASSERT_TRUE(look.Start(mdLook));
    look.FIniFiler.FExactMatch = 1;
    // Species are looked up by id in the server's selected list.
    const TSpeciesList& group = *look.FDefnServer.GetServer()->SpeciesLists()->FSelectList;
    TGroupDiagnoser diagnoser(look.FDefnServer.GetServer()->Session(), *look.FDefnServer.GetDefn());
    const QList<int> all = look.AllSpecies();
    ASSERT_FALSE(all.isEmpty());
    for (int id : all) {
        const TSpeciesItem& item = *group.Find(id);
        SCOPED_TRACE(item.FLatin.toStdString());
        // No user folder, so vellora-key runs on its default profile, found by Latin name.
        const TKeyRun run = Run(THome::NoUserFolder, {"--json", "diagnose", item.FLatin});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QStringList features;
        for (const QJsonValue& feature : run.Json()["features"].toArray()) {
            QStringList states;
            for (const QJsonValue& state : feature["states"].toArray())
                states << state.toString();
            // Each feature becomes "Name: a or b". For example, Cross-section with states Oval and
            // Circular gives "Cross-section: Oval or Circular"; the features are joined with "; "
            // and must open Look's text, followed by ". ".
            features << feature["name"].toString() + ": " + states.join(" or ");
        }
        const QString lookText = diagnoser.Text(group, id).Text;
        // With no features, Look's text must contain no ": ", so it names no feature either.
        if (features.isEmpty())
            EXPECT_FALSE(lookText.contains(": ")) << lookText.toStdString();
        else
            EXPECT_TRUE(lookText.startsWith(features.join("; ") + ". "))
                << "Look: " << lookText.toStdString()
                << "\nvellora-key: " << features.join("; ").toStdString();
    }
}

} // namespace
