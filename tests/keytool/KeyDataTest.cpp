/*
 * Tests what vellora-key does with the tables and folders it reads: tables that cannot be read, a
 * user directory that does not exist yet, and recorded images given to describe. The cases sit in
 * tables of structs that are walked in loops under SCOPED_TRACE. Each case changes at most one
 * file, runs the program through Run or RunKeyBare, and checks the exit status, standard output
 * and standard error. It then puts the file back, so every case starts from the intact fixture
 * data.
 */
#include "KeyFixture.h"

#include "TestFiles.h"
#include "core/Vocabulary.h"
#include "data/TTableLayouts.h"
#include "measure/TMeasurement.h"
#include "settings/TIniFiler.h"
#include "twainsrc/TTwainDefnServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

// What vellora-key reads besides the command line: tables that cannot be read are a failure
// with status 1, and a user directory the program has not made yet is needed only for a group.
namespace {

// Plain text wrapped in RTF as the notes of species 1; describe must show this text, which proves
// the notes table is read and converted when nothing is damaged.
const QString cNotes = QStringLiteral("Hairs of the first species are short.");

// The key with every reference table, notes for its first species only, and a user notes
// table.
class KeyData : public KeyFixture
{
protected:
    void SetUp() override
    {
        // The base fixture writes the species first; the tables added below complete the data
        // directory, so that describe finds every table it opens.
        KeyFixture::SetUp();
        // One level table for each taxonomic level above species, and one reference image table
        // for each listed feature; all are empty.
        for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
            AddTable(TTableLayouts::Level(level));
        for (TDiagFeature df : {dfXct, dfMedulla, dfProfile, dfCuticle})
            AddTable(TTableLayouts::ReferenceImage(df));
        AddTable(TTableLayouts::LocationImage());
        // The only notes row is keyed by the packed id of species 1, so species 2 has no notes,
        // which the "no notes for the species" case relies on.
        AddTable(TTableLayouts::Notes(),
                 {{{"id", TIniFiler::PackLevelId(ltSpecies, 1)},
                   {"notes", QByteArray("{\\rtf1\\ansi " + cNotes.toUtf8() + "\\par}")}}});
        // An empty user notes table in the user directory; the "user notes table damaged" case
        // overwrites it.
        AddTable(TTableLayouts::UserNotes());
    }
};

TEST_F(KeyData, DataThatCannotBeReadEndsWithStatusOne)
{
    // A baseline run with intact data, so each failure below can only come from the change made by
    // its own case.
    const TKeyRun whole = Run({"describe", "Species 1"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.contains(cNotes.toUtf8())) << whole.out.data();

    // 4096 bytes of 'x' that no table reader can take; every "damaged" case writes these same
    // bytes.
    const QByteArray damaged(4096, 'x');
    const struct
    {
        const char* name;
        QString file;                    // the file changed for the case, if any
        std::optional<QByteArray> bytes; // its new contents; none removes it
        QStringList args;
        QStringList message; // every part must be in the message
    } cases[] = {
        {"notes table missing",
         DataDir() + "/HairData/Notes.dat",
         std::nullopt,
         {"describe", "Species 1"},
         {"the notes of Species 1 (Common 1) cannot be read", "Notes.dat"}},
        {"notes table damaged",
         DataDir() + "/HairData/Notes.dat",
         damaged,
         {"describe", "Species 1"},
         {"the notes of Species 1 (Common 1) cannot be read", "Notes"}},
        {"no notes for the species",
         {},
         std::nullopt,
         {"describe", "Species 2"},
         {"the notes of Species 2 (Common 2) cannot be read"}},
        {"user notes table damaged",
         UserDir() + "/UserData/UserNotes.dat",
         damaged,
         {"describe", "Species 1"},
         {"the notes of Species 1 (Common 1) cannot be read", "UserNotes"}},
        {"species table damaged",
         DataDir() + "/Hierarchy/species.dat",
         damaged,
         {"features"},
         {"the data directory " + DataDir() + " cannot be read", "species"}},
        {"species table missing",
         DataDir() + "/Hierarchy/species.dat",
         std::nullopt,
         {"match"},
         {"the data directory " + DataDir() + " cannot be read", "species.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old contents are kept so the end of the loop can restore them; without that, a
        // removed or damaged table would break every later case.
        const QByteArray original = readFile(c.file);
        // Bytes given means overwrite the file, a file with no bytes means delete it, and no file
        // means the data stays as it is.
        if (!c.file.isEmpty() && c.bytes) {
            writeFile(c.file, *c.bytes);
        } else if (!c.file.isEmpty()) {
            // If the removal fails the case would test nothing, so the test stops here.
            ASSERT_TRUE(QFile::remove(c.file));
        }
        const TKeyRun run = Run(c.args);
        // Unreadable data must give status 1, print nothing on standard output and prefix the
        // message with the program name; the message parts are checked with contains, so the rest
        // of the wording may change.
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith("vellora-key: ")) << run.err.toStdString();
        for (const QString& part : c.message)
            EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
        if (!c.file.isEmpty())
            writeFile(c.file, original);
    }
}

// Before the program's first start there is no user directory, wherever it is looked for; all
// but a group of one's own is answered, and none is made.
TEST_F(KeyData, WithoutAUserDirectoryAllButAGroupIsAnswered)
{
    // The home folder is never created; pointing both XDG locations inside it means the platform
    // lookup finds no user directory.
    const QString home = FTemp.path() + "/newhome";
    const QString file = FTemp.path() + "/export/key.xml";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const QStringList fresh{"XDG_DATA_HOME=" + home + "/data",
                            "XDG_CONFIG_HOME=" + home + "/config"};
    const struct
    {
        const char* name;
        QStringList environment;
    } homes[] = {
        {"nothing recorded", fresh + QStringList{"VELLORAUSER="}},
        {"VELLORAUSER names a folder not made yet",
         fresh + QStringList{"VELLORAUSER=" + home + "/User"}},
    };
    // Every command but a match on a named group of one's own is expected to succeed; that one
    // alone needs the user directory and must end with usage status 2.
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"features"}, 0},
        {{"match", "--cross-section=L1"}, 0},
        {{"best"}, 0},
        {{"why", "Species 1"}, 0},
        {{"differences", "Species 1", "Species 2"}, 0},
        {{"describe", "--group=Default", "Species 1"}, 0},
        {{"export-sdd", file}, 0},
        {{"match", "--group=Possums"}, 2},
    };
    for (const auto& h : homes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(h.name, c.args.join(' ')).toStdString());
            // Only --data is given, never --user, so the program has to look for the user
            // directory through the environment of the case.
            const TKeyRun run =
                RunKeyBare(QStringList{"--data", DataDir()} + c.args, h.environment);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
            // Output appears exactly when the command succeeds, and a success writes nothing to
            // standard error.
            EXPECT_EQ(run.out.isEmpty(), c.exitCode != 0) << run.out.data();
            if (c.exitCode == 0) {
                EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            } else {
                EXPECT_TRUE(run.err.startsWith("vellora-key: no user folder yet: start vellora "
                                               "once or give --user DIR"))
                    << run.err.toStdString();
            }
        }
        // Checked once all commands have run in an environment: none of them may have created the
        // XDG data folder.
        EXPECT_FALSE(QFileInfo::exists(home + "/data")) << "no user directory is made";
    }
    // The export-sdd file is overwritten by each environment's run, so this checks what the last
    // run wrote.
    EXPECT_TRUE(readFile(file).contains("Species 2"));
}

} // namespace

