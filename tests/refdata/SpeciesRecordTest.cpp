// A species as the user makes, changes and deletes it: through every table it lives in, seen
// by the same match the Search mode runs, and in the group files.
#include "RefDataFixture.h"
#include "ServerFixture.h"
#include "TestFiles.h"
#include "core/FeatureCode.h"
#include "core/TIntList.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "maps/TDistributionMap.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "refdata/ERecordInvalid.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesRemover.h"
#include "refdata/TSpeciesTables.h"
#include "refdata/TSpeciesValidator.h"
#include "refdata/TSpeciesWriter.h"

#include <QBuffer>
#include <QImage>

namespace {
// Reads a group file into a TIntList put in sorted mode before the read, then copies the ids out
// in the list's own order. The delete test compares whole QLists as well as membership, so that
// order matters there.
QList<int> ReadGroup(const QString& file)
{
    TIntList list;
    list.SetSorted(true);
    list.ReadFromFile(file);
    QList<int> ids;
    for (int i = 0; i < list.Count(); ++i)
        ids << list.GetInt(i);
    return ids;
}

// Builds a group file the way ReadGroup reads it back: a TIntList in sorted mode, filled id by id,
// then written. A file made here is therefore in the form the group code itself writes.
void WriteGroup(const QString& file, const QList<int>& ids)
{
    TIntList list;
    list.SetSorted(true);
    for (int id : ids)
        list.AddInt(id);
    list.WriteToFile(file);
}

class SpeciesRecordTest : public RefDataFixture
{
protected:
    // Closes the open data sets before writing and refreshes them after. The Load, Visible and
    // Contents calls that follow then see the tables as the save left them, not an earlier view.
    int Save(TSpeciesRecord& record)
    {
        FServices->CloseDataSets();
        const int id = TSpeciesWriter(FServices->FDefnServer, FServices->FIniFiler).Save(record);
        FServices->Refresh();
        return id;
    }
    // Builds a fresh reader on every call, so each load reads the tables as they stand now.
    TSpeciesRecord Load(int id) const { return TSpeciesReader(FServices->FDefnServer).Load(id); }
};
} // namespace

TEST_F(SpeciesRecordTest, ANewSpeciesGetsTheNextIdAndIsReadBackAsItWasMade)
{
    TSpeciesWriter writer(FServices->FDefnServer, FServices->FIniFiler);
    // Asked before the save, because the save itself takes this id.
    const int expected = writer.NextFreeId();
    const int before = FServices->FDefnServer.GetServer()->SpeciesLists()->FSelectList->Count();
    EXPECT_EQ(expected, before + 1); // the sample ids run without a gap
    TSpeciesRecord made = NewRecord();
    // Kept apart because Save takes the record by reference and fills in its id, the new family's
    // id and the map.
    const TSpeciesRecord asGiven = made;
    EXPECT_EQ(Save(made), expected);

    // The record now carries what the save gave it: its id, the new family's id and the map.
    EXPECT_EQ(made.Id, expected);
    EXPECT_GT(made.Family.Id, 0);
    EXPECT_EQ(made.Map, TDistributionMap::Jpeg(asGiven.Location));
    // Compared with the record as the save left it, so the fields the save filled in must read
    // back too.
    EXPECT_EQ(Load(expected), made);
    // The new family is expected last in the family list, after every sample family.
    EXPECT_EQ(TSpeciesReader(FServices->FDefnServer).Taxa(ltFamily).last(), made.Family);
    EXPECT_TRUE(ReadGroup(GroupFile(cDefault)).contains(expected));
    EXPECT_TRUE(FServices->Visible(expected));
    // An empty user-notes record, as the import makes for its species.
    EXPECT_TRUE(FServices->Rows(cUserDataDb, QStringLiteral("UserNotes"))
                    .contains(TIniFiler::PackLevelId(ltSpecies, expected)));
}

