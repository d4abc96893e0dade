/*
 * Builds a small species collection in the test server, with rows chosen to give a known list of
 * check findings, and states those findings. SetUp adds the level tables, the species, notes,
 * distribution maps, reference pictures for each page and state drawings, all from cRows. Expected
 * gives what the checks should report for these rows. ChangeSpecies opens the species table
 * directly so that a test can alter rows after SetUp.
 */
#include "CheckFixture.h"

#include "core/TDefn.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "refdata/TSpeciesRecord.h"
#include "settings/TIniFiler.h"

#include <QBuffer>
#include <QImage>

namespace {

// One species as the fixture writes it; most numbers go straight into the species columns of the
// same names.
struct TSpeciesRow
{
    int Id;
    const char* Latin;
    const char* Common;
    int Xct;
    // Written as 1 << (state - 1), as Location is below. Species 7 gets state 6, the exact state
    // of species 8, and that is why they share a fuzzy set in Expected.
    int FuzXct;
    int Medulla;
    int HairTip;
    int Diameter;
    // One bit per picture page, in the order of TSpeciesRecord::PicturePages.
    int Pages;
    bool Map;
    const char* Notes;
};

// Four pages, one bit each; cNoMedulla clears bit 1, giving 0xD, so species 5 lacks the medulla
// page picture.
constexpr int cAllPages = 0xF;
constexpr int cNoMedulla = cAllPages & ~(1 << 1);
const char* const cNotes = "{\\rtf1\\ansi Guard hairs long and coarse.\\par}";

// Ids 1 and 65000 have common names that differ only by case and a leading space, 2 has a one-word
// Latin name, 3 and 4 are identical, and 5 lacks diameter, medulla page, map and notes.
const TSpeciesRow cRows[] = {
    {1, "Alpha prima", "Common 1", 1, 0, 1, 1, 50, cAllPages, true, cNotes},
    {2, "Vombatus", "Wombat", 2, 0, 1, 1, 50, cAllPages, true, cNotes},
    {3, "Gamma tertia", "Gamma", 3, 0, 1, 1, 50, cAllPages, true, cNotes},
    {4, "Delta quarta", "Delta", 3, 0, 1, 1, 50, cAllPages, true, cNotes},
    {5, "Epsilon quinta", "Epsilon", 4, 0, 0, 0, 0, cNoMedulla, false, "{\\rtf1\\ansi \\par}"},
    {7, "Eta septima", "Eta", 5, 1 << (6 - 1), 1, 1, 50, cAllPages, true, cNotes},
    {8, "Theta octava", "Theta", 6, 0, 1, 1, 50, cAllPages, true, cNotes},
    {65000, "Omega ultima", " COMMON 1", 7, 0, 1, 1, 50, cAllPages, true, cNotes},
};

QByteArray jpeg()
{
    // One small JPEG made in memory serves every map and page image.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

void CheckFixture::SetUp()
{
    ServerFixture::SetUp();
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        AddTable(TTableLayouts::Level(level));
    const QByteArray picture = jpeg();
    QList<TRecord> species;
    QList<TRecord> notes;
    QList<TRecord> maps;
    QList<QList<TRecord>> pages(TSpeciesRecord::cPageCount);
    for (const TSpeciesRow& row : cRows) {
        species << TRecord{{"id", row.Id},
                           {"Latin", QString::fromUtf8(row.Latin)},
                           {"Common", QString::fromUtf8(row.Common)},
                           {"xct", row.Xct},
                           {"fuzxct", row.FuzXct},
                           {"Medulla", row.Medulla},
                           {"ScPattern", 1},
                           {"ScDistance", 1},
                           {"ScMargin", 1},
                           {"Diameter", row.Diameter},
                           {"Length", 20},
                           {"Hairtip", row.HairTip},
                           {"Profile", 1},
                           {"Location", 1 << (lsNSW - 1)}};
        // Notes, maps and pictures are keyed by the packed species id, not by the row's id.
        const int packed = TIniFiler::PackLevelId(ltSpecies, row.Id);
        notes << TRecord{{"id", packed}, {"notes", QByteArray(row.Notes)}};
        if (row.Map)
            maps << TRecord{{"id", packed}, {"Image", picture}};
        for (int page = 0; page < TSpeciesRecord::cPageCount; ++page)
            if (row.Pages & (1 << page))
                pages[page] << TRecord{{"id", packed}, {"Image0", picture}, {"Label0", "A hair"}};
    }
    AddSpecies(species);
    AddTable(TTableLayouts::Notes(), notes);
    AddTable(TTableLayouts::LocationImage(), maps);
    for (int page = 0; page < TSpeciesRecord::cPageCount; ++page)
        AddTable(TTableLayouts::ReferenceImage(TSpeciesRecord::PicturePages()[page]), pages[page]);
    // Every state shown has its drawing but the cross-section of species 5.
    for (int xct : {1, 2, 3, 5, 6, 7})
        DrawState(dfXct, xct);
    for (TDiagFeature df : {dfMedulla, dfScPattern, dfScDistance, dfScMargin, dfHairTip, dfProfile})
        DrawState(df, 1);
    FIniFiler.FLocStateMap = true;
}

QList<TExpectedFinding> CheckFixture::Expected()
{
    // Each entry gives the severity, the check, the ids of the species involved and a part of the
    // message.
    return {
        {csError, ckNames, {1, 65000}, "share the common name \"Common 1\""},
        {csError, ckNames, {2}, "The Latin name \"Vombatus\" must be the genus and the species"},
        {csWarning, ckIds, {65000}, "The highest id is 65000"},
        {csWarning, ckRanges, {5}, "maximum diameter is not recorded"},
        {csWarning, ckExactSets, {3, 4}, "when matching is exact"},
        {csWarning, ckFuzzySets, {3, 4}, "when matching is fuzzy"},
        {csWarning, ckFuzzySets, {7, 8}, "when matching is fuzzy"},
        {csWarning, ckUnknown, {5}, "medulla and hair tip"},
        {csWarning, ckPictures, {5}, "on the medulla page"},
        {csWarning, ckStatePictures, {5}, "The cross-section state \"L4\" has neither"},
        {csWarning, ckMap, {5}, "No distribution map"},
        {csWarning, ckNotes, {5}, "No notes"},
    };
}

QList<int> CheckFixture::IdsOf(const TCheckFinding& finding)
{
    QList<int> ids;
    for (const TCheckSpecies& species : finding.Species)
        ids << species.Id;
    return ids;
}

void CheckFixture::ChangeSpecies(const std::function<void(TTable& species)>& change) const
{
    // The session, database and table last only for this call, so change must make all its edits
    // before it returns.
    TSession session;
    TDatabase database(session);
    database.SetDatabaseName(cHierarchyDb);
    database.SetDirectory(Dir(cHierarchyDb));
    database.Open();
    TTable table(session, cHierarchyDb, "species");
    table.Open();
    change(table);
}
