#pragma once

#include "TReferenceRecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TSession;

// Brings the reference species of a newer release (an installer's medium, a newer package's data)
// into a data folder that the user may have changed, by the folder's record of the release it was
// made from (TReferenceRecord):
// - a release species the folder lacks arrives; one the user deleted stays deleted;
// - a reference species the user has not changed is replaced by the release's version;
// - a species the user changed keeps the user's version, and one of the user's own stays;
// - a new release species whose id the user's own species holds arrives under a free id;
// - without a record, a species of the same id and Latin name counts as the user's version.
// A taxon a species arrives with joins the folder's taxon of the same Latin name, or comes under
// a free id. The species tables change in one transaction: a failure or a kill leaves them as
// they were. The record is written afterwards; a merge run again over its own result changes
// nothing, so a kill between the two loses nothing either. The folder's tables must not be open
// elsewhere meanwhile.
class TReferenceMerge
{
public:
    enum TOutcome
    {
        moAdded,       // a release species the folder lacked
        moMoved,       // added under another id, since its own was the user's
        moUpdated,     // a reference species the user had not changed, now the release's version
        moKeptChanged, // a reference species the user changed: the user's version stays
        moKeptOwn,     // a species of the user's own
        moKeptDeleted, // a reference species the user deleted, not brought back
        moSame         // the same in the release and the folder
    };

    struct TLine
    {
        TOutcome Outcome;
        int Id = 0; // in the folder
        QString Latin;
        int ReleaseId = 0;

        // One line for a log, in plain words.
        QString Text() const;
    };

    // Raises EVelloraError when either folder's species tables cannot be read.
    TReferenceMerge(const QString& dataDir, const QString& releaseDir);
    ~TReferenceMerge();
    TReferenceMerge(const TReferenceMerge&) = delete;
    TReferenceMerge& operator=(const TReferenceMerge&) = delete;

    // What a merge would do, species by species; nothing is written.
    QList<TLine> Plan() const;
    // How many species a merge would add or update.
    int Pending() const;
    // Whether the folder holds exactly the reference species of its record, none changed, so
    // that its tables may be replaced by the release's whole.
    bool Untouched() const;
    // Merges and writes the folder's record. Raises EVelloraError, the tables as they were.
    QList<TLine> Merge();
    // Called once the tables are about to be written, and after each species written.
    void SetStepHandler(std::function<void()> step) { FStep = std::move(step); }

    // Writes the record of a folder that holds a release's tables as they came (a new
    // installation, a fresh private copy).
    static void RecordRelease(const QString& dataDir);

private:
    struct TSide;
    struct TAction;
    QList<TAction> Actions() const;
    TReferenceRecord NewRecord(const QList<TAction>& actions) const;

    QString FDataDir;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TSide> FFolder;
    std::unique_ptr<TSide> FRelease;
    TReferenceRecord FRecord;
    bool FHasRecord = false;
    std::function<void()> FStep;
};
