// The web site written from a copy of the sample data: what it holds, the numbers the page
// matches on against the program's own species, the maps against the program's places, and
// the old site kept whole when a write fails, is cancelled, is refused or is killed.

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "RefDataFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "core/TStateFeature.h"
#include "data/TGroupFiles.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "maps/TMapPlaces.h"
#include "platform/TQuery.h"
#include "refdata/TSpeciesWriter.h"
#include "refdata/TTaskProgress.h"
#include "webkey/TWebKeyData.h"
#include "webkey/TWebKeyMap.h"
#include "webkey/TWebSite.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <fcntl.h>

namespace {

// The JSON a data script hands to the page.
QJsonObject DataOf(const QString& file)
{
    // Each data file is a script that passes one JSON object to a call, as in f({...}), and the
    // object is the text between the first '(' and the last ')'.
    const QByteArray text = readFile(file);
    // This check is non-fatal, and an empty text parses to an empty object, so the caller's own
    // checks then report what is absent.
    EXPECT_FALSE(text.isEmpty()) << file.toStdString();
    const qsizetype from = text.indexOf('(') + 1;
    return QJsonDocument::fromJson(text.mid(from, text.lastIndexOf(')') - from)).object();
}

// Publishes the fixture's reference data into out/site under the temporary folder. It keeps a
// search server of its own, which a test reinitialises after changing the data.
class WebSiteTest : public RefDataFixture
{
protected:
    void SetUp() override
    {
        // The search is initialised only after the base set-up, because it takes the services'
        // main form, settings and definition server.
        RefDataFixture::SetUp();
        FSearch.initialise(&FServices->FMainForm, &FServices->FIniFiler, &FServices->FDefnServer);
        FSite = FTemp.filePath(QStringLiteral("out/site"));
    }
    void TearDown() override
    {
        // The search closes its data sets before the base tear-down, the reverse of the set-up
        // order.
        FSearch.CloseDataSets();
        RefDataFixture::TearDown();
    }

    // Writes the site for the group named Default into FSite, or into folder when one is given,
    // and records how many species the writer reports. A refusal or a failed write is not caught
    // here, so it reaches the test as an exception.
    bool Publish(TTaskProgress& progress, const QString& folder = {})
    {
        TWebKeyData data(FServices->FMainForm, FServices->FIniFiler, FServices->FDefnServer,
                         FSearch);
        TWebSite site(data);
        const bool written =
            site.Write(folder.isEmpty() ? FSite : folder, QStringLiteral("Default"), progress);
        FSpeciesWritten = site.Species();
        return written;
    }
    bool Publish()
    {
        TTaskProgress progress;
        return Publish(progress);
    }
    // What lies beside the site besides the site itself: nothing, ever.
    QStringList Strays() const
    {
        // Hidden entries are listed too, so a hidden working or backup folder left beside the site
        // would show up. Only the site's own name is removed.
        QStringList names = QDir(QFileInfo(FSite).absolutePath())
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("site"));
        return names;
    }
    const TSpeciesList& Species() const
    {
        // These are the species in the program's order, and the column test indexes this list and
        // the published arrays side by side.
        return *FServices->FDefnServer.GetServer()->SpeciesLists()->FSelectList;
    }
    // Saves, through the program's own writer, a species whose Latin name, common name and RTF
    // notes hold markup and script, and returns its id.
    int AddHostileSpecies()
    {
        TSpeciesRecord record = NewRecord();
        record.Latin = QStringLiteral("<svg/onload=alert(1)> <img/src/onerror=alert(2)>");
        record.Common = QStringLiteral("\"&amp;<script>alert(3)</script> \u202Eשלום");
        record.Notes = QByteArrayLiteral("{\\rtf1\\ansi <img src=x onerror=alert(4)> & "
                                         "<script>alert(5)</script> {\\b <b>firm</b>} and "
                                         "{\\i <i>slanted</i>}\\par}");
        // Both the search and the services close their data sets before the save. They are
        // refreshed and reinitialised afterwards so that a later publish reads the new record.
        FSearch.CloseDataSets();
        FServices->CloseDataSets();
        const int id = TSpeciesWriter(FServices->FDefnServer, FServices->FIniFiler).Save(record);
        FServices->Refresh();
        FSearch.initialise(&FServices->FMainForm, &FServices->FIniFiler, &FServices->FDefnServer);
        return id;
    }

