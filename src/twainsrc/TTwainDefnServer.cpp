/*
 * Keeps the user's recorded images in the Twain table of the user data database. Each row's id
 * packs a sample number, a feature and an image number. The current image's id is held in the ini
 * filer, one per feature. A query, the view, covers the current sample or all samples of the
 * current feature; OpenQuery opens it when it is needed, and closeView closes it whenever the
 * feature, the sample or the rows change, so the next read rebuilds it. OpenQuery also moves
 * FTwain onto the current record, which the read, edit, move, identify and delete methods then
 * work on. Numbering, list filling, choosers, measurements and memo and image fields are built on
 * these.
 */
#include "TTwainDefnServer.h"

#include "TImageRec.h"
#include "TImageRecList.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TSqlStatements.h"
#include "measure/TImageMeasureFields.h"
#include "measure/TMeasureText.h"
#include "platform/TEditGuard.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <optional>

namespace {
const QString cTwain = QStringLiteral("Twain");
const QString cId = QStringLiteral("id");
const QString cDiagFeature = QStringLiteral("DiagFeature");
const QString cLatin = QStringLiteral("Latin");
const QString cCommon = QStringLiteral("Common");
const QString cCapDate = QStringLiteral("CapDate");
const QString cIdDate = QStringLiteral("IdDate");
const QString cMemo = QStringLiteral("Memo");
const QString cImage = QStringLiteral("Image");
// An image number also has to fit the id's low byte.
constexpr int cMaxSampleImages = 255;
const QString cSampleLimit =
    QStringLiteral("There is a maximum of 255 images for any one sample.\r\n");
// A sample number fills the id's top 16 bits.
constexpr int cMaxSample = 65535;

TDiagFeature normalised(TDiagFeature df)
{
    // Features from dfScPattern to dfScMargin are stored as dfCuticle, so they share the cuticle
    // images.
    return df >= dfScPattern && df <= dfScMargin ? dfCuticle : df;
}

int sampleOf(int id)
{
    // An id holds the sample in bits 16 and up, the feature in bits 8 to 15 and the number in bits
    // 0 to 7. Ids for samples above 32767 come out negative as int, and the unsigned cast keeps
    // the shift from sign-extending them.
    return int(uint32_t(id) >> 16);
}

int numberOf(int id)
{
    return id & 0xFF;
}
} // namespace

TTwainDefnServer::TTwainDefnServer() = default;

TTwainDefnServer::~TTwainDefnServer() = default;

void TTwainDefnServer::initialise(TMainFormLink* MainForm, TIniFiler* iniFiler,
                                  TDefnServer* defnServer)
{
    TBaseDefnServer::initialise(MainForm, iniFiler, defnServer);
    // The table object is created here but not opened; openTable opens it when it is first needed.
    FTwain = std::make_unique<TTable>(GetServer()->Session(), cUserDataDb, cTwain);
}

void TTwainDefnServer::CloseDataSets()
{
    TBaseDefnServer::CloseDataSets();
    // Resetting the query deletes it, and the next OpenQuery creates a new one.
    FQuery.reset();
    FTwain->Close();
}

// ---- feature, flag and current image ----

void TTwainDefnServer::SetDiagFeature(TDiagFeature df)
{
    df = normalised(df);
    // A feature that normalises to the current one keeps the open view.
    if (df == FDiagFeature)
        return;
    FDiagFeature = df;
    closeView();
}

void TTwainDefnServer::SyncDiagFeature()
{
    // Pages other than these three leave the feature as it is.
    switch (FIniFiler->FActivePage) {
    case apXct:
        SetDiagFeature(dfXct);
        break;
    case apMed:
        SetDiagFeature(dfMedulla);
        break;
    case apCut:
        SetDiagFeature(dfCuticle);
        break;
    default:
        break;
    }
}

