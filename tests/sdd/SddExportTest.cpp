#include "../core/ReadOnlyDir.h"
#include "../data/SampleServices.h"
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "SddDocument.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "TestMain.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TTable.h"
#include "sdd/TSddExport.h"
#include "settings/TIniFiler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

// The sample data set exported as an SDD document and read back: the document is checked
// against the data as the program's own services read it.
namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");
const QString cSchemaDir = QStringLiteral(VELLORA_SDD_SCHEMA_DIR);
const TDiagFeature cStateFeatures[] = {dfXct,      dfMedulla, dfScPattern, dfScDistance,
                                       dfScMargin, dfHairTip, dfProfile};

// A copy of the sample data's reference tables that a test may change.
QString CopyOfSampleData()
{
    const QString copy = testHome() + QStringLiteral("/Data");
    QDir(copy).removeRecursively();
    for (const char* db : {"Hierarchy", "HairDefn", "HairData", "Learn"}) {
        const QString to = copy + QLatin1Char('/') + QLatin1String(db);
        QDir().mkpath(to);
        const QDir from(cDataDir + QLatin1Char('/') + QLatin1String(db));
        for (const QFileInfo& file : from.entryInfoList(QDir::Files))
            EXPECT_TRUE(QFile::copy(file.filePath(), to + QLatin1Char('/') + file.fileName()));
    }
    return copy;
}

// A file of the user's, there for the object's lifetime.
struct StrayFile
{
    explicit StrayFile(const QString& path) : FPath(path) { writeFile(path, "mine"); }
    ~StrayFile() { QFile::remove(FPath); }
    QString FPath;
};

// The pictures of the export in its folder of pictures, by their paths inside it.
QStringList PicturesIn(const QString& media)
{
    QStringList found;
    QDirIterator it(media, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(media).relativeFilePath(it.next());
    return found;
}

// A digest of every picture in the folder by its name and contents, whichever set of the
// folder holds it: exports of the same data differ only in the names of their sets.
QByteArray PicturesDigest(const QString& media)
{
    QStringList pictures = PicturesIn(media);
    for (QString& picture : pictures)
        picture = picture.section(QLatin1Char('/'), -1) + QLatin1Char('\n') +
                  QString::fromLatin1(
                      QCryptographicHash::hash(readFile(media + QLatin1Char('/') + picture),
                                               QCryptographicHash::Sha1)
                          .toHex());
    pictures.sort();
    return pictures.join(QLatin1Char('\n')).toUtf8();
}

QString characterId(TDiagFeature df)
{
    return QStringLiteral("c-") + TDefn::Words().FeatureToName(df);
}

class SddExportTest : public ::testing::Test
{
protected:
    void SetUp() override { StartOn({}); }

    // Starts the services on dataDir, the built sample data when empty.
    void StartOn(const QString& dataDir)
    {
        ASSERT_TRUE(FSample.Start(mdSearch, dataDir));
        FFile = testHome() + QStringLiteral("/export/key.sdd.xml");
        QDir(QFileInfo(FFile).path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(FFile).path()));
    }

    // Exports into FFile and reads it back.
    void Export()
    {
        TSddExport exporter(FSample.FDefnServer);
        QString message;
        ASSERT_TRUE(exporter.Write(FFile, message)) << message.toStdString();
        EXPECT_TRUE(message.isEmpty());
        FDocument = SddDocument();
        ASSERT_TRUE(FDocument.Parse(readFile(FFile))) << FDocument.Error.toStdString();
    }

    const TSpeciesList& Species() const
    {
        return *FSample.FDefnServer.GetServer()->SpeciesLists()->FSelectList;
    }

    // The states of a feature's definition table, by state number, as the Search pages read
    // them.
    QMap<int, QString> DefinedStates(TDiagFeature df)
    {
        QMap<int, QString> labels;
        FSample.FSearch.OpenDefnTable(df);
        for (FSample.FSearch.TableFirst(); !FSample.FSearch.TableEof();
             FSample.FSearch.TableNext()) {
            const TTable& table = *FSample.FSearch.Table();
            labels.insert(table.FieldByName(QStringLiteral("feature")).AsInteger(),
                          table.FieldByName(QStringLiteral("label")).AsString());
        }
        FSample.FSearch.TableClose();
        return labels;
    }

    // The names of a recorded distribution on one map, as the program words it.
    QSet<QString> PlaceNames(int32_t part, bool stateMap)
    {
        FSample.FIniFiler.FLocStateMap = stateMap;
        const QStringList names =
            FSample.FDefnServer.GetDefn()->LocationSetToString(part).split(QStringLiteral(" + "));
        QSet<QString> set(names.begin(), names.end());
        set.remove(QStringLiteral("Unknown"));
        return set;
    }

    TSampleServices FSample;
    QString FFile;
    SddDocument FDocument;
};