    TSearchDefnServer FSearch;
    QString FSite;
    int FSpeciesWritten = 0;
};

TEST_F(WebSiteTest, HoldsThePageTheDataAPagePerSpeciesAndTheDrawingsOfTheStates)
{
    ASSERT_TRUE(Publish());
    const QDir site(FSite);
    // The page, its script, style and icon, both data scripts and the hidden marker file must all
    // exist.
    for (const char* name : {"index.html", "vellora-key.js", "vellora-key.css", "vellora-key.svg",
                             "data/key.js", "data/dichotomous.js", ".vellora-web-key"})
        EXPECT_TRUE(QFileInfo::exists(site.filePath(QLatin1String(name)))) << name;
    EXPECT_EQ(FSpeciesWritten, Species().Count());
    // Only one script may sit at the top level, because every data script lives under data.
    EXPECT_EQ(site.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::NoSort).size(), 1);
    // The site must hold exactly one page script for each species in the select list.
    EXPECT_EQ(QDir(site.filePath(QStringLiteral("data/species"))).entryList(QDir::Files).size(),
              Species().Count());

    // Every state's drawing the page names is a file of the site, in a form a browser shows.
    const QJsonObject key = DataOf(site.filePath(QStringLiteral("data/key.js")));
    // Counting the drawings makes a key with none fail below, rather than pass with nothing
    // checked.
    int drawings = 0;
    for (const QJsonValue feature :
         key[QStringLiteral("features")][QStringLiteral("list")].toArray())
        for (const QJsonValue state : feature[QStringLiteral("states")].toArray()) {
            const QString picture = state[QStringLiteral("picture")].toString();
            if (picture.isEmpty())
                continue;
            ++drawings;
            // QImage loads the file itself, so a null image means the path is missing or the file
            // is in no format Qt reads.
            EXPECT_FALSE(QImage(site.filePath(picture)).isNull()) << picture.toStdString();
        }
    EXPECT_GT(drawings, 0);

    // So is every reference photograph a species page shows, each with its words.
    int photographs = 0;
    for (const QString& name :
         QDir(site.filePath(QStringLiteral("data/species"))).entryList(QDir::Files)) {
        const QJsonObject page = DataOf(site.filePath(QStringLiteral("data/species/") + name));
        for (const QJsonValue picture : page[QStringLiteral("pictures")].toArray()) {
            ++photographs;
            EXPECT_FALSE(picture[QStringLiteral("caption")].toString().isEmpty());
            EXPECT_FALSE(QImage(site.filePath(picture[QStringLiteral("file")].toString())).isNull())
                << name.toStdString();
        }
    }
    // More photographs than species means that some species show more than one.
    EXPECT_GT(photographs, Species().Count());

    // The page states its policy and asks for nothing from elsewhere.
    QFile index(site.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Content-Security-Policy")));
    EXPECT_TRUE(html.contains(QStringLiteral("default-src 'none'")));
    // No absolute web address may appear anywhere in the page.
    EXPECT_FALSE(html.contains(QStringLiteral("http:")) || html.contains(QStringLiteral("https:")));
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"en\">")));
}