// Makes the numbat fail the current search, edits it so that it matches, then edits it back so
// that it fails again. Between the two saves, every other species' contents stay byte for byte the
// same.
TEST_F(SpeciesRecordTest, AnEditChangesWhatTheMatchFindsAndNoOtherSpecies)
{
    const int id = SampleId(QStringLiteral("Myrmecobius fasciatus"));
    TSpeciesRecord numbat = Load(id);
    const int usual = numbat.Usual[dfMedulla].value();
    // Any medulla state other than the usual one will do: a usual 1 gives 2, and anything else
    // gives 1.
    const int other = usual == 1 ? 2 : 1;
    FServices->FIniFiler.FMedulla = other;
    // The search settings were changed by hand, so the match is rerun before Visible is asked.
    FServices->FDefnServer.ResetMatchSpecies();
    ASSERT_FALSE(FServices->Visible(id));
    // Taken with the numbat's id, and compared again after the edit to show the save touched
    // nothing that belongs to another species.
    const QByteArray others = FServices->Contents(id);

    numbat.Usual[dfMedulla] = other;
    // With no variation allowed, only the new usual state decides whether the numbat matches.
    numbat.Variations[dfMedulla] = 0;
    numbat.Common = QStringLiteral("Banded anteater");
    // Guards the removeFirst below, which an empty list must not get.
    ASSERT_FALSE(numbat.PicturesOf(dfMedulla).isEmpty());
    numbat.PicturesOf(dfMedulla).removeFirst();
    numbat.PicturesOf(dfProfile).first().Caption = QStringLiteral("A new caption");
    Save(numbat);
    // The numbat's usual medulla now equals the searched one, so the match finds it.
    EXPECT_TRUE(FServices->Visible(id));
    EXPECT_EQ(Load(id), numbat);
    EXPECT_EQ(FServices->Contents(id), others);

    numbat.Usual[dfMedulla] = usual;
    Save(numbat);
    EXPECT_FALSE(FServices->Visible(id));
}

// Sets up two user groups, a user-notes row and a Twain row before the delete. The Quolls group
// holds the species between its neighbours, and the Others group never held it.
TEST_F(SpeciesRecordTest, DeleteTakesTheSpeciesOutOfEveryTableAndGroupButLeavesRecordedImages)
{
    const int id = SampleId(QStringLiteral("Dasyurus hallucatus"));
    const int packed = TIniFiler::PackLevelId(ltSpecies, id);
    // The neighbours id - 1 and id + 1 check that only the deleted id leaves the group and the
    // rest keep their order.
    WriteGroup(GroupFile(QStringLiteral("Quolls")), {id - 1, id, id + 1});
    WriteGroup(GroupFile(QStringLiteral("Others")), {1, 2});
    // Adds a user-notes row under the packed id, so the delete has one there to remove.
    FServices->FDefnServer.AddUserNotes(packed);
    {
        // The Twain row names the species by its Latin name. The check at the end shows the delete
        // leaves it in place.
        TTable twain(FServices->Session(), cUserDataDb, QStringLiteral("Twain"));
        twain.Open();
        twain.InsertRecord({1000, int(dfXct), QStringLiteral("Dasyurus hallucatus"),
                            QStringLiteral("Northern quoll")});
    }
    const auto twain = FServices->Rows(cUserDataDb, QStringLiteral("Twain"));
    const QByteArray others = FServices->Contents(id);
    ASSERT_TRUE(FServices->Visible(id));

    FServices->CloseDataSets();
    TSpeciesRemover(FServices->FDefnServer, FServices->FIniFiler).Delete(id);
    FServices->Refresh();
    // The species table is keyed by the plain id; the other keyed tables and UserNotes are keyed
    // by the packed level id. The ternary below picks the key to look for.
    const QList<TTableLayout> layouts = TSpeciesTables::Keyed() << TTableLayouts::UserNotes();
    for (const TTableLayout& layout : layouts)
        EXPECT_FALSE(FServices->Rows(layout.Database, layout.Name)
                         .contains(layout.Name == QLatin1String("species") ? id : packed))
            << layout.Name.toStdString();
    EXPECT_EQ(FServices->Contents(id), others);
    EXPECT_FALSE(FServices->Visible(id));
    EXPECT_EQ(ReadGroup(GroupFile(QStringLiteral("Quolls"))), QList<int>({id - 1, id + 1}));
    EXPECT_EQ(ReadGroup(GroupFile(QStringLiteral("Others"))), QList<int>({1, 2}));
    EXPECT_FALSE(ReadGroup(GroupFile(cDefault)).contains(id));
    EXPECT_EQ(FServices->Rows(cUserDataDb, QStringLiteral("Twain")), twain);

    // Gone is gone: a second delete changes nothing and says why.
    const QByteArray after = FServices->Contents();
    // Closed again, as before every writer or remover call, so the second delete works on the
    // tables as the first left them.
    FServices->CloseDataSets();
    EXPECT_ERROR(TSpeciesRemover(FServices->FDefnServer, FServices->FIniFiler).Delete(id),
                 QStringLiteral("There is no species with id %1.").arg(id));
    EXPECT_EQ(FServices->Contents(), after);
}