void TTwainDefnServer::SetAllSamples(bool b)
{
    if (b == FIniFiler->FAllSamples)
        return;
    FIniFiler->FAllSamples = b;
    // The view changes between one sample and the whole feature, so it is rebuilt on next use.
    closeView();
}

bool TTwainDefnServer::AllSamples() const
{
    return FIniFiler->FAllSamples;
}

int* TTwainDefnServer::currentIdField() const
{
    // The ids live in the ini filer, one for each feature. Any other feature has no field, so its
    // id reads as 0 and setting it does nothing.
    switch (FDiagFeature) {
    case dfXct:
        return &FIniFiler->FTwainIdXct;
    case dfMedulla:
        return &FIniFiler->FTwainIdMed;
    case dfCuticle:
        return &FIniFiler->FTwainIdCut;
    default:
        return nullptr;
    }
}

int TTwainDefnServer::GetTwainId() const
{
    const int* id = currentIdField();
    return id ? *id : 0;
}

void TTwainDefnServer::SetTwainId(int id)
{
    if (int* field = currentIdField())
        *field = id;
}

bool TTwainDefnServer::UpdateTwainId(int b, int n, TDiagFeature df)
{
    // PackBatchNo throws for dfNone or for a sample or number out of range.
    const int id = PackBatchNo(b, n, df);
    // The open view may be another sample's; it would not find the new image.
    if (sampleOf(id) != GetTwainSample())
        closeView();
    SetTwainId(id);
    // OpenQuery resets the id to 0 when the view has no such row, which makes the result false.
    OpenQuery();
    return GetTwainId() > 0;
}

int TTwainDefnServer::GetTwainSample() const
{
    return sampleOf(GetTwainId());
}

void TTwainDefnServer::SetTwainSample(int s)
{
    if (!currentIdField() || s == GetTwainSample())
        return;
    // A new sample starts at image 1; if that image does not exist, the next OpenQuery clears the
    // id to 0.
    SetTwainId(PackBatchNo(s, 1, FDiagFeature));
    closeView();
}

int TTwainDefnServer::GetTwainNumber() const
{
    return numberOf(GetTwainId());
}

void TTwainDefnServer::SetTwainNumber(int n)
{
    if (!currentIdField() || n == GetTwainNumber())
        return;
    // The sample is unchanged, so the open view is kept and OpenQuery only moves within it.
    SetTwainId(PackBatchNo(GetTwainSample(), n & 0xFF, FDiagFeature));
}

int TTwainDefnServer::PackBatchNo(int b, int n, int df)
{
    const QString who = QStringLiteral("TTwainDefnServer.PackBatchNo\r\n");
    if (df == dfNone)
        throw EVelloraError(who + QStringLiteral("Cant save image for an undefined feature type."));
    // The feature is normalised before it is checked, so cuticle scale features pack as dfCuticle.
    df = normalised(TDiagFeature(df));
    const auto outOfRange = [&](const char* what, int value, int max) {
        return EVelloraError(who + QStringLiteral("The %1 %2 is outside the range 0 to %3.")
                                       .arg(QLatin1String(what))
                                       .arg(value)
                                       .arg(max));
    };
    if (n < 0 || n > cMaxSampleImages)
        throw outOfRange("image number", n, cMaxSampleImages);
    if (df < 0 || df > 255)
        throw outOfRange("feature", df, 255);
    if (b < 0 || b > cMaxSample)
        throw outOfRange("sample number", b, cMaxSample);
    // For example, sample 3, feature 2 and image 5 give 3 * 65536 + 2 * 256 + 5 = 197125.
    return int((uint32_t(b) << 16) + uint32_t(df) * 256 + uint32_t(n));
}

void TTwainDefnServer::UnPackBatchNo(int bn, int& b, int& df, int& n)
{
    b = sampleOf(bn);
    n = numberOf(bn);
    df = (bn >> 8) & 0xFF;
}

// ---- the current view ----

bool TTwainDefnServer::viewOpen() const
{
    return FQuery && FQuery->Active();
}

