#pragma once

#include "TJpegImage.h"
#include "data/TBaseDefnServer.h"
#include "measure/TCalibration.h"
#include "measure/TMeasurement.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TQuery;
struct TSqlStatement;

namespace TwainImageLists {
struct TImageRec;
class TImageRecList;
} // namespace TwainImageLists

// The store of the user's recorded sample images: the only code that reads and writes the
// "Twain" table of the user database. An image's key packs its sample, feature and image number
// (sample * 65536 + feature * 256 + number), so ordering by key orders by sample, then feature,
// then number. The current image of each feature lives in the settings, so it survives a
// restart. The store keeps one view open (one sample of the current feature, or all samples of
// it) and steps through it; every change that would select other rows closes the view.
//
// Every write is one transaction of the table's file: a failure (disk full, read-only user
// folder) raises an error and leaves the table as it was.
class TTwainDefnServer : public TBaseDefnServer
{
public:
    TTwainDefnServer();
    ~TTwainDefnServer() override;

    void initialise(TMainFormLink* MainForm, TIniFiler* iniFiler, TDefnServer* defnServer) override;
    // Closes the table and frees the view (before the directories change or the program ends).
    void CloseDataSets() override;

    // The scale features count as the cuticle.
    void SetDiagFeature(TDiagFeature df);
    // Follows the active page of the settings: cross-section, medulla or cuticle.
    void SyncDiagFeature();
    TDiagFeature DiagFeature() const { return FDiagFeature; }
    void SetAllSamples(bool b);
    bool AllSamples() const;

    // The current image of the current feature; 0 for none, and always 0 for other features.
    int GetTwainId() const;
    void SetTwainId(int id);
    // Makes (b, n, df) current and opens the view; whether it exists.
    bool UpdateTwainId(int b, int n, TDiagFeature df);
    int GetTwainSample() const;
    // Another sample starts at its image 1, whether or not that exists.
    void SetTwainSample(int s);
    int GetTwainNumber() const;
    void SetTwainNumber(int n);
    QString TwainSampleStr() const { return QString::number(GetTwainSample()); }
    QString TwainNumberStr() const { return QString::number(GetTwainNumber()); }

    // Raises an error for feature dfNone and for numbers out of range.
    static int PackBatchNo(int b, int n, int df);
    static void UnPackBatchNo(int bn, int& b, int& df, int& n);

    // Opens the current view: the number of images in it.
    int OpenQuery();
    int GetCount() { return OpenQuery(); }
    bool Eof();
    bool Bof();

    // Read the current image (or step and read); false when there is none to read.
    bool CurrentRecord(TJpegImage& g, bool& hasId, QStringList& ss, QString& s);
    bool NextRecord(TJpegImage& g, bool& hasId, QStringList& ss, QString& s);
    bool PrevRecord(TJpegImage& g, bool& hasId, QStringList& ss, QString& s);

    // Stores a new image at the end of its sample; false, with the user told, when the sample
    // already holds the most images a sample can.
    bool InsertRecord(const TwainImageLists::TImageRec& ip, TDiagFeature df);
    // Stores several images in one transaction: all of them, or (refused or failed) none.
    bool InsertRecords(const QList<TwainImageLists::TImageRec>& images, TDiagFeature df);
    bool UpdateRecord(const QStringList& ss);
    // The calibration and measurements of the current image; none without a current image.
    TCalibration CurrentCalibration();
    QList<TMeasurement> CurrentMeasurements();
    // Whether the current image has a calibration that can be read: one that cannot is to be
    // given anew like a missing one.
    bool CurrentCalibrated();
    // Write them into the current image; false when there is none. A new calibration gives the
    // image's measurements their values at its scale. A table of an earlier version that could
    // not gain their fields raises an error and is left as it was.
    bool SetCurrentCalibration(const TCalibration& calibration);
    bool SetCurrentMeasurements(const QList<TMeasurement>& measurements);
    // Whether the table still holds any image.
    bool DeleteRecord();
    // Gives the current image a new feature and puts it at the end of sample; false, with the
    // user told, when that sample already holds the most images a sample can.
    bool MoveRecord(TDiagFeature dst, int sample);
    // Delete the images of the view / every image of the feature, without asking.
    void Clear();
    void ClearAll();

