/*
 * Runs export-package through RunKey on the sample data and the shared user folder, then opens
 * each package's species table the way the import does to see which ids it holds. SetUp starts the
 * in-process services in search mode, which are used to look up a species' common name, and checks
 * the temporary folder under the test home. Every output path lies in FOut, which each test
 * creates inside that folder. One test writes a package both from named species and from a group
 * file; the other checks that refused requests exit with 2, name the problem and leave FOut empty.
 */
#include "KeyRun.h"
#include "SampleServices.h"

#include "TestFiles.h"
#include "TestFolders.h"
#include "TestMain.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "platform/TUnZip.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// vellora-key export-package on the sample data: a package of the species named, or of a group,
// that the import reads, written to the file named and nowhere else.
namespace {

const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

class KeyPackage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSample.Start(mdSearch));
        ASSERT_TRUE(FTemp.isValid());
    }

    // The same user folder as the other sample tests, so a group file written under SpecList is
    // seen by the runs.
    QString UserDir() const { return testHome() + QStringLiteral("/SampleUser"); }
    TKeyRun Run(const QStringList& args) { return RunKey(cDataDir, UserDir(), args); }

    // The ids in the species table of a package, unpacked as the import unpacks it.
    QList<int> PackageSpecies(const QString& package) const
    {
        // Every call unpacks into the same "work" folder, so a second package's species.dat
        // replaces the first one's.
        const QString work = FTemp.filePath(QStringLiteral("work"));
        EXPECT_TRUE(QDir().mkpath(work));
        TUnZip unzip;
        unzip.initialise(work);
        // Only species.dat is taken out of the package.
        unzip.DoUnZip(package, {QStringLiteral("species.dat")});
        TSession session;
        TDatabase database(session);
        // The database name and folder let the table "species" below be found in the unpacked
        // file.
        database.SetDatabaseName(QStringLiteral("PackageDb"));
        database.SetDirectory(work);
        TTable species(session, QStringLiteral("PackageDb"), QStringLiteral("species"));
        species.Open();
        QList<int> ids;
        // The ids are kept in the table's order, so the comparisons check order as well as
        // membership.
        for (species.First(); !species.Eof(); species.Next())
            ids << species.FieldByName(QStringLiteral("id")).AsInteger();
        return ids;
    }

    TSampleServices FSample;
    // Kept under the test home rather than the system temp folder; FOut inside it exists only once
    // a test creates it.
    QTemporaryDir FTemp{testHome() + QStringLiteral("/packagesXXXXXX")};
    const QString FOut = FTemp.filePath(QStringLiteral("out"));
};
} // namespace

TEST_F(KeyPackage, WritesTheSpeciesNamedOrThoseOfTheGroup)
{
    ASSERT_TRUE(QDir().mkpath(FOut));
    const QString named = FOut + QStringLiteral("/named.vpk");
    // One species is named by its common name and one by its id; the JSON lists them in the order
    // named, so entry 0 is the numbat.
    const TKeyRun run = Run({"--json", "export-package", named, "numbat", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray species = run.Json()["species"].toArray();
    ASSERT_EQ(species.size(), 2);
    const int numbat = species.at(0).toInt();
    EXPECT_EQ(FSample.FDefnServer.GetServer()->SpeciesLists()->FSelectList->Find(numbat)->FCommon,
              QStringLiteral("Numbat"));
    EXPECT_EQ(run.Json()["file"].toString(), named);
    // The package must hold id 1 first and then the numbat.
    EXPECT_EQ(PackageSpecies(named), QList<int>({1, numbat}));

    // A group file of ids 3 and 5 with CRLF line ends; --group=Pair names it by its stem.
    writeFile(UserDir() + QStringLiteral("/SpecList/Pair.ids"), "3\r\n5\r\n");
    const QString grouped = FOut + QStringLiteral("/grouped.vpk");
    const TKeyRun group = Run({"--group=Pair", "export-package", grouped});
    ASSERT_EQ(group.exitCode, 0) << group.err.toStdString();
    // Without --json the answer is one line naming the count and the file.
    EXPECT_EQ(QString::fromUtf8(group.out).trimmed(),
              QStringLiteral("Wrote 2 species to ") + grouped);
    EXPECT_EQ(PackageSpecies(grouped), QList<int>({3, 5}));
}

TEST_F(KeyPackage, AskedWhatItCannotDoItWritesNothingAndExitsWithTwo)
{
    ASSERT_TRUE(QDir().mkpath(FOut));
    const QString file = FOut + QStringLiteral("/bad.vpk");
    struct Case
    {
        QStringList args;
        const char* error;
    };
    // The cases cover: "-" as the file; a group together with species; an unknown species, which
    // must be named back; and a target inside the data tree.
    const QList<Case> cases{
        {{"export-package", "-"}, "export-package writes a file, not the standard output"},
        {{"--group=Default", "export-package", file, "numbat"},
         "export-package takes --group or the species, not both"},
        {{"export-package", file, "Nosuch beast"}, "Nosuch beast"},
        {{"export-package", cDataDir + QStringLiteral("/Hierarchy/more.vpk")},
         "which is never written to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const TKeyRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.error))) << run.err.toStdString();
    }
    // No case may leave anything in FOut, hidden files included.
    EXPECT_EQ(QDir(FOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}