// Ids stay within the 16 bits the packed level ids keep: past the top the lowest free one is
// given, and with none free the save is refused before anything is written.
TEST_F(SpeciesRecordTest, NewIdsNeverGoAboveTheTopAndAFullTableIsRefused)
{
    // The sample ids run from 1 to the count, so count + 1 is the first free id.
    const int last = FServices->FDefnServer.GetServer()->SpeciesLists()->FSelectList->Count();
    const int gap = last + 1;
    {
        TTable species(FServices->Session(), cHierarchyDb, QStringLiteral("species"));
        species.Open();
        // Every id from gap + 1 up to cMaxSpeciesId is filled in one transaction. That leaves gap
        // as the only free id, and the top id is taken, so nothing above it can be given.
        species.StartTransaction();
        for (int id = gap + 1; id <= TSpeciesWriter::cMaxSpeciesId; ++id)
            species.InsertRecord({id});
        species.Commit();
    }
    FServices->CloseDataSets();
    TSpeciesWriter writer(FServices->FDefnServer, FServices->FIniFiler);
    // Nothing lies above the top, so the lowest free id is given: gap.
    EXPECT_EQ(writer.NextFreeId(), gap);
    TSpeciesRecord first = NewRecord();
    EXPECT_EQ(writer.Save(first), gap);

    // Snapshot with every id taken, so the refused save below can be shown to write nothing.
    const QByteArray full = FServices->Contents();
    const QString refused = QStringLiteral("All 65535 species ids are taken: delete a species "
                                           "before adding another.");
    EXPECT_ERROR(writer.NextFreeId(), refused);
    TSpeciesRecord second = NewRecord();
    second.Latin = QStringLiteral("Testus alter");
    second.Common = QStringLiteral("Other test beast");
    // Reuses the first record's family, now saved, so the taken ids are the only reason for
    // refusal.
    second.Family = first.Family;
    EXPECT_ERROR(writer.Save(second), refused);
    // A refused save must leave the id at 0 rather than the id it would have taken.
    EXPECT_EQ(second.Id, 0);
    EXPECT_EQ(FServices->Contents(), full);
}

namespace {
// A valid 20 by 20 picture in PNG form. It is readable as an image but is not a JPEG, which the
// cross-section case needs.
QByteArray PngBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(&buffer, "PNG");
    return bytes;
}

// One invalid record. The label names the case in the trace, the change spoils a valid NewRecord,
// and the expected problem is the only one the validator may report.
struct TProblemCase
{
    const char* what;
    std::function<void(TSpeciesRecord&)> change;
    TRecordProblem expected;
};
} // namespace