TEST_F(SddExportTest, EverySpeciesTaxonAndFeatureIsInTheDocument)
{
    Export();
    std::cout << "sample export: " << QFileInfo(FFile).size() << " bytes, "
              << FDocument.Count.value("CodedDescription") << " descriptions, "
              << FDocument.Sources.size() << " pictures\n";

    const QList<int> all = FSample.AllSpecies();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(FDocument.Descriptions.size(), all.size());
    for (int id : all) {
        SCOPED_TRACE(id);
        const TSpeciesItem* item = Species().Find(id);
        ASSERT_NE(item, nullptr);
        const SddDocument::Description d =
            FDocument.Descriptions.value(QStringLiteral("d%1").arg(id));
        EXPECT_EQ(d.Label, item->FLatin);
        EXPECT_EQ(FDocument.Labels.value(d.Taxon), item->FLatin);
        for (TDiagFeature df : {dfDiameter, dfLength})
            EXPECT_EQ(d.Maxima.value(characterId(df)).toInt(), item->Measurement(df));
    }

    // Each picture feature with every state the definition table names, under that name.
    EXPECT_EQ(FDocument.Count.value("CategoricalCharacter"), int(std::size(cStateFeatures)));
    EXPECT_EQ(FDocument.Count.value("QuantitativeCharacter"), 2);
    for (TDiagFeature df : cStateFeatures) {
        SCOPED_TRACE(int(df));
        const QStringList states = FDocument.CharacterStates.value(characterId(df));
        const QMap<int, QString> defined = DefinedStates(df);
        EXPECT_EQ(states.size(), LastFeatureState(df));
        EXPECT_EQ(FDocument.Labels.value(characterId(df)), TDefn::Words().FeatureToLong(df));
        for (int state = 1; state < defined.size(); ++state)
            EXPECT_EQ(FDocument.Labels.value(states.value(state - 1)), defined.value(state));
    }

    // Every reference leads to an object of the document.
    for (const auto& [element, ref] : FDocument.Refs)
        EXPECT_TRUE(FDocument.Ids.contains(ref))
            << element.toStdString() << " " << ref.toStdString();
}

// Each species sits in the hierarchy under its family, order and sub-class, by their names in
// the hierarchy tables.
TEST_F(SddExportTest, TheHierarchyLeadsFromEachSpeciesToItsSubClass)
{
    Export();
    QHash<QString, QString> nodeOfTaxon;
    for (const auto& [node, link] : FDocument.Nodes.asKeyValueRange())
        nodeOfTaxon.insert(link.second, node);
    TQuery query(FSample.FDefnServer.GetServer()->Session());
    query.SetDatabaseName(cHierarchyDb);
    const auto latinName = [&](TLevelType level, int id) {
        query.Close();
        query.SetSQL(QStringLiteral("SELECT Latin FROM \"%1\" WHERE id = :id")
                         .arg(TDefn::Words().LevelToName(level)));
        query.SetParam(QStringLiteral("id"), id);
        query.Open();
        return query.FieldByName(QStringLiteral("Latin")).AsString();
    };
    for (int i = 0; i < Species().Count(); ++i) {
        const TSpeciesItem& item = *Species().Item(i);
        SCOPED_TRACE(item.FId);
        const QString taxon =
            FDocument.Descriptions.value(QStringLiteral("d%1").arg(item.FId)).Taxon;
        QString node = nodeOfTaxon.value(taxon);
        ASSERT_FALSE(node.isEmpty());
        const std::pair<TLevelType, int> above[] = {
            {ltFamily, item.FFamily}, {ltOrder, item.FOrder}, {ltSubClass, item.FSubClass}};
        for (const auto& [level, id] : above) {
            node = FDocument.Nodes.value(node).first;
            EXPECT_EQ(FDocument.Labels.value(FDocument.Nodes.value(node).second),
                      latinName(level, id));
        }
        EXPECT_TRUE(FDocument.Nodes.value(node).first.isEmpty()) << "the sub-class is a root";
    }
}

