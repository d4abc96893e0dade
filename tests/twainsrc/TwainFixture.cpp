/*
 * Sets up a started data service with a store over its "Twain" table, and helpers that make
 * pictures, keep images through the store, write rows straight into the table and read them back.
 * SetUp must start the service before the store is built on FDefnServer, and TearDown releases the
 * store before the service goes.
 */
#include "TwainFixture.h"

#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

void TwainFixture::SetUp()
{
    ServerFixture::SetUp();
    Start();
    FStore = std::make_unique<TTwainDefnServer>();
    FStore->initialise(&FMainForm, &FIniFiler, FDefnServer.get());
}

void TwainFixture::TearDown()
{
    FStore.reset();
    ServerFixture::TearDown();
}

QImage TwainFixture::Picture(int w, int h, int shade)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Red is the shade and green its complement, so pictures with different shades differ in
    // colour.
    image.fill(QColor(shade, 255 - shade, 60));
    return image;
}

TwainImageLists::TImageRec TwainFixture::Rec(int sample, const QStringList& notes,
                                             const QImage& image)
{
    TwainImageLists::TImageRec rec;
    rec.FImage = TJpegImage::FromImage(image);
    rec.FStrings = notes;
    // Tests expect this text, such as "kept 1" for sample 1.
    rec.FCapDate = QStringLiteral("kept %1").arg(sample);
    rec.FBatch = sample;
    return rec;
}

void TwainFixture::Keep(int sample, TDiagFeature df, const QStringList& notes)
{
    ASSERT_TRUE(FStore->InsertRecord(Rec(sample, notes), df));
}

void TwainFixture::AddImages(const QList<int>& ids)
{
    QList<TRecord> records;
    for (int id : ids)
        records << TRecord{{"id", id},
                           {"DiagFeature", (id >> 8) & 0xFF},
                           {"Image", TJpegImage::FromImage(Picture(4, 4)).Data()}};
    // The store's data sets are closed first, so the rows are written to the table directly and
    // not through the store.
    FStore->CloseDataSets();
    AddRecords(cUserDataDb, QStringLiteral("Twain"), records);
}

QList<TwainFixture::TStored> TwainFixture::Stored() const
{
    // Reads the table through a session of its own, apart from the store.
    TSession session;
    TDatabase db(session);
    db.SetDatabaseName(cUserDataDb);
    db.SetDirectory(Dir(cUserDataDb));
    db.Open();
    TTable table(session, cUserDataDb, QStringLiteral("Twain"));
    table.Open();
    QList<TStored> stored;
    // A table of the earlier layout has no measurements.
    const TField* measures = table.FindField(QStringLiteral("Measures"));
    for (table.First(); !table.Eof(); table.Next())
        stored << TStored{table.FieldByName(QStringLiteral("id")).AsInteger(),
                          table.FieldByName(QStringLiteral("Memo")).AsString(),
                          table.FieldByName(QStringLiteral("Image")).AsBytes(),
                          measures ? measures->AsString() : QString(),
                          table.FieldByName(QStringLiteral("CapDate")).AsString()};
    return stored;
}

QList<int> TwainFixture::Ids() const
{
    QList<int> ids;
    for (const TStored& row : Stored())
        ids << row.id;
    return ids;
}