// Every problem names the field the editor puts the focus on, and says what is wrong in words.
TEST_F(SpeciesRecordTest, ARecordThatCannotBeSavedSaysWhyAndWhereAndChangesNothing)
{
    // "Testus " has 7 characters, and 50 more give the 57 the expected message reports.
    const QString longName = QStringLiteral("Testus ") + QString(50, u'a');
    // Control characters are placed by 1-based position. The escape follows the 12 characters of
    // "Testus novus", so it is character 13. Likewise the line break after "Test" is 5, and the
    // NUL after "Test animal" is 12.
    const QList<TProblemCase> cases = {
        {"no Latin name",
         [](TSpeciesRecord& r) { r.Latin = QStringLiteral("  "); },
         {rfLatin, dfNone, -1, QStringLiteral("Enter the species' Latin name.")}},
        {"one word",
         [](TSpeciesRecord& r) { r.Latin = QStringLiteral("Testus"); },
         {rfLatin, dfNone, -1,
          QStringLiteral("The Latin name \"Testus\" must be the genus and the species, then the "
                         "subspecies if there is one, as in \"Vombatus ursinus\" or \"Petrogale "
                         "lateralis hacketti\".")}},
        {"four words",
         [](TSpeciesRecord& r) { r.Latin = QStringLiteral("Testus novus major minor"); },
         {rfLatin, dfNone, -1,
          QStringLiteral("The Latin name \"Testus novus major minor\" must be the genus and the "
                         "species, then the subspecies if there is one, as in \"Vombatus "
                         "ursinus\" or \"Petrogale lateralis hacketti\".")}},
        {"too long",
         [&](TSpeciesRecord& r) { r.Latin = longName; },
         {rfLatin, dfNone, -1,
          QStringLiteral("The Latin name has 57 characters; at most 50 fit.")}},
        {"Latin name of another species",
         [](TSpeciesRecord& r) { r.Latin = QStringLiteral(" myrmecobius FASCIATUS"); },
         {rfLatin, dfNone, -1,
          QStringLiteral("Myrmecobius fasciatus (Numbat) already has the Latin name "
                         "\"Myrmecobius fasciatus\".")}},
        {"no common name",
         [](TSpeciesRecord& r) { r.Common.clear(); },
         {rfCommon, dfNone, -1, QStringLiteral("Enter the species' common name.")}},
        {"common name of another species",
         [](TSpeciesRecord& r) { r.Common = "numbat"; },
         {rfCommon, dfNone, -1,
          QStringLiteral("Myrmecobius fasciatus (Numbat) already has the common name "
                         "\"Numbat\".")}},
        {"an escape in the Latin name",
         [](TSpeciesRecord& r) { r.Latin = QStringLiteral("Testus novus\x1b[2J"); },
         {rfLatin, dfNone, -1,
          QStringLiteral("The Latin name \"Testus novus\\u001b[2J\" holds a control character "
                         "(\\u001b at character 13), which no name may hold; remove it.")}},
        {"a line break in the common name",
         [](TSpeciesRecord& r) { r.Common = QStringLiteral("Test\nanimal"); },
         {rfCommon, dfNone, -1,
          QStringLiteral("The common name \"Test\\u000aanimal\" holds a control character "
                         "(\\u000a at character 5), which no name may hold; remove it.")}},
        {"a NUL ending the common name",
         [](TSpeciesRecord& r) { r.Common = QStringLiteral("Test animal") + QChar(0); },
         {rfCommon, dfNone, -1,
          QStringLiteral("The common name \"Test animal\\u0000\" holds a control character "
                         "(\\u0000 at character 12), which no name may hold; remove it.")}},
        {"a C1 control in a new family's name",
         [](TSpeciesRecord& r) {
             // Id 0 with a name means a new family named in place. The C1 control follows the 7
             // characters of "Newidae", so it is character 8.
             r.Family = TTaxon{0, QStringLiteral("Newidae\u009b"), {}};
         },
         {rfFamily, dfNone, -1,
          QStringLiteral("The new family's Latin name \"Newidae\\u009b\" holds a control "
                         "character (\\u009b at character 8), which no name may hold; remove "
                         "it.")}},
        {"no family",
         [](TSpeciesRecord& r) { r.Family = TTaxon(); },
         {rfFamily, dfNone, -1, QStringLiteral("Choose a family, or name a new one.")}},
        {"a new family named as one there is",
         [](TSpeciesRecord& r) {
             // The name differs from the listed family only in case, yet it is still refused. The
             // message gives the listed spelling.
             r.Family = TTaxon{0, QStringLiteral("dasyuridae"), {}};
         },
         {rfFamily, dfNone, -1,
          QStringLiteral("There is a family named \"Dasyuridae\" already; choose it from the "
                         "list.")}},
        {"an order not in the hierarchy",
         [](TSpeciesRecord& r) {
             // 999 is no order id in the hierarchy, so the order is refused by id, with no name to
             // show.
             r.Order = TTaxon{999, {}, {}};
         },
         {rfOrder, dfNone, -1,
          QStringLiteral("The order chosen (id 999) is not in the hierarchy; choose another.")}},
        {"an order of another sub-class",
         [](TSpeciesRecord& r) {
             r.SubClass = TTaxon{3, QStringLiteral("Eutheria"), {}};
             // Monotremata keeps its platypus in Prototheria, so placing it under Eutheria is
             // refused.
             r.Order = TTaxon{1, QStringLiteral("Monotremata"), {}};
         },
         {rfOrder, dfNone, -1,
          QStringLiteral("The order Monotremata lies in the sub-class Prototheria, where "
                         "Ornithorhynchus anatinus has it, not in Eutheria. Choose an order of the "
                         "sub-class Eutheria, or name a new one.")}},
        {"a family of another order",
         [](TSpeciesRecord& r) {
             // Family id 9 belongs under Diprotodontia. The expected message shows the record's
             // order is Dasyuromorphia.
             r.Family = TTaxon{9, QStringLiteral("Phascolarctidae"), {}};
         },
         {rfFamily, dfNone, -1,
          QStringLiteral("The family Phascolarctidae lies in the order Diprotodontia, where "
                         "Phascolarctos cinereus has it, not in Dasyuromorphia. Choose a family of "
                         "the order Dasyuromorphia, or name a new one.")}},
        {"a listed family under an order named in place",
         [](TSpeciesRecord& r) {
             r.Order = TTaxon{0, QStringLiteral("Testiformes"), {}};
             // A new order, named in place, cannot take a listed family that other species keep
             // under another order.
             r.Family = TTaxon{5, QStringLiteral("Dasyuridae"), {}};
         },
         {rfFamily, dfNone, -1,
          QStringLiteral("The family Dasyuridae lies in the order Dasyuromorphia, where Dasyurus "
                         "maculatus has it, not in Testiformes. Choose a family of the order "
                         "Testiformes, or name a new one.")}},
        {"no usual medulla",
         [](TSpeciesRecord& r) { r.Usual[dfMedulla].reset(); },
         {rfUsualState, dfMedulla, -1,
          QStringLiteral("Choose the usual medulla, or \"Unknown\".")}},
        {"no diameter",
         [](TSpeciesRecord& r) { r.Usual[dfDiameter].reset(); },
         {rfUsualState, dfDiameter, -1,
          QStringLiteral("Enter the maximum diameter, or 0 when it is not known.")}},
        {"a state the feature lacks",
         [](TSpeciesRecord& r) { r.Usual[dfScMargin] = 4; },
         {rfUsualState, dfScMargin, -1, QStringLiteral("There is no scale edges state 4.")}},
        {"a picture that is no image",
         [](TSpeciesRecord& r) { r.PicturesOf(dfCuticle)[1].Jpeg = "not a picture"; },
         {rfPicture, dfCuticle, 1,
          QStringLiteral("Picture 2 of the cuticle page is not a picture Vellora can read (it is "
                         "not a JPEG).")}},
        {"a picture that is no JPEG",
         [](TSpeciesRecord& r) { r.PicturesOf(dfXct)[0].Jpeg = PngBytes(); },
         {rfPicture, dfXct, 0,
          QStringLiteral("Picture 1 of the cross-section page is not a picture Vellora can read "
                         "(it is not a JPEG).")}},
        {"more pictures than the table holds",
         [](TSpeciesRecord& r) {
             // Copies the first picture until the page holds one more than cMaxPictures. With a
             // limit of 8 that makes 9, and the problem points at index 8, the first picture past
             // the limit.
             while (r.PicturesOf(dfMedulla).size() <= TSpeciesRecord::cMaxPictures)
                 r.PicturesOf(dfMedulla) << r.PicturesOf(dfMedulla).first();
         },
         {rfPicture, dfMedulla, 8,
          QStringLiteral("The medulla page has 9 pictures; at most 8 fit.")}},
        {"a caption too long",
         [](TSpeciesRecord& r) { r.PicturesOf(dfProfile)[1].Caption = QString(101, u'c'); },
         {rfCaption, dfProfile, 1,
          QStringLiteral("The caption of picture 2 of the profile page has 101 characters; at "
                         "most 100 fit.")}},
    };
    TSpeciesValidator validator(FServices->FDefnServer);
    // NewRecord must pass as made, so each case below fails only through its own change.
    EXPECT_EQ(validator.Problems(NewRecord()), TRecordProblems());
    TSpeciesRecord unknown = NewRecord();
    for (int df = TSpeciesRecord::cFirstFeature; df <= TSpeciesRecord::cLastFeature; ++df)
        unknown.Usual[size_t(df)] = 0;
    EXPECT_EQ(validator.Problems(unknown), TRecordProblems()) << "\"Unknown\" is a choice";

    // One snapshot covers the whole loop, so no refused save may change any table.
    const QByteArray before = FServices->Contents();
    FServices->CloseDataSets();
    TSpeciesWriter writer(FServices->FDefnServer, FServices->FIniFiler);
    for (const TProblemCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSpeciesRecord record = NewRecord();
        c.change(record);
        // The validator and the writer must report the same single problem. Save must then throw
        // ERecordInvalid, and returning normally is itself a failure.
        EXPECT_EQ(validator.Problems(record), TRecordProblems({c.expected}));
        const TSpeciesRecord asGiven = record;
        try {
            writer.Save(record);
            ADD_FAILURE() << "saved";
        } catch (const ERecordInvalid& error) {
            EXPECT_EQ(error.Problems(), TRecordProblems({c.expected}));
            // The thrown message is the problem's own message, word for word.
            EXPECT_EQ(error.message(), c.expected.Message);
        }
        // A refused save must not fill in the id, family or map as a successful one does.
        EXPECT_EQ(record, asGiven);
    }
    EXPECT_EQ(FServices->Contents(), before);
}