void TTwainDefnServer::closeView()
{
    if (FQuery)
        FQuery->Close();
}

void TTwainDefnServer::openTable()
{
    if (!FTwain->Active())
        FTwain->Open();
}

TSqlStatement TTwainDefnServer::viewStatement() const
{
    // The view covers every sample of the feature, or else only the current sample's id range.
    if (AllSamples())
        return TSqlStatements::BrowseTwainFeature(FDiagFeature);
    const int s = GetTwainSample();
    return TSqlStatements::BrowseTwainSample(lower(s, FDiagFeature), upper(s, FDiagFeature),
                                             FDiagFeature);
}

int TTwainDefnServer::OpenQuery()
{
    openTable();
    if (!FQuery) {
        FQuery = std::make_unique<TQuery>(GetServer()->Session());
        FQuery->SetDatabaseName(cUserDataDb);
    }
    // An open view is reused, so repeated calls do not run the statement again.
    if (!FQuery->Active()) {
        FQuery->SetStatement(viewStatement());
        FQuery->Open();
    }
    if (FQuery->IsEmpty()) {
        SetTwainId(0);
        return 0;
    }
    // The view's cursor is moved onto the current id, and FindKey then puts the table on the same
    // record for reads and edits. If either lookup fails, the current id becomes 0.
    if (!FQuery->Locate(cId, GetTwainId()))
        SetTwainId(0);
    if (GetTwainId() > 0 && !FTwain->FindKey({GetTwainId()}))
        SetTwainId(0);
    return FQuery->RecordCount();
}

bool TTwainDefnServer::Eof()
{
    // RecNo counts from 1, so the view is at its end when it stands on its last row. For example,
    // row 5 of 5 gives true.
    return OpenQuery() == 0 || FQuery->RecNo() >= FQuery->RecordCount();
}

bool TTwainDefnServer::Bof()
{
    return OpenQuery() == 0 || FQuery->RecNo() < 2;
}

bool TTwainDefnServer::readRow(const TDataSet& ds, TJpegImage& g, bool& hasId, QStringList& ss,
                               QString& s)
{
    // GetImage returns the member FJpeg, which the next call overwrites, so the image is copied
    // here.
    const TJpegImage* image = GetImage(ds);
    g = image ? *image : TJpegImage();
    hasId = !ds.FieldByName(cLatin).AsString().isEmpty();
    // The text is always built from FTwain and the current id, whatever data set is passed.
    ToStrings(s, ss);
    return image != nullptr;
}

bool TTwainDefnServer::CurrentRecord(TJpegImage& g, bool& hasId, QStringList& ss, QString& s)
{
    // Without a current image the table stands on no record of the view.
    if (OpenQuery() == 0 || GetTwainId() == 0)
        return false;
    return readRow(*FTwain, g, hasId, ss, s);
}

void TTwainDefnServer::makeViewRowCurrent()
{
    SetTwainId(FQuery->FieldByName(cId).AsInteger());
    FTwain->FindKey({GetTwainId()});
}

bool TTwainDefnServer::step(bool forward, TJpegImage& g, bool& hasId, QStringList& ss, QString& s)
{
    if (OpenQuery() == 0)
        return false;
    // A view whose current image was gone stands on its first row, which is next.
    const bool takeFirst = forward && GetTwainId() == 0;
    // When the first row is taken, the end check is skipped, so a view of one row still yields it.
    if (!takeFirst && (forward ? Eof() : Bof()))
        return false;
    if (takeFirst)
        FQuery->First();
    else if (forward)
        FQuery->Next();
    else
        FQuery->Prior();
    // The row the view moved to becomes the current id, and the table is moved onto it.
    makeViewRowCurrent();
    return readRow(*FTwain, g, hasId, ss, s);
}

bool TTwainDefnServer::NextRecord(TJpegImage& g, bool& hasId, QStringList& ss, QString& s)
{
    return step(true, g, hasId, ss, s);
}