// The page matches on these columns: each must hold, species by species in the program's
// order, what the program's items hold.
TEST_F(WebSiteTest, TheSpeciesColumnsAreTheProgramsItemsInItsOrder)
{
    ASSERT_TRUE(Publish());
    const QJsonObject species =
        DataOf(QDir(FSite).filePath(QStringLiteral("data/key.js")))[QStringLiteral("species")]
            .toObject();
    // Each published array is paired with the TSpeciesItem field it must equal, through a pointer
    // to member, so one loop checks every column.
    struct Column
    {
        QJsonArray values;
        int32_t TSpeciesItem::*field;
        const char* name;
    };
    std::vector<Column> columns{
        {species[QStringLiteral("id")].toArray(), &TSpeciesItem::FId, "id"},
        {species[QStringLiteral("diameter")].toArray(), &TSpeciesItem::FDiameter, "diameter"},
        {species[QStringLiteral("length")].toArray(), &TSpeciesItem::FLength, "length"},
        {species[QStringLiteral("locState")].toArray(), &TSpeciesItem::FLocState, "locState"},
        {species[QStringLiteral("locRegion")].toArray(), &TSpeciesItem::FLocRegion, "locRegion"},
    };
    // Each state feature adds two columns, read from the states and variations objects under the
    // feature's df number written as a string key.
    for (const TStateFeature& f : cStateFeatures) {
        const QString df = QString::number(f.df);
        columns.push_back({species[QStringLiteral("states")][df].toArray(), f.primary, "state"});
        columns.push_back(
            {species[QStringLiteral("variations")][df].toArray(), f.variations, "variations"});
    }
    const TSpeciesList& list = Species();
    for (const Column& column : columns) {
        // Sizes are asserted first, so a column that drops or adds a species stops the test before
        // any element is compared.
        ASSERT_EQ(column.values.size(), list.Count()) << column.name;
        for (int i = 0; i < list.Count(); ++i)
            ASSERT_EQ(column.values[i].toInt(), list.Item(i)->*column.field)
                << column.name << " of species " << list.Item(i)->FId;
    }
    // Names are strings, so they are compared apart from the integer columns.
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(species[QStringLiteral("latin")][i].toString(), list.Item(i)->FLatin);
        EXPECT_EQ(species[QStringLiteral("common")][i].toString(), list.Item(i)->FCommon);
    }
}

