#include "KeyRun.h"
#include "SampleServices.h"
#include "SddDocument.h"
#include "TestFolders.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "core/TIntList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "sdd/TSddExport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

// vellora-key export-sdd on the sample data: the program's own export of the group, written to
// the file named and nowhere else.
namespace {

const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// The document without the moment it was made.
QByteArray Timeless(QByteArray document)
{
    return QString::fromUtf8(document)
        .remove(QRegularExpression(QStringLiteral(" created=\"[^\"]*\"")))
        .toUtf8();
}

// The pictures in the folder of an export's pictures, whichever set of it holds them.
int PicturesIn(const QString& media)
{
    int pictures = 0;
    for (QDirIterator it(media, {QStringLiteral("*.jpg")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++pictures;
    return pictures;
}

class KeySdd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FSample.Start(mdSearch)); }

    QString UserDir() const { return testHome() + QStringLiteral("/SampleUser"); }
    TKeyRun Run(const QStringList& args) { return RunKey(cDataDir, UserDir(), args); }

    TSampleServices FSample;
    QString FFile = testHome() + QStringLiteral("/export/key.sdd.xml");
};

// The file holds the program's export of every species, with its pictures in the folder
// beside it; "-" writes the program's document alone to the standard output, and says on the
// standard error that the pictures are left out.
TEST_F(KeySdd, WritesTheProgramsExportOfEverySpecies)
{
    QDir().mkpath(QFileInfo(FFile).absolutePath());
    const TKeyRun run = Run({"--json", "export-sdd", FFile});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject answer = run.Json();
    const QList<int> all = FSample.AllSpecies();
    EXPECT_EQ(answer["species"].toInt(), all.size());
    const QString media = QFileInfo(FFile).path() + "/key.sdd.media";
    EXPECT_EQ(answer["media"].toString(), media);
    EXPECT_EQ(answer["pictures"].toInt(), PicturesIn(media));

    SddDocument document;
    ASSERT_TRUE(document.Parse(readFile(FFile))) << document.Error.toStdString();
    EXPECT_EQ(document.Descriptions.size(), all.size());
    EXPECT_EQ(document.Sources.size(), answer["pictures"].toInt());
    const QStringList labels = document.Labels.values();
    const TSpeciesList& species = *FSample.FDefnServer.GetServer()->SpeciesLists()->FSelectList;
    for (int i = 0; i < species.Count(); ++i)
        EXPECT_TRUE(labels.contains(species.Item(i)->FLatin))
            << species.Item(i)->FLatin.toStdString();

    const TKeyRun alone = Run({"export-sdd", "-"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_EQ(Timeless(alone.out), Timeless(TSddExport(FSample.FDefnServer).Document()));
    EXPECT_TRUE(alone.err.startsWith("vellora-key: the pictures are left out"))
        << alone.err.toStdString();
    const TKeyRun json = Run({"--json", "export-sdd", "-"});
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_TRUE(json.err.contains("--json does not apply to export-sdd -"))
        << json.err.toStdString();
}

TEST_F(KeySdd, WritesTheSpeciesOfTheGroupNamed)
{
    TIntList group;
    group.AddInt(FSample.AllSpecies().at(0));
    group.AddInt(FSample.AllSpecies().at(5));
    group.WriteToFile(UserDir() + QStringLiteral("/SpecList/Two.ids"));
    QDir().mkpath(QFileInfo(FFile).absolutePath());
    const TKeyRun run = Run({"export-sdd", "--group=Two", FFile});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString media = QFileInfo(FFile).path() + "/key.sdd.media";
    const int pictures = PicturesIn(media);
    EXPECT_GT(pictures, 2);
    EXPECT_EQ(QString::fromUtf8(run.out),
              QStringLiteral("Wrote 2 species of group Two to %1 and %2 pictures to %3\n")
                  .arg(FFile)
                  .arg(pictures)
                  .arg(media));
    SddDocument document;
    ASSERT_TRUE(document.Parse(readFile(FFile))) << document.Error.toStdString();
    EXPECT_EQ(document.Descriptions.size(), 2);
}

// Refused before anything is written: a file in the data directory (status 2); a file that
// cannot be made fails with the reason (status 1), each line of it named as the program's.
// Neither leaves a file behind.
TEST_F(KeySdd, WritesNothingWhereItMayNotOrCannot)
{
    const struct
    {
        QString file;
        int exitCode;
        const char* message;
    } cases[] = {
        {cDataDir + "/Hierarchy/key.xml", 2, "inside the data directory"},
        {cDataDir + "/../Data/./key.xml", 2, "inside the data directory"},
        {testHome() + "/no such folder/key.xml", 1, "key.xml"},
    };
    for (const auto& c : cases) {
        const TKeyRun run = Run({"export-sdd", c.file});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        for (const QString& line : run.err.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith("vellora-key: ")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c.file)) << c.file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.file.chopped(4) + ".media")) << c.file.toStdString();
    }
}

// A long export tells a person at a terminal how far it has got, on the standard error, and
// clears that line before the answer; to a pipe it says nothing beside the answer.
TEST_F(KeySdd, ShowsHowFarItHasGotOnATerminalOnly)
{
    QDir().mkpath(QFileInfo(FFile).absolutePath());
    const int count = int(FSample.AllSpecies().size());
    const QRegularExpression answer(
        QStringLiteral("^Wrote %1 species of group Default to %2 and \\d+ pictures to .*\n$")
            .arg(count)
            .arg(QRegularExpression::escape(FFile)));

    const TKeyRun shown =
        RunKeyOnTerminal({"--data", cDataDir, "--user", UserDir(), "export-sdd", FFile});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(answer.match(QString::fromUtf8(shown.out)).hasMatch()) << shown.out.data();
    QList<int> done;
    QRegularExpressionMatchIterator steps =
        QRegularExpression(QStringLiteral("\r(Writing species (\\d+) of (\\d+)) *"))
            .globalMatch(shown.err);
    while (steps.hasNext()) {
        const QRegularExpressionMatch step = steps.next();
        EXPECT_EQ(step.captured(3).toInt(), count) << step.captured(1).toStdString();
        done << step.captured(2).toInt();
    }
    ASSERT_FALSE(done.isEmpty()) << shown.err.toStdString();
    EXPECT_EQ(done.first(), 0);
    EXPECT_EQ(done.last(), count);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    // The line is blanked and the cursor left at its start.
    const QStringList pieces = shown.err.split(QLatin1Char('\r'));
    ASSERT_GE(pieces.size(), 3);
    EXPECT_TRUE(pieces.last().isEmpty());
    EXPECT_TRUE(pieces[pieces.size() - 2].trimmed().isEmpty()) << shown.err.toStdString();

    const TKeyRun piped = Run({"export-sdd", FFile});
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_TRUE(answer.match(QString::fromUtf8(piped.out)).hasMatch()) << piped.out.data();
    EXPECT_TRUE(piped.err.isEmpty()) << piped.err.toStdString();
}

} // namespace