// A subspecies may follow the species; the name is kept as given, less the blanks around it.
TEST_F(SpeciesRecordTest, LatinNamesAreAGenusAndASpeciesWithAnOptionalSubspecies)
{
    // Two or three words pass; one word, four words, or a third word that is not the subspecies
    // fail. Blanks around the name are allowed.
    const struct
    {
        const char* latin;
        bool accepted;
    } cases[] = {
        {"Testus novus", true},
        {"Petrogale lateralis hacketti", true},
        {"  Testus novus minor ", true},
        {"Testus", false},
        {"Testus novus major minor", false},
        {"Testus novus var. minor", false},
    };
    TSpeciesValidator validator(FServices->FDefnServer);
    // Each accepted case saves a species. A counted suffix keeps the common name and the family
    // name new each time, so no duplicate-name problem hides the Latin check.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latin);
        TSpeciesRecord record = NewRecord();
        record.Latin = QString::fromLatin1(c.latin);
        record.Common = QStringLiteral("Test beast %1").arg(++made);
        record.Family.Latin += QString::number(made);
        const TRecordProblems problems = validator.Problems(record);
        // Only problems on the Latin field count, since other fields may have their own.
        const bool latinRefused = std::any_of(problems.begin(), problems.end(),
                                              [](const auto& p) { return p.Field == rfLatin; });
        EXPECT_EQ(latinRefused, !c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_TRUE(problems.isEmpty());
        const int id = Save(record);
        // The name is stored trimmed, and the sample lookup finds the new species by that trimmed
        // form.
        EXPECT_EQ(Load(id).Latin, record.Latin.trimmed());
        EXPECT_EQ(SampleId(record.Latin.trimmed()), id);
    }
}