bool TTwainDefnServer::PrevRecord(TJpegImage& g, bool& hasId, QStringList& ss, QString& s)
{
    return step(false, g, hasId, ss, s);
}

void TTwainDefnServer::ToStrings(QString& s, QStringList& ss)
{
    s.clear();
    ss.clear();
    if (!viewOpen() || FQuery->IsEmpty() || GetTwainId() == 0)
        return;
    GetMemo(*FTwain, ss);
    // This gives, for example, "Sample number 3, Image number 5" followed by the recording date,
    // then an identification line if the image has a Latin name, then the measurement lines.
    s = QStringLiteral("Sample number %1, Image number %2\r\nRecorded on %3")
            .arg(GetTwainSample())
            .arg(GetTwainNumber())
            .arg(FTwain->FieldByName(cCapDate).AsString());
    const QString latin = FTwain->FieldByName(cLatin).AsString();
    if (!latin.isEmpty())
        s += QStringLiteral("\r\nIdentified as %1 (%2) on %3")
                 .arg(latin, FTwain->FieldByName(cCommon).AsString(),
                      FTwain->FieldByName(cIdDate).AsString());
    for (const QString& line : MeasureLines(*FTwain))
        s += QStringLiteral("\r\n") + line;
}

// A calibration or measurements that cannot be read are said so, and measurements are not shown
// without the scale they were made at; the image and its other words still show.
QStringList TTwainDefnServer::MeasureLines(const TDataSet& record)
{
    TCalibration calibration;
    try {
        calibration = TImageMeasureFields::ReadCalibration(record);
    } catch (const EVelloraError& error) {
        return {error.message()};
    }
    QList<TMeasurement> measurements;
    try {
        measurements = TImageMeasureFields::ReadMeasurements(record);
    } catch (const EVelloraError& error) {
        return {TMeasureText::Calibration(calibration), error.message()};
    }
    // A record with no scale and no measurements gives no lines, so MeasuredImagesOf leaves it
    // out.
    if (!calibration.IsValid() && measurements.isEmpty())
        return {};
    // The calibration line comes first, then the measurements in the calibration's µm per pixel.
    return QStringList{TMeasureText::Calibration(calibration)} +
           TMeasureText::Lines(measurements, calibration.UmPerPixel);
}

QList<TTwainDefnServer::TMeasuredImage> TTwainDefnServer::MeasuredImagesOf(TDefnServer& server,
                                                                           const QString& latin)
{
    QList<TMeasuredImage> images;
    // A database without the Twain table gives an empty list rather than an error.
    if (latin.isEmpty() || !server.HasTable(cUserDataDb, cTwain))
        return images;
    // A separate table object is used, so the server's own table position is not changed; every
    // row of every feature is scanned.
    TTable table(server.GetServer()->Session(), cUserDataDb, cTwain);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.FieldByName(cLatin).AsString() != latin)
            continue;
        const QStringList lines = MeasureLines(table);
        if (lines.isEmpty())
            continue;
        int sample = 0;
        int df = 0;
        int number = 0;
        UnPackBatchNo(table.FieldByName(cId).AsInteger(), sample, df, number);
        const QString feature = server.GetDefn()->FeatureToLong(TDiagFeature(df));
        images << TMeasuredImage{
            QStringLiteral("%1: image %2 of sample %3").arg(feature).arg(number).arg(sample),
            lines};
    }
    return images;
}

// ---- numbering ----

std::unique_ptr<TQuery> TTwainDefnServer::select(const TSqlStatement& statement)
{
    // The query is already open when it is returned, and the caller owns it.
    auto query = std::make_unique<TQuery>(GetServer()->Session());
    query->SetDatabaseName(cUserDataDb);
    query->SetStatement(statement);
    query->Open();
    return query;
}