    // Marks the current image as the selected species: the record number, or 0 when no species
    // is selected or there is no current image.
    int IdentifyRecord();
    void Reverse();

    void ToStrings(QString& s, QStringList& ss);
    // The calibration and measurements of a record in words; none for an image with neither.
    static QStringList MeasureLines(const TDataSet& record);
    // A recorded image identified as a species, with its calibration and measurements in words.
    struct TMeasuredImage
    {
        QString Name; // "Cross section: image 3 of sample 2"
        QStringList Lines;
    };
    // The images identified as the species of that Latin name that have a calibration or a
    // measurement, in key order; none without a user image table.
    static QList<TMeasuredImage> MeasuredImagesOf(TDefnServer& server, const QString& latin);
    // One entry per image of the view, in key order.
    void FillList(TwainImageLists::TImageRecList& list);
    // The choosers' entries; the index of the one to select, -1 when there is none.
    int GetSamples(QStringList& cb);
    int GetImgNos(QStringList& cb);

    // The next new sample of the feature / of any feature, and the key of the next new image
    // of a sample (numbers freed by deletion are not reused).
    int NextBatch();
    int MaxBatch();
    int NextTwainId(int sample, TDiagFeature df);

    // Blobs of a data set positioned on a record. GetImage gives the store's picture, replaced
    // by the next read; nullptr when the record has none.
    const TJpegImage* GetImage(const TDataSet& ds);
    static void GetMemo(const TDataSet& ds, QStringList& ss);
    // Write into a record being edited or inserted; the caller posts.
    static void SetImage(TDataSet& ds, const TJpegImage* g);
    static void SetMemo(TDataSet& ds, const QStringList& sl);

    // The text the dates are stored as: the current local date and time.
    static QString NowText();

private:
    // What a sample of the current feature holds: how many images, and the highest number.
    struct TSampleUse
    {
        int count = 0;
        int last = 0;
    };

    int* currentIdField() const;
    TSampleUse sampleUse(int sample, TDiagFeature df);
    void insertOne(const TwainImageLists::TImageRec& ip, int id);
    bool viewOpen() const;
    void closeView();
    void openTable();
    // The bounds of one sample of a feature.
    int lower(int sample, int df) const { return PackBatchNo(sample, 0, df); }
    int upper(int sample, int df) const { return PackBatchNo(sample + 1, 0, df); }
    TSqlStatement viewStatement() const;
    // Runs a SELECT on its own query; the query is left open on the result.
    std::unique_ptr<TQuery> select(const TSqlStatement& statement);
    void execute(const TSqlStatement& statement);
    bool readRow(const TDataSet& ds, TJpegImage& g, bool& hasId, QStringList& ss, QString& s);
    bool step(bool forward, TJpegImage& g, bool& hasId, QStringList& ss, QString& s);
    void makeViewRowCurrent();
    bool locateCurrent();
    // Edits the current image's record with change and posts it; false without one.
    bool editCurrent(const std::function<void(TDataSet&)>& change);
    // Lists the samples or image numbers of the rows (part picks which) and chooses the
    // current one, or else the first.
    int fillChooser(QStringList& cb, const std::function<TSqlStatement()>& statement,
                    int (*part)(int), int (TTwainDefnServer::*current)() const,
                    void (TTwainDefnServer::*choose)(int));

    std::unique_ptr<TTable> FTwain;
    std::unique_ptr<TQuery> FQuery;
    TJpegImage FJpeg;
    TDiagFeature FDiagFeature = dfNone;
};
