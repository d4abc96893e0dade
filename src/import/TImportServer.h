#pragma once

#include "core/Vocabulary.h"
#include "data/TTableLayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDatabase;
class TDefnServer;
class TIniFiler;
class TIntList;
class TJointTransaction;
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
// brings is checked before anything is written; then all target tables are merged, and given
// the empty records every species needs, in one transaction: a failure, a cancel or a kill of
// the program leaves them all as they were.
class TImportServer
{
public:
    // Species ids are kept in the low half of the packed level ids.
    static constexpr int cMaxSpeciesId = 0xFFFF;

    TImportServer();
    ~TImportServer();
    TImportServer(const TImportServer&) = delete;
    TImportServer& operator=(const TImportServer&) = delete;

    void initialise(TDefnServer* defnServer, TIniFiler* iniFiler);
    // Fills list with the ids of the package's species. True when the package was merged, false
    // when a cancel stopped it (and nothing changed). Raises on failure, with nothing changed.
    bool DoImport(TIntList& list, const QString& path, bool overwrite, const TImportOutput& output);

    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel) { FCancel = cancel; }
    // What each merged table gained and which of the package's fields it left out, for the
    // closing message; empty unless the last import was merged.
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
    void CheckWorkDir() const;
    void Expand(const QString& path, const QStringList& wanted);
    void CheckPackage(const QList<TStep>& steps);
    // Raises EVelloraError for a species id out of range or a name with a control character.
    void CheckRecords(const TStep& step);
    // Raises EVelloraError for a package species whose order or family lies elsewhere.
    void CheckPlaces() const;
    QString TaxonName(TLevelType level, int id) const;
    bool Merge(const QList<TStep>& steps, TIntList& list);
    bool RunStep(const TStep& step, TIntList& list, TJointTransaction& joint);
    bool MergeTable(TTable& source, TTable& target, const TMerge& merge, int gaugeFrom, int share,
                    const std::function<void(TTable&)>& perRecord);
    void StoreEverywhere(const TIntList& list, TJointTransaction& joint) const;
    void FillMissingRecords(const QStringList& tables, TJointTransaction& joint);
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