void TTwainDefnServer::execute(const TSqlStatement& statement)
{
    TQuery query(GetServer()->Session());
    query.SetDatabaseName(cUserDataDb);
    query.SetStatement(statement);
    query.ExecSQL();
}

int TTwainDefnServer::NextTwainId(int sample, TDiagFeature df)
{
    df = normalised(df);
    // The new image takes the number after the highest one in the sample, so numbers freed by
    // deletion are not reused.
    return PackBatchNo(sample, sampleUse(sample, df).last + 1, df);
}

int TTwainDefnServer::NextBatch()
{
    const auto query = select(TSqlStatements::NextTwainSampleIds(FDiagFeature));
    if (query->IsEmpty())
        return 1;
    query->Last();
    // The result is the sample after the one in the query's last row, or 1 when the feature has no
    // images.
    return sampleOf(query->FieldByName(cId).AsInteger()) + 1;
}

int TTwainDefnServer::MaxBatch()
{
    const auto query = select(TSqlStatements::AllTwainIds());
    if (query->IsEmpty())
        return 1;
    query->Last();
    // As NextBatch, but over the ids of all features.
    return sampleOf(query->FieldByName(cId).AsInteger()) + 1;
}

// ---- changes ----

bool TTwainDefnServer::InsertRecord(const TwainImageLists::TImageRec& ip, TDiagFeature df)
{
    return InsertRecords({ip}, df);
}

TTwainDefnServer::TSampleUse TTwainDefnServer::sampleUse(int sample, TDiagFeature df)
{
    const auto query =
        select(TSqlStatements::NextTwainImageIds(lower(sample, df), upper(sample, df), df));
    TSampleUse use;
    // This counts the sample's images and takes the image number of the query's last row.
    use.count = query->RecordCount();
    if (use.count > 0) {
        query->Last();
        use.last = numberOf(query->FieldByName(cId).AsInteger());
    }
    return use;
}

bool TTwainDefnServer::InsertRecords(const QList<TwainImageLists::TImageRec>& images,
                                     TDiagFeature df)
{
    // The view is closed before the rows change and again after, so it is rebuilt with the new
    // rows.
    closeView();
    openTable();
    // Numbering uses the normalised feature, which becomes the store's current one.
    SetDiagFeature(df);
    QHash<int, TSampleUse> uses;
    QHash<int, int> adding;
    for (const TwainImageLists::TImageRec& ip : images) {
        if (!uses.contains(ip.FBatch))
            uses.insert(ip.FBatch, sampleUse(ip.FBatch, FDiagFeature));
        ++adding[ip.FBatch];
    }
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        const int more = adding.value(it.key());
        // Both the count and the last number are checked. For example, 3 images already numbered
        // up to 254 plus 2 new ones would reach 256, so the call is refused, although 5 images is
        // within the limit.
        if (it->count + more > cMaxSampleImages || it->last + more > cMaxSampleImages) {
            FMainForm->ShowError(cSampleLimit +
                                 QStringLiteral("Please add the images to a new sample."));
            return false;
        }
    }
    // All or nothing: a failure part way leaves the table as it was.
    FTwain->StartTransaction();
    try {
        for (const TwainImageLists::TImageRec& ip : images)
            insertOne(ip, PackBatchNo(ip.FBatch, ++uses[ip.FBatch].last, FDiagFeature));
        FTwain->Commit();
    } catch (...) {
        if (FTwain->InTransaction())
            FTwain->Rollback();
        // The error is rethrown after any rollback, so the caller sees it.
        throw;
    }
    closeView();
    return true;
}