// Each map has every place of the program's map once, by its location member, and nothing else.
TEST(WebKeyMapTest, EachMapHoldsEveryPlaceOfTheProgramsMapOnce)
{
    // The state map and the other map are both checked in the same way.
    for (const bool stateMap : {true, false}) {
        const QJsonObject outline = TWebKeyMap::Outline(stateMap);
        QList<int> codes;
        for (const QJsonValue place : outline[QStringLiteral("places")].toArray()) {
            codes << place[QStringLiteral("code")].toInt();
            // Each place's outline is a path that must begin with a move command.
            EXPECT_TRUE(place[QStringLiteral("path")].toString().startsWith(QLatin1Char('M')));
        }
        QList<int> wanted;
        // The program's places on this map, leaving out lsAust, give the codes that the outline
        // must hold.
        for (const TMapPlace& place : TMapPlaces::All())
            if (place.onStateMap == stateMap && place.location != lsAust)
                wanted << int(place.location);
        // Sorting both lists compares them as multisets, so a place drawn twice or left out breaks
        // the equality.
        std::sort(codes.begin(), codes.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(codes, wanted) << "state map " << stateMap;
        EXPECT_GT(outline[QStringLiteral("height")].toInt(), 0);
        EXPECT_FALSE(outline[QStringLiteral("land")].toString().isEmpty());
    }
}

TEST_F(WebSiteTest, ASecondPublishReplacesTheSiteWholeAndLeavesNothingBeside)
{
    ASSERT_TRUE(Publish());
    // A page for an id that no species has is planted in the first site, and it must vanish when
    // the second publish replaces the site.
    const QString planted = QDir(FSite).filePath(QStringLiteral("data/species/99999.js"));
    {
        QFile stale(planted);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    // The added species makes the second site differ, so a publish that kept the first site would
    // fail the check for the new page.
    const int id = AddHostileSpecies();
    ASSERT_TRUE(Publish());
    EXPECT_FALSE(QFileInfo::exists(planted));
    EXPECT_TRUE(
        QFileInfo::exists(QDir(FSite).filePath(QStringLiteral("data/species/%1.js").arg(id))));
    EXPECT_EQ(Strays(), QStringList());
}

// A species whose notes record is missing, as in data made outside the program, is published
// with a page of no notes; the others keep theirs.
TEST_F(WebSiteTest, ASpeciesWithoutNotesHasAPageWithNone)
{
    // The first species loses its notes row and the second keeps its own.
    const int bare = Species().Item(0)->FId;
    const int other = Species().Item(1)->FId;
    // The data sets are closed before the direct delete, then refreshed and reinitialised after
    // it, in the same order AddHostileSpecies uses.
    FSearch.CloseDataSets();
    FServices->CloseDataSets();
    {
        TQuery drop(FServices->FDefnServer.GetServer()->Session());
        drop.SetDatabaseName(cHairDataDb);
        drop.SetSQL(QStringLiteral("DELETE FROM Notes WHERE id = :id"));
        // Notes rows are keyed by the species id packed with the species level, not by the bare
        // id.
        drop.SetParam(QStringLiteral("id"), TIniFiler::PackLevelId(ltSpecies, bare));
        // Exactly one row must be deleted, so a key that matches no row fails here.
        ASSERT_EQ(drop.ExecSQL(), 1);
    }
    FServices->Refresh();
    FSearch.initialise(&FServices->FMainForm, &FServices->FIniFiler, &FServices->FDefnServer);

    ASSERT_TRUE(Publish());
    const auto notesOf = [this](int id) {
        return DataOf(QDir(FSite).filePath(
            QStringLiteral("data/species/%1.js").arg(id)))[QStringLiteral("notes")]
            .toArray();
    };
    EXPECT_TRUE(notesOf(bare).isEmpty());
    EXPECT_FALSE(notesOf(other).isEmpty());
    // The species without notes still counts among those written.
    EXPECT_EQ(FSpeciesWritten, Species().Count());
}

// A folder with anything else in it, a file or a link in the way: refused, nothing touched.
TEST_F(WebSiteTest, RefusesAFolderThatHoldsSomethingElse)
{
    // The parent is made first, so each case can put its obstacle at the site's own path.
    const QString parent = QFileInfo(FSite).absolutePath();
    ASSERT_TRUE(QDir().mkpath(parent));
    // This folder lies outside the parent and is the target of the link case, so it must stay
    // empty.
    const QString elsewhere = FTemp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case
    {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder of the user's files",
         [&] {
             QDir().mkpath(FSite);
             QFile file(FSite + QStringLiteral("/thesis.txt"));
             file.open(QIODevice::WriteOnly);
             file.write("mine");
         }},
        {"a file",
         [&] {
             QFile file(FSite);
             file.open(QIODevice::WriteOnly);
             file.write("mine");
         }},
        {"a link to another folder", [&] { QFile::link(elsewhere, FSite); }},
    };
    // Clears what the previous case left. QFile::remove takes away a file or a link, and
    // removeRecursively takes away a folder.
    for (const Case& c : cases) {
        QFile::remove(FSite);
        QDir(FSite).removeRecursively();
        c.make();
        // A digest of the whole parent tree, compared after the refused publish, shows that
        // nothing was added, changed or removed.
        const QByteArray before = TreeDigest(parent);
        EXPECT_THROW(Publish(), EVelloraError) << c.what;
        EXPECT_EQ(TreeDigest(parent), before) << c.what;
        EXPECT_EQ(Strays(), QStringList()) << c.what;
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << c.what;
    }
}

TEST_F(WebSiteTest, ACancelOrAFullDiskLeavesTheOldSiteAsItWas)
{
    ASSERT_TRUE(Publish());
    const QByteArray before = TreeDigest(FSite);
    AddHostileSpecies();
    // Cancelling when progress first reaches each percentage stops the write at its start, early
    // on, and near its end.
    for (const int cancelAt : {0, 30, 89, 95}) {
        TTaskProgress progress;
        // The callback captures progress by reference, so Cancel acts on the same object that
        // Publish is given after this assignment.
        progress = TTaskProgress([&](int percent) {
            if (percent >= cancelAt)
                progress.Cancel();
        });
        EXPECT_FALSE(Publish(progress)) << "cancelled at " << cancelAt;
        EXPECT_EQ(TreeDigest(FSite), before) << "cancelled at " << cancelAt;
        EXPECT_EQ(Strays(), QStringList()) << "cancelled at " << cancelAt;
    }
    // Two file size limits, one tiny and one larger, make the write fail at different points. Each
    // must throw and leave the old site unchanged with nothing beside it.
    for (const rlim_t limit : {rlim_t(100), rlim_t(20000)}) {
        const FileSizeLimit full(limit);
        EXPECT_THROW(Publish(), EVelloraError) << "files up to " << limit << " bytes";
        EXPECT_EQ(TreeDigest(FSite), before) << "files up to " << limit << " bytes";
        EXPECT_EQ(Strays(), QStringList());
    }
}

// Copies a folder's files into to, which must not exist.
void CopyFolder(const QString& from, const QString& to)
{
    // Hidden files are included, so the site's marker file is copied too.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        // Each target's folder is made before its copy, because QFile::copy does not create
        // folders.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

// The tool is killed at random moments of a publish over an earlier site: each time the folder
// holds the old site or the whole new one, never a mixture, and the next publish clears what
// the killed one left. A group of a dozen species keeps each run short.
TEST_F(WebSiteTest, AKilledPublishLeavesTheOldSiteOrTheNewOneWhole)
{
    const QString group = QStringLiteral("Killed");
    QList<int32_t> ids;
    // This takes every twelfth species from the first, at indices 0 to 132, so the sample needs at
    // least 133 species.
    for (int i = 0; i < 12; ++i)
        ids << Species().Item(i * 12)->FId;
    TGroupFiles::Add(FServices->FIniFiler, group, ids, QStringLiteral("the test"));
    const QByteArray program = QByteArrayLiteral(VELLORA_KEY_TOOL);
    // argv points into these byte arrays, so the vector is filled completely before any pointer is
    // taken, and it must outlive every run of the child.
    std::vector<QByteArray> owned{program};
    for (const QString& arg :
         {QStringLiteral("--data"), DataDir(), QStringLiteral("--user"), UserDir(),
          QStringLiteral("--group"), group, QStringLiteral("export-web"), FSite})
        owned.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : owned)
        argv.push_back(arg.data());
    // execv needs its argument array to end with a null pointer.
    argv.push_back(nullptr);
    const auto run = [&] {
        // This runs in the child, with its output sent to /dev/null. If execv returns, the child
        // exits with 127, so a failed exec shows as a nonzero status.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    };

    // The tool checks the data folder as the program does; the copy holds the tables alone.
    for (QString missing = TIniFiler::MissingFromDataDir(DataDir()); !missing.isEmpty();
         missing = TIniFiler::MissingFromDataDir(DataDir())) {
        // Creates each item that the data folder check reports missing, an empty file for .htm
        // names and a folder otherwise, until the check reports none.
        QFile made(missing);
        ASSERT_TRUE(missing.endsWith(QLatin1String(".htm")) ? made.open(QIODevice::WriteOnly)
                                                            : QDir().mkpath(missing));
    }
    // A first, complete run writes the old site, which is copied aside so it can be restored
    // before each later run.
    ASSERT_EQ(RunInChild(run), 0);
    const QString kept = FTemp.filePath(QStringLiteral("kept"));
    CopyFolder(FSite, kept);
    const QByteArray old = TreeDigest(FSite);
    // Adding the markup species to the group makes the next site differ from the old one.
    TGroupFiles::Add(FServices->FIniFiler, group, {AddHostileSpecies()},
                     QStringLiteral("the test"));
    FSearch.CloseDataSets();
    FServices->CloseDataSets();
    // Puts the old site back exactly as the first run wrote it.
    const auto restore = [&] {
        QDir(FSite).removeRecursively();
        CopyFolder(kept, FSite);
    };
    QByteArray fresh;
    // Times complete runs, each after a restore, and records the digest of the finished new site.
    const qint64 wholeUs = TimeWholeRunInChild(restore, run, 2, [&] { fresh = TreeDigest(FSite); });
    ASSERT_GT(wholeUs, 0);
    // If the new site matched the old one, a killed run could not be told apart from a finished
    // one.
    ASSERT_NE(fresh, old);
    int oldKept = 0;
    int newWhole = 0;
    KillAtRandomMoments(
        24, 53, wholeUs, restore, run,
        [&](qint64 delayUs) {
            const QByteArray now = TreeDigest(FSite);
            // Counts which site each kill left behind, and any other digest is a mixture, which
            // fails.
            oldKept += now == old;
            newWhole += now == fresh;
            EXPECT_TRUE(now == old || now == fresh) << "killed after " << delayUs << " us";
        },
        0.8);
    std::printf("24 kills: %d left the old site, %d the new one\n", oldKept, newWhole);
    // At least one kill must leave the old site, which shows that kills land before the new site
    // takes its place.
    EXPECT_GT(oldKept, 0);
    // A full run after the kills must replace whatever the last kill left with the whole new site,
    // and leave nothing beside it.
    ASSERT_EQ(RunInChild(run), 0);
    EXPECT_EQ(TreeDigest(FSite), fresh);
    EXPECT_EQ(Strays(), QStringList());
}

// Names and notes that hold markup, made with the program's own writer, are shown as the text
// they are in the real browser, and none of it runs.
TEST_F(WebSiteTest, HostileNamesAndNotesAreShownAsTextAndNeverRun)
{
    const int id = AddHostileSpecies();
    ASSERT_TRUE(Publish());
    // The notes keep their emphasis as marks on runs of plain text, the markup in them as text.
    const QJsonArray notes = DataOf(QDir(FSite).filePath(
        QStringLiteral("data/species/%1.js").arg(id)))[QStringLiteral("notes")]
                                 .toArray();
    // Each run becomes b, i or both, then a colon, then its text, so emphasis and literal text are
    // checked together.
    QStringList marked;
    for (const QJsonValue paragraph : notes)
        for (const QJsonValue run : paragraph.toArray())
            marked << QStringLiteral("%1%2:%3")
                          .arg(run[QStringLiteral("bold")].toBool() ? "b" : "")
                          .arg(run[QStringLiteral("italic")].toBool() ? "i" : "")
                          .arg(run[QStringLiteral("text")].toString());
    // The tags inside the RTF bold and italic groups survive as plain text in runs carrying those
    // marks.
    EXPECT_TRUE(marked.contains(QStringLiteral("b:<b>firm</b>"))) << marked.join('|').toStdString();
    EXPECT_TRUE(marked.contains(QStringLiteral("i:<i>slanted</i>")))
        << marked.join('|').toStdString();
    const TSpeciesItem& item = *Species().Find(id);
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // A Python script is given the site, the species id and its names as stored, and it must exit
    // with 0. Its merged output is shown on failure.
    check.start(QStringLiteral(VELLORA_PYTHON3),
                {QStringLiteral(WEB_HOSTILE_SCRIPT), QStringLiteral("--site"), FSite,
                 QStringLiteral("--species"), QString::number(id), QStringLiteral("--latin"),
                 item.FLatin, QStringLiteral("--common"), item.FCommon});
    // The script is given up to three minutes.
    ASSERT_TRUE(check.waitForFinished(180000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

} // namespace