// The usual state and the variations of every species and feature, the variations marked as
// such, agree with what the matching accepts.
TEST_F(SddExportTest, DescriptionsCarryTheUsualStateAndTheVariations)
{
    Export();
    int withVariations = 0;
    for (int i = 0; i < Species().Count(); ++i) {
        const TSpeciesItem& item = *Species().Item(i);
        const SddDocument::Description d =
            FDocument.Descriptions.value(QStringLiteral("d%1").arg(item.FId));
        for (TDiagFeature df : cStateFeatures) {
            SCOPED_TRACE(
                QStringLiteral("species %1 feature %2").arg(item.FId).arg(int(df)).toStdString());
            const TByteSet usual = DecodeFeatureSet(df, item.AcceptedStates(df, false));
            const TByteSet all = DecodeFeatureSet(df, item.AcceptedStates(df, true));
            const QList<SddDocument::State> states = d.States.value(characterId(df));
            EXPECT_EQ(states.size(), all.count());
            for (const SddDocument::State& s : states) {
                const int state = s.Ref.section(QLatin1Char('-'), -1).toInt();
                EXPECT_TRUE(all.contains(state)) << s.Ref.toStdString();
                EXPECT_EQ(s.Variation, !usual.contains(state)) << s.Ref.toStdString();
            }
            // The usual state leads, so a reader that takes one state takes that one.
            if (!usual.isEmpty() && !states.isEmpty()) {
                EXPECT_FALSE(states.first().Variation);
            }
            withVariations += all.count() > usual.count() && usual.count() == 1;
        }
    }
    // The sample data records variations, so both kinds of state were looked at.
    EXPECT_GT(withVariations, 10);
}

TEST_F(SddExportTest, DistributionsNameTheMapPlaces)
{
    Export();
    for (int i = 0; i < Species().Count(); ++i) {
        const TSpeciesItem& item = *Species().Item(i);
        SCOPED_TRACE(item.FId);
        const SddDocument::Description d =
            FDocument.Descriptions.value(QStringLiteral("d%1").arg(item.FId));
        QSet<QString> names;
        for (const QString& area : d.Areas) {
            EXPECT_EQ(FDocument.Ids.value(area), QStringLiteral("GeographicArea"));
            names << FDocument.Labels.value(area);
        }
        EXPECT_EQ(names, PlaceNames(item.FLocState, true) + PlaceNames(item.FLocRegion, false));
    }
}

// Every picture of the species' image tables and of the states' definition tables is written
// as a file of the folder beside the document, byte for byte, and referenced once by a relative
// address that leads to it from the document, whatever characters the document's name holds: a
// species' pictures from its own description, a state's from that state.
TEST_F(SddExportTest, PicturesAreWrittenBesideTheDocumentAndReferencedFromTheirOwner)
{
    // The digests of the pictures each owner should show, by the owner's id.
    QMap<QString, QStringList> expected;
    const auto digest = [](const QByteArray& bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    };
    TSession& session = FSample.FDefnServer.GetServer()->Session();
    for (TDiagFeature df : {dfXct, dfMedulla, dfCuticle, dfProfile, dfLocation}) {
        TTable table(session, cHairDataDb,
                     TDefn::Words().FeatureToName(df) + QStringLiteral("Image"));
        table.Open();
        for (table.First(); !table.Eof(); table.Next()) {
            int speciesId = 0;
            TLevelType level;
            TIniFiler::UnPackLevelId(table.FieldByName(QStringLiteral("id")).AsInteger(), level,
                                     speciesId);
            for (int f = 0; f < table.FieldCount(); ++f) {
                const TField& field = table.Fields(f);
                if (field.FieldName().startsWith(QStringLiteral("Image")) && !field.IsNull())
                    expected[QStringLiteral("d%1").arg(speciesId)] << digest(field.AsBytes());
            }
        }
    }
    for (TDiagFeature df : cStateFeatures) {
        TTable table(session, cHairDefnDb, TDefn::Words().FeatureToName(df));
        table.Open();
        for (table.First(); !table.Eof(); table.Next()) {
            const int state = table.FieldByName(QStringLiteral("feature")).AsInteger();
            for (const char* kind : {"drawing", "photo"}) {
                const TField& field = table.FieldByName(QLatin1String(kind));
                if (state > 0 && !field.IsNull())
                    expected[characterId(df) + QStringLiteral("/%1").arg(state)]
                        << digest(field.AsBytes());
            }
        }
    }
    int pictures = 0;
    for (QStringList& owned : expected) {
        owned.sort();
        pictures += int(owned.size());
    }
    ASSERT_GT(pictures, 100);

    for (const QString& name :
         {QStringLiteral("key.sdd.xml"), QStringLiteral("Key #2: 50% ä?.xml")}) {
        SCOPED_TRACE(name.toStdString());
        FFile = QFileInfo(FFile).path() + QLatin1Char('/') + name;
        Export();
        const QString media = FFile.chopped(4) + QStringLiteral(".media");
        EXPECT_EQ(PicturesIn(media).size(), pictures);
        EXPECT_EQ(FDocument.MediaReferences, pictures) << "each picture is shown once";
        // The owner of a state's picture is named by its character and state number.
        QHash<QString, QString> stateOwner;
        for (const auto& [character, states] : FDocument.CharacterStates.asKeyValueRange())
            for (int i = 0; i < states.size(); ++i)
                stateOwner.insert(states[i], character + QStringLiteral("/%1").arg(i + 1));
        QMap<QString, QStringList> found;
        for (const auto& [id, source] : FDocument.Sources.asKeyValueRange()) {
            SCOPED_TRACE(id.toStdString());
            const QUrl href(source, QUrl::StrictMode);
            ASSERT_TRUE(href.isValid() && href.isRelative()) << source.toStdString();
            const QString file = QUrl::fromLocalFile(FFile).resolved(href).toLocalFile();
            EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).absolutePath(),
                      QFileInfo(media).absoluteFilePath());
            const QByteArray bytes = readFile(file);
            EXPECT_FALSE(QImage::fromData(bytes, "JPEG").isNull()) << file.toStdString();
            const QString owner = FDocument.MediaOwner.value(id);
            found[stateOwner.value(owner, owner)] << digest(bytes);
        }
        for (QStringList& owned : found)
            owned.sort();
        EXPECT_EQ(found, expected);
    }
}

