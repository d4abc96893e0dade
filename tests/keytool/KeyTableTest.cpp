// vellora-key import-table, export-table and import-sdd on a copy of the sample data: problems
// listed by row and column with nothing written, new taxa only when agreed to, and a spreadsheet
// written by export-table read back by import-table.
#include "KeyRun.h"
#include "TestFiles.h"
#include "TestFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The build tree's sample Data and User folders, copied afresh for each test so that imports can
// write to them.
const QString cMedium = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora");

// Copies files only, recursively, each to the same relative path under the target, making its
// folders first; empty folders are not copied, which is why SetUp makes some itself. A fatal
// assertion here returns from CopyTree only, not from SetUp.
void CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

// Each test works on its own temporary copy of the data and user folders, so writes cannot leak
// between tests.
class KeyTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        CopyTree(cMedium + QStringLiteral("/Data"), DataDir());
        CopyTree(cMedium + QStringLiteral("/User"), UserDir());
        // The template's empty folders are folders of a user folder too.
        for (const char* folder : {"UserData", "PrivateDir", "SpecList", "Import"})
            ASSERT_TRUE(QDir().mkpath(UserDir() + QLatin1Char('/') + QLatin1String(folder)));
    }
    QString DataDir() const { return FTemp.filePath(QStringLiteral("Data")); }
    QString UserDir() const { return FTemp.filePath(QStringLiteral("User")); }
    // Putting --data and --user ahead of the arguments makes the program use the copy rather than
    // the build tree.
    TKeyRun Run(const QStringList& args) const
    {
        return RunKeyBare(
            QStringList{QStringLiteral("--data"), DataDir(), QStringLiteral("--user"), UserDir()} +
            args);
    }
    // Writes the bytes under the temporary folder and returns the path, ready to pass to
    // import-table.
    QString Write(const char* name, const QByteArray& bytes) const
    {
        const QString file = FTemp.filePath(QLatin1String(name));
        writeFile(file, bytes);
        return file;
    }
    // The reference tables; the user folder gains the tables of its own a first run makes.
    QByteArray Tables() const { return TreeDigest(DataDir()); }

    // QTemporaryDir removes the folder and the copies in it when the fixture is destroyed.
    QTemporaryDir FTemp;
};

// Semicolon-separated, six columns; Spp is not taken as the latin name without --map=Spp=latin.
const QByteArray cHeading = "Spp;Vernacular;Subclass;Order;Family;Cross section\n";
} // namespace

TEST_F(KeyTable, ProblemCellsAreListedByRowAndColumnAndNothingIsImported)
{
    const QByteArray before = Tables();
    const QString file =
        Write("bad.csv", cHeading + "Tabulus primus;Table beast;Metatheria;Dasyuromorphia;"
                                    "Dasyuridae;Oval\n"
                                    "Tabulus secundus;\"Lesser\nbeast\";Metatheria;Dasyuromorphia;"
                                    "Dasyuridae;45-80\n");
    const TKeyRun run =
        Run({QStringLiteral("import-table"), file, QStringLiteral("--map=Spp=latin")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("vellora-key: 2 problem cells; nothing was imported")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral(
        "vellora-key: row 3 (line 3), column \"Cross section\": \"45-80\" is not a cross-section "
        "state")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("row 3 (line 3), column \"Vernacular\"")));
    // Reporting problems must leave the reference tables untouched.
    EXPECT_EQ(Tables(), before);
}

TEST_F(KeyTable, AMappingThatLacksAFieldIsRefusedWithTheColumnsAsMapped)
{
    const QString file = Write("unmapped.csv", cHeading + "Tabulus primus;Beast;Metatheria;"
                                                          "Dasyuromorphia;Dasyuridae;Oval\n");
    // Without --map the Spp column maps to nothing, so the run is refused with status 2 and the
    // columns listed as mapped, Spp as column 1 left out.
    const TKeyRun run = Run({QStringLiteral("import-table"), file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("No column holds the latin name")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 \"Spp\": left out")));
}

TEST_F(KeyTable, NewTaxaWaitForCreateTaxaAndTheExportReadsBackAlike)
{
    // Tabulata and Tabulidae are an order and a family the data lacks; the cross section gives two
    // states joined by |.
    const QString file = Write("new.csv", cHeading + "Tabulus primus;Table beast;Metatheria;"
                                                     "Tabulata;Tabulidae;Oval|Circular\n");
    const QByteArray before = Tables();
    // Without --create-taxa the import stops with status 2, names each new taxon, and writes
    // nothing.
    TKeyRun run = Run({QStringLiteral("import-table"), file, QStringLiteral("--map=Spp=latin")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("vellora-key: order Tabulata")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("vellora-key: family Tabulidae")));
    EXPECT_EQ(Tables(), before);

    // With --create-taxa the same file imports its one species.
    run = Run({QStringLiteral("import-table"), file, QStringLiteral("--map=Spp=latin"),
               QStringLiteral("--create-taxa"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.Json().value(QStringLiteral("species")).toArray().size(), 1);

    const QString out = FTemp.filePath(QStringLiteral("out.csv"));
    // The export is comma-separated, and its expected row holds more columns than the import
    // heading had, some of them filled in and some empty.
    run = Run({QStringLiteral("export-table"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = QString::fromUtf8(readFile(out));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Tabulus primus,Table beast,Metatheria,Marsupials,Tabulata,,Tabulidae,,Oval|Circular,"
        "Unknown,")))
        << text.left(2000).toStdString();
    // Read back into the same data, every species of the file is there already.
    run = Run({QStringLiteral("import-table"), out});
    // The exported heading is read without any --map; the run fails with status 1 because the
    // species it holds is already in the data.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("already has the Latin name \"Tabulus primus\"")));
}

TEST_F(KeyTable, ImportSddListsWhatItSkips)
{
    const QString folder = FTemp.filePath(QStringLiteral("doc"));
    QDir().mkpath(folder + QStringLiteral("/pictures"));
    QByteArray xml = readFile(QStringLiteral(VELLORA_SOURCE_DIR "/tests/sdd/ForeignKey.sdd.xml"));
    writeFile(folder + QStringLiteral("/key.sdd.xml"), xml);
    // Two pictures written with JPEG bytes, one named .jpg and one .png.
    writeFile(folder + QStringLiteral("/pictures/primus-medulla.jpg"),
              jpegBytes(QSize(20, 20), Qt::gray));
    writeFile(folder + QStringLiteral("/pictures/primus-section.png"),
              jpegBytes(QSize(20, 20), Qt::gray));
    // The mapping ties the document's "Hair width" character to diameter.
    const TKeyRun run = Run({QStringLiteral("import-sdd"), folder + QStringLiteral("/key.sdd.xml"),
                             QStringLiteral("--create-taxa"), QStringLiteral("--json"),
                             QStringLiteral("--map=Hair width=diameter")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject answer = run.Json();
    EXPECT_EQ(answer.value(QStringLiteral("species")).toArray().size(), 2);
    // The answer lists the one character and the one area that were not imported.
    EXPECT_EQ(answer.value(QStringLiteral("skippedCharacters")).toArray(),
              QJsonArray({QStringLiteral("Colour of the band (c3)")}));
    EXPECT_EQ(answer.value(QStringLiteral("skippedAreas")).toArray(),
              QJsonArray({QStringLiteral("New Zealand")}));
}