// A recorded image is described with its calibration and measurements, in words and in JSON;
// a name that is not an image's, or an image that is not there, is a usage error.
TEST_F(KeyData, DescribeGivesARecordedImagesMeasurements)
{
    // As the program keeps it: a hair 60 px wide across a line of 100 px.
    const QString measures = QStringLiteral(R"([{"kind": "width", "from": [0, 0], "to": [100, 0],)"
                                            R"( "edges": [20, 80], "pixels": 60, "value": 30}])");
    // One image row, keyed by sample 2, image 3 and dfMedulla. At 0.5 µm per pixel, the stored 60
    // px give 30 µm, which matches the "value" of 30 and the expected "Hair width 30.0 µm (60.0
    // px)".
    AddTable(TTableLayouts::Twain(), {{{"id", TTwainDefnServer::PackBatchNo(2, 3, dfMedulla)},
                                       {"DiagFeature", int(dfMedulla)},
                                       {"Image", jpegBytes(QSize(8, 6), Qt::gray)},
                                       {"Memo", QStringLiteral("Guard hair from the back")},
                                       {"CapDate", "1/2/2026"},
                                       {"CalName", "40x objective"},
                                       {"UmPerPixel", "0.5"},
                                       {"Measures", measures}}});
    const TKeyRun text = Run({"describe", "image:medulla/2/3"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    for (const char* line :
         {"Sample number 2, Image number 3\n", "Calibration 40x objective: 0.5 \u00b5m per pixel\n",
          "Hair width 30.0 \u00b5m (60.0 px)\n", "Guard hair from the back\n"})
        EXPECT_TRUE(text.out.contains(QByteArray(line))) << line << "\n" << text.out.data();

    // The same image is named here in other letter case, so the "image:" prefix and the feature
    // name are looked up without regard to case.
    const TKeyRun json = Run({"--json", "describe", "IMAGE:Medulla/2/3"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(answer["calibration"].toObject()["umPerPixel"].toDouble(), 0.5);
    const QJsonArray measured = answer["measurements"].toArray();
    ASSERT_EQ(measured.size(), 1);
    // The measurement in the JSON answer must parse to the same value as the first measurement
    // parsed from the stored text.
    EXPECT_EQ(TMeasurement::FromJson(measured[0].toObject()),
              TMeasurement::ListFromText(measures).value(0));
    EXPECT_EQ(measured[0].toObject()["text"].toString(), "Hair width 30.0 \u00b5m (60.0 px)");

    // A wrong image number, a feature with no such row, and sample 0 must each be a usage error
    // whose message repeats the name that was typed.
    for (const QString name : {"image:medulla/2/4", "image:xct/2/3", "image:medulla/0/3"}) {
        const TKeyRun wrong = Run({"describe", name});
        EXPECT_EQ(wrong.exitCode, 2) << name.toStdString();
        EXPECT_TRUE(wrong.err.contains(name.toUtf8())) << wrong.err.data();
    }
}