// The exported document, and the document alone as it is written to the standard output
// without its pictures.
TEST_F(SddExportTest, TheDocumentValidatesAgainstTheSddSchema)
{
    Export();
    const QString alone = QFileInfo(FFile).path() + QStringLiteral("/alone.xml");
    const QByteArray document = TSddExport(FSample.FDefnServer).Document();
    writeFile(alone, document);
    SddDocument parsed;
    ASSERT_TRUE(parsed.Parse(document)) << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Count.value("MediaObject"), 0);
    EXPECT_EQ(parsed.Descriptions.size(), FDocument.Descriptions.size());
    for (const QString& file : {FFile, alone}) {
        const QString errors = SddDocument::SchemaErrors(file);
        if (errors == QLatin1String("skip"))
            GTEST_SKIP() << "no SDD schema in " << cSchemaDir.toStdString()
                         << " or no xmllint: validation skipped";
        EXPECT_TRUE(errors.isEmpty()) << file.toStdString() << "\n" << errors.toStdString();
    }
}

// Reference data with a gap still exports: a species whose family record is missing keeps its
// place in the hierarchy under the name the tree gives such a family.
class SddExportOfChangedDataTest : public SddExportTest
{
protected:
    void SetUp() override { StartOn(CopyOfSampleData()); }
};