// The tree files a species under the sub-class and order it finds its order and family in: an
// edited species may take its order along when no other species is in it, and a new order or
// family goes under what the record names.
TEST_F(SpeciesRecordTest, ATaxonGoesWhereItsOtherSpeciesAreOrWhereTheRecordPutsANewOne)
{
    TSpeciesValidator validator(FServices->FDefnServer);
    // The numbat is the only species of its family, the platypus of its family but not its order.
    TSpeciesRecord numbat = Load(SampleId(QStringLiteral("Myrmecobius fasciatus")));
    // Allowed because no other species is in the numbat's family, so the family may move to
    // another order with it.
    numbat.Order = TTaxon{5, QStringLiteral("Diprotodontia"), {}};
    EXPECT_EQ(validator.Problems(numbat), TRecordProblems());
    TSpeciesRecord platypus = Load(SampleId(QStringLiteral("Ornithorhynchus anatinus")));
    platypus.SubClass = TTaxon{3, QStringLiteral("Eutheria"), {}};
    // The platypus's order holds other species, so it cannot follow the platypus into Eutheria.
    // Exactly one problem results, on the order.
    ASSERT_EQ(validator.Problems(platypus).size(), 1);
    EXPECT_EQ(validator.Problems(platypus).first().Field, rfOrder);
    // A new order named in place goes under whatever sub-class the record names, so the move
    // passes.
    platypus.Order = TTaxon{0, QStringLiteral("Testiformes"), {}};
    EXPECT_EQ(validator.Problems(platypus), TRecordProblems());

    TSpeciesRecord record = NewRecord();
    record.SubClass = TTaxon{3, QStringLiteral("Eutheria"), {}};
    record.Order = TTaxon{0, QStringLiteral("Testiformes"), {}};
    // Saves the new order Testiformes under Eutheria, so the hierarchy now places it there.
    Save(record);
    TSpeciesRecord second = NewRecord();
    second.Latin = QStringLiteral("Testus alter");
    second.Common = QStringLiteral("Other test beast");
    second.Order = record.Order;
    second.Family = record.Family;
    // The second record keeps NewRecord's sub-class, Metatheria according to the expected message,
    // so the saved order conflicts with it.
    ASSERT_EQ(validator.Problems(second).size(), 1);
    EXPECT_EQ(validator.Problems(second).first().Message,
              QStringLiteral("The order Testiformes lies in the sub-class Eutheria, where Testus "
                             "novus has it, not in Metatheria. Choose an order of the sub-class "
                             "Metatheria, or name a new one."));
    // Taking the first record's sub-class removes the only conflict.
    second.SubClass = record.SubClass;
    EXPECT_EQ(validator.Problems(second), TRecordProblems());
}