void TTwainDefnServer::insertOne(const TwainImageLists::TImageRec& ip, int id)
{
    TEditGuard guard(*FTwain);
    FTwain->Insert();
    FTwain->FieldByName(cId).SetAsInteger(id);
    FTwain->FieldByName(cDiagFeature).SetAsInteger(FDiagFeature);
    // An empty image is stored as a null field, and GetImage gives null for it.
    SetImage(*FTwain, ip.FImage.IsEmpty() ? nullptr : &ip.FImage);
    SetMemo(*FTwain, ip.FStrings);
    FTwain->FieldByName(cCapDate).SetAsString(ip.FCapDate);
    // An invalid calibration writes no calibration fields.
    if (ip.FCalibration.IsValid())
        TImageMeasureFields::WriteCalibration(*FTwain, ip.FCalibration);
    FTwain->Post();
}

bool TTwainDefnServer::editCurrent(const std::function<void(TDataSet&)>& change)
{
    // Without a current record, the change is not applied and the result is false.
    if (OpenQuery() == 0 || GetTwainId() == 0)
        return false;
    TEditGuard guard(*FTwain);
    FTwain->Edit();
    change(*FTwain);
    FTwain->Post();
    return true;
}

bool TTwainDefnServer::UpdateRecord(const QStringList& ss)
{
    return editCurrent([&ss](TDataSet& record) { SetMemo(record, ss); });
}

TCalibration TTwainDefnServer::CurrentCalibration()
{
    if (OpenQuery() == 0 || GetTwainId() == 0)
        return TCalibration{};
    // A calibration that cannot be read throws; CurrentCalibrated turns that into false.
    return TImageMeasureFields::ReadCalibration(*FTwain);
}

bool TTwainDefnServer::CurrentCalibrated()
{
    try {
        return CurrentCalibration().IsValid();
    } catch (const EVelloraError&) {
        return false;
    }
}

QList<TMeasurement> TTwainDefnServer::CurrentMeasurements()
{
    if (OpenQuery() == 0 || GetTwainId() == 0)
        return {};
    return TImageMeasureFields::ReadMeasurements(*FTwain);
}

bool TTwainDefnServer::SetCurrentCalibration(const TCalibration& calibration)
{
    // Measurements already made follow the new scale; ones that cannot be read stay as they are.
    std::optional<QList<TMeasurement>> rescaled;
    try {
        rescaled = CurrentMeasurements();
        // The existing measurements are converted to the new µm per pixel before the calibration
        // is written.
        for (TMeasurement& measurement : *rescaled)
            measurement = measurement.Rescaled(calibration.UmPerPixel);
    } catch (const EVelloraError&) {
        // Measurements that cannot be read are not written back, so only the calibration changes.
        rescaled.reset();
    }
    return editCurrent([&](TDataSet& record) {
        TImageMeasureFields::WriteCalibration(record, calibration);
        if (rescaled)
            TImageMeasureFields::WriteMeasurements(record, *rescaled);
    });
}

bool TTwainDefnServer::SetCurrentMeasurements(const QList<TMeasurement>& measurements)
{
    return editCurrent([&measurements](TDataSet& record) {
        TImageMeasureFields::WriteMeasurements(record, measurements);
    });
}

bool TTwainDefnServer::DeleteRecord()
{
    OpenQuery();
    if (GetTwainId() > 0) {
        FTwain->Delete();
        // The view still holds the deleted row until closeView, so the next row, or else the
        // previous one, is read from it. For example, deleting row 3 of 3 makes row 2 current, and
        // deleting the only row clears the id.
        if (FQuery->RecNo() < FQuery->RecordCount()) {
            FQuery->Next();
            SetTwainId(FQuery->FieldByName(cId).AsInteger());
        } else if (FQuery->RecNo() < 2) {
            SetTwainId(0);
        } else {
            FQuery->Prior();
            SetTwainId(FQuery->FieldByName(cId).AsInteger());
        }
    }
    closeView();
    // The result reports whether the table holds any record at all, of any feature.
    return !FTwain->IsEmpty();
}

