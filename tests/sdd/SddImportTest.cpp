// SDD documents read back into the reference data: the program's own export of the sample data
// gives back every species as it was, and a document of another key builder arrives as its
// characters are mapped, what maps to nothing listed and left out, or nothing at all.
#include "../tableio/TableFixture.h"
#include "SddDocument.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "refdata/TSpeciesReader.h"
#include "sdd/TSddExport.h"
#include "tableio/TSddImport.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {
// The foreign key document lives in the source tree and is only ever read; ForeignCopy copies it
// into the temporary folder, so any edited text never reaches the original.
const QString cForeign = QStringLiteral(VELLORA_SOURCE_DIR "/tests/sdd/ForeignKey.sdd.xml");

// What an SDD document holds of a species: all but its notes, the places it is met only now
// and then, and the size classes of its diameter and length.
TSpeciesRecord Documented(TSpeciesRecord record)
{
    // Import gives every species and taxon new ids, so records are compared with all their ids
    // cleared.
    record.Id = 0;
    for (TTaxon* taxon : {&record.SubClass, &record.Order, &record.Family})
        taxon->Id = 0;
    record.Notes.clear();
    record.LocationVariations = 0;
    record.Variations[dfDiameter] = 0;
    record.Variations[dfLength] = 0;
    // The document names a state once: a variation that is the usual state is the usual state.
    for (int df = dfXct; df <= dfProfile; ++df)
        record.Variations[size_t(df)] &=
            ~EncodeFeatureInt(TDiagFeature(df), record.Usual[size_t(df)].value_or(0));
    // For example, with a usual state of 2 and variations holding states 2 and 6, only the bit of
    // 6 is left, so the exported record and the one read back compare equal.
    return record;
}

// Each id is loaded and reduced to what the document holds, then sorted by Latin name, so lists
// taken before export and after import line up pair by pair whatever ids they carry.
QList<TSpeciesRecord> AllSpecies(TDefnServer& server, const QList<int>& ids)
{
    const TSpeciesReader reader(server);
    QList<TSpeciesRecord> records;
    for (int id : ids)
        records << Documented(reader.Load(id));
    std::sort(records.begin(), records.end(),
              [](const TSpeciesRecord& a, const TSpeciesRecord& b) { return a.Latin < b.Latin; });
    return records;
}

class SddImportTest : public TableFixture
{
protected:
    // The foreign document and its pictures in a folder of their own.
    QString ForeignCopy(const QByteArray& change = {}, const QByteArray& to = {})
    {
        // Each call rewrites the same folder, so a test that edits the text gets a fresh copy each
        // time.
        const QString folder = FTemp.filePath(QStringLiteral("foreign"));
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/pictures")));
        QFile source(cForeign);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray xml = source.readAll();
        // QByteArray::replace changes every occurrence of the text; with no change given, the
        // document is copied as it is.
        if (!change.isEmpty())
            xml.replace(change, to);
        const QString file = folder + QStringLiteral("/key.sdd.xml");
        WriteBytes(file, xml);
        // The medulla bytes are kept so the test can compare the imported picture byte for byte.
        FMedulla = jpegBytes(QSize(48, 32), Qt::darkYellow);
        WriteBytes(folder + QStringLiteral("/pictures/primus-medulla.jpg"), FMedulla);
        // The cross-section picture is a PNG, so the test checks the imported picture by its 40 by
        // 40 size rather than by its bytes.
        QImage section(40, 40, QImage::Format_RGB32);
        section.fill(Qt::darkCyan);
        EXPECT_TRUE(section.save(folder + QStringLiteral("/pictures/primus-section.png")));
        // The burrow picture is written as well; the foreign test expects it to be listed among
        // the skipped pictures.
        WriteBytes(folder + QStringLiteral("/pictures/primus-burrow.jpg"),
                   jpegBytes(QSize(20, 20), Qt::black));
        return file;
    }
    // ASSERT here only returns from WriteBytes, not from the test that called it.
    static void WriteBytes(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    // Each call gives a fresh importer over the fixture's definition server and settings, so no
    // mapping carries over from one case to the next.
    TSddImport Importer() const { return {FServices->FDefnServer, FServices->FIniFiler}; }

    // Empty until ForeignCopy has run.
    QByteArray FMedulla;
};
} // namespace

