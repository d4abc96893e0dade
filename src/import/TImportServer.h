#pragma once

#include "data/TTableLayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDatabase;
class TDefnServer;
class TIniFiler;
class TIntList;
class TTable;
class TUnZip;

// Where an import reports: its message list and its gauge (0 to 100). The gauge is set between
// records, so it is also where the caller lets pending window messages (a Cancel click) run.
struct TImportOutput
{
    std::function<void()> Clear;
    std::function<void(const QString&)> Add;
    std::function<void(int)> Gauge;
};

// Merges an import package into the reference and user databases. Every table the package
// brings is checked before anything is written; each target table is then merged in one
// transaction, so a failure or a cancel drops the table in progress whole and keeps the ones
// already done.
class TImportServer
{
public:
    TImportServer();
    ~TImportServer();
    TImportServer(const TImportServer&) = delete;
    TImportServer& operator=(const TImportServer&) = delete;

    void initialise(TDefnServer* defnServer, TIniFiler* iniFiler);
    // Fills list with the ids of the package's species. Raises on failure.
    void DoImport(TIntList& list, const QString& path, bool overwrite, const TImportOutput& output);

    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel) { FCancel = cancel; }
    // What each merged table gained, for the closing message.
    const QStringList& Summary() const { return FSummary; }

    // How a package table maps onto its target.
    struct TMerge
    {
        TTableLayout Target;
        QStringList Required;
        // Species: a field the package lacks is written as 0. Elsewhere it stays untouched,
        // as does a null value.
        bool MissingAsZero = false;
    };

private:
    struct TStep;
    QList<TStep> Steps() const;
    void Expand(const QString& path, const QStringList& wanted);
    void CheckPackage(const QList<TStep>& steps);
    bool RunStep(const TStep& step, TIntList& list);
    bool MergeTable(TTable& source, TTable& target, const TMerge& merge, int gaugeFrom, int share,
                    const std::function<void(TTable&)>& perRecord);
    void ValidateTable(const QString& name);
    void CleanUp();
    void Report(const QString& line) const;
    void SetGauge(int value) const;

    TIniFiler* FIniFiler = nullptr;
    TDefnServer* FDefnServer = nullptr;
    std::unique_ptr<TDatabase> FImportDb;
    std::unique_ptr<TUnZip> FUnZip;
    QString FImportName;
    const TImportOutput* FOutput = nullptr;
    bool FOverwrite = false;
    bool FCancel = false;
    bool FImages = false;
    bool FMaps = false;
    QStringList FSummary;
};