bool TTwainDefnServer::MoveRecord(TDiagFeature dst, int sample)
{
    if (OpenQuery() == 0 || GetTwainId() == 0)
        return false;
    dst = normalised(dst);
    const TSampleUse use = sampleUse(sample, dst);
    // A sample is full once its last number reaches 255, however few images it holds.
    if (use.last >= cMaxSampleImages) {
        FMainForm->ShowError(cSampleLimit + QStringLiteral("Sample %1 is full: please move the "
                                                           "image to another sample.")
                                                .arg(sample));
        return false;
    }
    const int id = PackBatchNo(sample, use.last + 1, dst);
    {
        TEditGuard guard(*FTwain);
        FTwain->Edit();
        // The key changes in place, but the current id keeps the old value; the next OpenQuery
        // finds no such row and sets it to 0.
        FTwain->FieldByName(cId).SetAsInteger(id);
        FTwain->FieldByName(cDiagFeature).SetAsInteger(dst);
        FTwain->Post();
    }
    closeView();
    FTwain->Refresh();
    return true;
}

void TTwainDefnServer::ClearAll()
{
    // The table is closed before the bulk delete, and openTable reopens it on next use.
    FTwain->Close();
    closeView();
    execute(TSqlStatements::DeleteTwainFeature(FDiagFeature));
    SetTwainId(0);
}

void TTwainDefnServer::Clear()
{
    if (AllSamples()) {
        // When all samples are viewed, clearing removes the whole feature.
        ClearAll();
        return;
    }
    FTwain->Close();
    closeView();
    const int s = GetTwainSample();
    execute(TSqlStatements::DeleteTwainSample(lower(s, FDiagFeature), upper(s, FDiagFeature),
                                              FDiagFeature));
    SetTwainId(0);
}

int TTwainDefnServer::IdentifyRecord()
{
    // An image can be identified only while a species is selected and a current record exists.
    if (FIniFiler->GetSelectLevel() != ltSpecies || OpenQuery() == 0 || GetTwainId() == 0)
        return 0;
    TTable species(GetServer()->Session(), cHierarchyDb, QStringLiteral("species"));
    species.Open();
    if (!species.FindKey({FIniFiler->GetSelectId()}))
        return 0;
    TEditGuard guard(*FTwain);
    FTwain->Edit();
    FTwain->FieldByName(cIdDate).SetAsString(NowText());
    FTwain->FieldByName(cLatin).SetAsString(species.FieldByName(cLatin).AsString());
    FTwain->FieldByName(cCommon).SetAsString(species.FieldByName(cCommon).AsString());
    FTwain->Post();
    // The result is the table's record number, or 0 when that is negative.
    return std::max(FTwain->RecNo(), 0);
}

void TTwainDefnServer::Reverse()
{
    if (OpenQuery() == 0 || GetTwainId() == 0)
        return;
    TEditGuard guard(*FTwain);
    FTwain->Edit();
    // Clearing these fields makes the image read as not identified, since readRow and ToStrings
    // test the Latin name.
    for (const QString& field : {cLatin, cCommon, cIdDate})
        FTwain->FieldByName(field).Clear();
    FTwain->Post();
}

// ---- lists and choosers ----

void TTwainDefnServer::FillList(TwainImageLists::TImageRecList& list)
{
    // The list gets one record per row in query order, and then Layout turns the current image's
    // flag into the selection.
    list.clearList();
    const int s = GetTwainSample();
    const TSqlStatement statement =
        AllSamples() ? TSqlStatements::TwainFeatureImages(FDiagFeature)
                     : TSqlStatements::TwainSampleImages(lower(s, FDiagFeature),
                                                         upper(s, FDiagFeature), FDiagFeature);
    {
        // The query is scoped, so it is released before the list is laid out.
        const auto query = select(statement);
        for (query->First(); !query->Eof(); query->Next()) {
            TwainImageLists::TImageRec rec;
            const int id = query->FieldByName(cId).AsInteger();
            if (const TJpegImage* image = GetImage(*query))
                rec.FImage = *image;
            GetMemo(*query, rec.FStrings);
            rec.FLatin = query->FieldByName(cLatin).AsString();
            rec.FCommon = query->FieldByName(cCommon).AsString();
            rec.FCapDate = query->FieldByName(cCapDate).AsString();
            rec.FIdDate = query->FieldByName(cIdDate).AsString();
            rec.FBatch = sampleOf(id);
            rec.FNumber = numberOf(id);
            rec.FSelected = id == GetTwainId();
            list.AddImage(rec, FDiagFeature);
        }
    }
    list.Layout();
}