TEST_F(SddImportTest, TheSampleDataExportedAndReadBackIntoAnEmptyFolderIsEverySpeciesAsItWas)
{
    FServices->Refresh();
    const QString file = FTemp.filePath(QStringLiteral("out/key.sdd.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QString error;
    // The export runs while the data sets are open; the species ids are read only after
    // CloseDataSets.
    ASSERT_TRUE(TSddExport(FServices->FDefnServer).Write(file, error)) << error.toStdString();
    FServices->CloseDataSets();
    QList<int> ids;
    for (const QVariantList& row : FServices->Rows(cHierarchyDb, QStringLiteral("species")))
        ids << row.first().toInt();
    const QList<TSpeciesRecord> before = AllSpecies(FServices->FDefnServer, ids);
    // More than 100 species shows that the sample data was actually loaded.
    ASSERT_GT(before.size(), 100);
    // The species are removed first: a Latin name already in the data stops the import, as the
    // third test shows.
    RemoveAllSpecies();

    TSddImport import = Importer();
    import.Read(file);
    // The program's own export names only characters it maps, so none may be skipped.
    EXPECT_EQ(import.SkippedCharacters(), QStringList());
    const TTablePreview preview = import.Preview();
    ASSERT_TRUE(preview.Ready()) << preview.Problems.first().Reason.toStdString();
    EXPECT_EQ(import.SkippedAreas(), QStringList());
    EXPECT_EQ(import.SkippedPictures(), QStringList());
    const QList<TSpeciesRecord> after =
        AllSpecies(FServices->FDefnServer, import.Write(preview, true));
    ASSERT_EQ(after.size(), before.size());
    int pictures = 0;
    for (int i = 0; i < before.size(); ++i) {
        // The pairwise check relies on both lists being sorted the same way.
        EXPECT_EQ(after.at(i), before.at(i)) << before.at(i).Latin.toStdString();
        for (TDiagFeature page : TSpeciesRecord::PicturePages())
            pictures += int(after.at(i).PicturesOf(page).size());
    }
    // More pictures than species shows that pictures came through the round trip, not just
    // records.
    EXPECT_GT(pictures, before.size());
}

TEST_F(SddImportTest, AForeignDocumentArrivesAsItsCharactersAreMappedTheRestListed)
{
    // Either an empty result or "skip" passes; any other text is a schema error and is printed.
    ASSERT_TRUE(QStringList({QString(), QStringLiteral("skip")})
                    .contains(SddDocument::SchemaErrors(cForeign)))
        << SddDocument::SchemaErrors(cForeign).toStdString();
    TSddImport import = Importer();
    import.Read(ForeignCopy());
    // c1, c2 and c5 are mapped from the document alone; c3 and c4 stay unmapped and are listed by
    // name and id.
    EXPECT_EQ(import.Feature(QStringLiteral("c1")), dfXct);
    EXPECT_EQ(import.Feature(QStringLiteral("c2")), dfMedulla);
    EXPECT_EQ(import.Feature(QStringLiteral("c5")), dfLength);
    EXPECT_EQ(import.SkippedCharacters(), QStringList({QStringLiteral("Colour of the band (c3)"),
                                                       QStringLiteral("Hair width (c4)")}));
    // Apply takes a character name, an equals sign and a feature: mapping the band colour is
    // refused with an EVelloraError, while Hair width is accepted and leaves the skipped list.
    EXPECT_THROW(import.Apply(QStringLiteral("Colour of the band=diameter")), EVelloraError);
    import.Apply(QStringLiteral("Hair width=diameter"));
    EXPECT_EQ(import.SkippedCharacters(), QStringList({QStringLiteral("Colour of the band (c3)")}));

    const TTablePreview preview = import.Preview();
    ASSERT_TRUE(preview.Ready()) << preview.Problems.first().Reason.toStdString();
    // Only the family is new; the order and the subclass are found in the existing data.
    ASSERT_EQ(preview.NewTaxa.size(), 1);
    EXPECT_EQ(preview.NewTaxa.first().Latin, QStringLiteral("Hirsutidae"));
    EXPECT_EQ(import.SkippedAreas(), QStringList({QStringLiteral("New Zealand")}));
    // Only the burrow picture, which is on no page the key uses, is skipped.
    ASSERT_EQ(import.SkippedPictures().size(), 1);
    EXPECT_TRUE(
        import.SkippedPictures().first().startsWith(QStringLiteral("pictures/primus-burrow")));

    // The ids come back in document order, primus before secundus.
    const QList<int> ids = import.Write(preview, true);
    ASSERT_EQ(ids.size(), 2);
    const TSpeciesReader reader(FServices->FDefnServer);
    const TSpeciesRecord primus = reader.Load(ids.at(0));
    const TSpeciesRecord secundus = reader.Load(ids.at(1));
    EXPECT_EQ(primus.Latin, QStringLiteral("Hirsutus primus"));
    EXPECT_EQ(primus.Common, QStringLiteral("Greater hairy possum"));
    EXPECT_EQ(secundus.Common, QStringLiteral("Lesser hairy possum"));
    // Both species share one family record, so the new family is written only once.
    EXPECT_EQ(primus.Family, secundus.Family);
    EXPECT_EQ(primus.Family.Common, QStringLiteral("Hairy possums"));
    EXPECT_EQ(primus.Order.Latin, QStringLiteral("Diprotodontia"));
    EXPECT_EQ(primus.SubClass.Latin, QStringLiteral("Metatheria"));
    // Oval with kidney-shaped as a variation; lattice; the largest width; the largest of the
    // length's measures, rounded; every feature the document does not describe unknown.
    EXPECT_EQ(primus.Usual[dfXct], 2);
    EXPECT_EQ(primus.Variations[dfXct], EncodeFeatureInt(dfXct, 6));
    EXPECT_EQ(primus.Usual[dfMedulla], 8);
    EXPECT_EQ(primus.Usual[dfDiameter], 85);
    EXPECT_EQ(primus.Usual[dfLength], 22);
    EXPECT_EQ(primus.Usual[dfProfile], 0);
    EXPECT_EQ(secundus.Usual[dfMedulla], 2);
    EXPECT_EQ(secundus.Variations[dfMedulla], EncodeFeatureInt(dfMedulla, 8));
    EXPECT_EQ(secundus.Usual[dfLength], 0);
    // Two places in the distribution give two location bits combined with OR.
    EXPECT_EQ(primus.Location,
              EncodeFeatureInt(dfLocation, lsVic) | EncodeFeatureInt(dfLocation, lsSECoast));
    EXPECT_EQ(secundus.Location, EncodeFeatureInt(dfLocation, lsTAS));
    ASSERT_EQ(primus.PicturesOf(dfMedulla).size(), 1);
    EXPECT_EQ(primus.PicturesOf(dfMedulla).first().Jpeg, FMedulla);
    EXPECT_EQ(primus.PicturesOf(dfMedulla).first().Caption,
              QStringLiteral("Medulla of a guard hair, lattice"));
    ASSERT_EQ(primus.PicturesOf(dfXct).size(), 1);
    EXPECT_EQ(QImage::fromData(primus.PicturesOf(dfXct).first().Jpeg).size(), QSize(40, 40));
    EXPECT_FALSE(primus.Map.isEmpty());
}

TEST_F(SddImportTest, AForeignDocumentWithAStateOrPictureTheKeyCannotTakeImportsNothing)
{
    // The data contents are taken once, so the final check shows that no failing case wrote
    // anything.
    const QByteArray before = FServices->Contents();
    const struct
    {
        const char* name;
        QByteArray change;
        QByteArray to;
        const char* reason;
    } cases[] = {
        {"unknown state", "kidney-shaped", "star-shaped", "\"star-shaped\" is not a cross-section"},
        {"missing picture", "primus-medulla.jpg", "lost.jpg", "\"pictures/lost.jpg\" is not there"},
        {"species of the data", "Hirsutus secundus", "Vombatus ursinus", "already has the Latin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSddImport import = Importer();
        import.Read(ForeignCopy(c.change, c.to));
        const TTablePreview preview = import.Preview();
        ASSERT_FALSE(preview.Ready());
        QStringList reasons;
        for (const TTablePreview::TProblem& problem : preview.Problems)
            reasons << problem.Reason;
        // The reasons are joined so the expected text may appear in any one of the problems.
        EXPECT_TRUE(reasons.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.reason)))
            << reasons.join(QLatin1Char('\n')).toStdString();
        // Writing a preview that is not ready throws instead of writing part of the document.
        EXPECT_THROW(import.Write(preview, true), EVelloraError);
    }
    EXPECT_EQ(FServices->Contents(), before);
}

TEST_F(SddImportTest, ADocumentThatIsNotSddOrNotWellFormedIsRefusedWithItsLine)
{
    const QString folder = FTemp.filePath(QStringLiteral("bad"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char* name;
        QByteArray xml;
        const char* reason;
    } cases[] = {
        {"not sdd", "<html><body/></html>", "not an SDD document"},
        {"cut short", "<Datasets xmlns=\"http://rs.tdwg.org/UBIF/2006/\">\n<Dataset>\n<TaxonNames>",
         "line 3"},
        {"no descriptions",
         "<Datasets xmlns=\"http://rs.tdwg.org/UBIF/2006/\"><Dataset/></Datasets>",
         "describes no taxa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file =
            folder + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".xml");
        WriteBytes(file, c.xml);
        // Read must throw; returning normally is itself a failure.
        try {
            Importer().Read(file);
            ADD_FAILURE() << "read";
        } catch (const EVelloraError& e) {
            // The message must contain the expected reason; the full text is printed if it does
            // not.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
}