TEST_F(SddExportOfChangedDataTest, AMissingFamilyRecordIsNamedAsTheTreeNamesIt)
{
    const int family = Species().Item(0)->FFamily;
    TQuery query(FSample.FDefnServer.GetServer()->Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetSQL(QStringLiteral("DELETE FROM Family WHERE id = :id"));
    query.SetParam(QStringLiteral("id"), family);
    query.ExecSQL();

    Export();
    EXPECT_EQ(FDocument.Labels.value(QStringLiteral("family%1").arg(family)),
              QStringLiteral("Unknown id%1").arg(family));
    EXPECT_EQ(FDocument.Descriptions.size(), Species().Count());
    const QString errors = SddDocument::SchemaErrors(FFile);
    EXPECT_TRUE(errors.isEmpty() || errors == QLatin1String("skip")) << errors.toStdString();
}

// A damaged picture table stops the export with the store's message; nothing is written.
TEST_F(SddExportOfChangedDataTest, ADamagedTableGivesAMessageAndNoFile)
{
    writeFile(FSample.FIniFiler.FDataDir + QStringLiteral("/HairData/CuticleImage.dat"),
              QByteArray(4096, 'x'));
    QString message;
    EXPECT_FALSE(TSddExport(FSample.FDefnServer).Write(FFile, message));
    EXPECT_TRUE(message.contains(QStringLiteral("CuticleImage"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FFile));
    EXPECT_EQ(QDir(QFileInfo(FFile).path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// An export that cannot complete answers false with a message naming the file, and leaves the
// folder as it was: the old document and its pictures intact, nothing half-written beside them.
// Once the way is clear, the next export replaces both.
TEST_F(SddExportTest, AFailedSaveKeepsTheOldExportAndSaysWhy)
{
    Export();
    const QString dir = QFileInfo(FFile).path();
    const QString media = dir + QStringLiteral("/key.sdd.media");
    const QStringList both{"key.sdd.media", "key.sdd.xml"};
    const QByteArray old = readFile(FFile);
    const QByteArray oldMedia = TreeDigest(media);
    qint64 largestPicture = 0;
    for (const QString& picture : PicturesIn(media))
        largestPicture = std::max(largestPicture, QFileInfo(media + '/' + picture).size());
    ASSERT_GT(old.size(), largestPicture + 1) << "the document is written after the pictures";

    const struct
    {
        const char* what;
        const char* reason;
        // Holds the failure for its lifetime; none when it cannot be made here.
        std::function<std::shared_ptr<void>()> fail;
    } cases[] = {
        {"read-only folder", "",
         [&] {
             auto readOnly = std::make_shared<ReadOnlyDir>(dir);
             return readOnly->isReadOnly() ? std::shared_ptr<void>(readOnly) : nullptr;
         }},
        {"disk full at the first picture", "File too large",
         [] { return std::make_shared<FileSizeLimit>(64); }},
        {"disk full at the document, the pictures already in place", "File too large",
         [&] { return std::make_shared<FileSizeLimit>(largestPicture + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        {
            const std::shared_ptr<void> failure = c.fail();
            if (!failure) {
                std::cout << c.what << " cannot be made here: case skipped\n";
                continue;
            }
            EXPECT_FALSE(TSddExport(FSample.FDefnServer).Write(FFile, message));
        }
        EXPECT_TRUE(message.contains(FFile)) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
        EXPECT_EQ(readFile(FFile), old);
        EXPECT_EQ(TreeDigest(media), oldMedia);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  both);
    }

    // A folder that does not exist is not made.
    const QString missing = testHome() + QStringLiteral("/missing/key.sdd.xml");
    QString message;
    EXPECT_FALSE(TSddExport(FSample.FDefnServer).Write(missing, message));
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).path()));

    // A file where the picture folder would go is not replaced.
    const QString blocked = dir + QStringLiteral("/blocked.xml");
    writeFile(dir + QStringLiteral("/blocked.media"), "mine");
    EXPECT_FALSE(TSddExport(FSample.FDefnServer).Write(blocked, message));
    EXPECT_TRUE(message.contains(QStringLiteral("in the way"))) << message.toStdString();
    EXPECT_EQ(readFile(dir + QStringLiteral("/blocked.media")), "mine");
    EXPECT_FALSE(QFileInfo::exists(blocked));
    QFile::remove(dir + QStringLiteral("/blocked.media"));

    // The old export replaced whole, with no folder left beside it; a file of the user's in the
    // folder of pictures stays as it was.
    const StrayFile notes(media + QStringLiteral("/notes.txt"));
    Export();
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), both);
    EXPECT_EQ(PicturesIn(media).size(), FDocument.Sources.size());
    EXPECT_EQ(readFile(notes.FPath), "mine");
}

// A kill at any moment of an export leaves the old export or the new one; the next export into
// the same place clears away what the killed one left beside it and writes the whole export.
TEST_F(SddExportTest, AKilledExportLeavesNothingBehindTheNextOne)
{
    const QString dir = QFileInfo(FFile).path();
    const QString media = dir + QStringLiteral("/key.sdd.media");
    const QStringList both{"key.sdd.media", "key.sdd.xml"};
    const auto write = [&] {
        QString message;
        if (!TSddExport(FSample.FDefnServer).Write(FFile, message))
            throw std::runtime_error(message.toStdString());
    };
    const qint64 wholeUs = TimeWholeRunInChild([] {}, write);
    ASSERT_GE(wholeUs, 0);
    // One export differs from the next only in the date it was made.
    const auto undated = [&] {
        static const QRegularExpression date(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT[0-9:]{8}"));
        static const QRegularExpression set(QStringLiteral("pictures-[a-z0-9]{16}"));
        return QString::fromUtf8(readFile(FFile)).replace(date, QString()).replace(set, QString());
    };
    const QString document = undated();
    const QByteArray pictures = PicturesDigest(media);
    KillAtRandomMoments(
        6, 5, wholeUs, [] {}, write,
        [&](qint64 delay) {
            EXPECT_EQ(RunInChild(write), 0);
            EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      both)
                << "killed after " << delay << " of " << wholeUs << " microseconds";
            EXPECT_TRUE(undated() == document);
            EXPECT_EQ(PicturesDigest(media), pictures);
        },
        0.5);
}
} // namespace