int TTwainDefnServer::fillChooser(QStringList& cb, const std::function<TSqlStatement()>& statement,
                                  int (*part)(int), int (TTwainDefnServer::*current)() const,
                                  void (TTwainDefnServer::*choose)(int))
{
    // While all samples are viewed, the chooser stays empty and the result is -1.
    cb.clear();
    if (AllSamples())
        return -1;
    {
        const auto query = select(statement());
        for (query->First(); !query->Eof(); query->Next()) {
            const int id = query->FieldByName(cId).AsInteger();
            // When there is no current image, the first row becomes current.
            if (GetTwainId() == 0)
                SetTwainId(id);
            const QString entry = QString::number(part(id));
            // Entries are kept once each. For example, ids in samples 1, 1 and 3 give "1" and "3",
            // and a current sample of 3 returns index 1.
            if (!cb.contains(entry))
                cb << entry;
        }
    }
    const int index = int(cb.indexOf(QString::number((this->*current)())));
    if (index >= 0)
        return index;
    (this->*choose)(cb.isEmpty() ? 0 : cb.first().toInt());
    return cb.isEmpty() ? -1 : 0;
}

int TTwainDefnServer::GetSamples(QStringList& cb)
{
    return fillChooser(
        cb, [this] { return TSqlStatements::TwainFeatureImageIds(FDiagFeature); }, sampleOf,
        &TTwainDefnServer::GetTwainSample, &TTwainDefnServer::SetTwainSample);
}

int TTwainDefnServer::GetImgNos(QStringList& cb)
{
    return fillChooser(
        cb,
        [this] {
            const int s = GetTwainSample();
            return TSqlStatements::TwainSampleImageIds(lower(s, FDiagFeature),
                                                       upper(s, FDiagFeature), FDiagFeature);
        },
        numberOf, &TTwainDefnServer::GetTwainNumber, &TTwainDefnServer::SetTwainNumber);
}

// ---- blobs ----

const TJpegImage* TTwainDefnServer::GetImage(const TDataSet& ds)
{
    const TField& field = ds.FieldByName(cImage);
    if (field.IsNull())
        return nullptr;
    // The pointer refers to FJpeg and stays valid only until the next GetImage call.
    FJpeg = TJpegImage::FromBytes(field.AsBytes());
    return &FJpeg;
}

void TTwainDefnServer::GetMemo(const TDataSet& ds, QStringList& ss)
{
    ss.clear();
    const TField& field = ds.FieldByName(cMemo);
    if (field.IsNull())
        return;
    QString text = field.AsString();
    // Line ends are reduced to LF and one trailing newline is dropped. For example, "a\r\nb\r\n"
    // gives "a" and "b", while an empty memo gives one empty line.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    ss = text.split(QLatin1Char('\n'));
}

void TTwainDefnServer::SetImage(TDataSet& ds, const TJpegImage* g)
{
    TField& field = ds.FieldByName(cImage);
    if (g)
        field.SetAsBytes(g->Data());
    else
        field.Clear();
}

void TTwainDefnServer::SetMemo(TDataSet& ds, const QStringList& sl)
{
    // Lines are joined with CRLF, which GetMemo splits apart again.
    ds.FieldByName(cMemo).SetAsString(sl.join(QStringLiteral("\r\n")));
}

QString TTwainDefnServer::NowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    // The text is the system locale's short date, then its long time format.
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}
