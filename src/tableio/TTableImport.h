#pragma once

#include "TCsvTable.h"
#include "TTableMapping.h"
#include "TTablePreview.h"

#include <QList>
#include <functional>

class TDefnServer;
class TIniFiler;
class TTableWords;

// Brings the species of a spreadsheet into the reference data: first a preview that reads
// every row as the mapping says, checks it as the editor checks a species (and, across the
// rows, that no two share a name and that each new order or family lies in one place), and
// marks every problem cell; then, only when there is none, every species saved in one
// transaction through the same writer as the editor, so that a failure or a kill leaves the
// data as it was. The data's tables must not be open elsewhere while it writes (close the
// data sets first, as for an import).
class TTableImport
{
public:
    // Given each data row's index and record once its cells are read and before it is checked:
    // what a spreadsheet cannot hold (pictures) is added there, and what keeps it from being
    // added goes to problems.
    using TRowFinisher =
        std::function<void(int row, TSpeciesRecord& record, QStringList& problems)>;

    TTableImport(TDefnServer& defnServer, TIniFiler& iniFiler);
    ~TTableImport();

    void SetRowFinisher(TRowFinisher finisher) { FFinisher = std::move(finisher); }

    // progress is told the rows read so far and the number in all.
    TTablePreview Preview(const TCsvTable& table, const TTableMapping& mapping,
                          const std::function<void(int, int)>& progress = {}) const;
    // Saves the preview's species and returns their ids. Raises EVelloraError, with nothing
    // written, when the preview has problems, or names new orders or families and createTaxa
    // is false, or the tables cannot be written.
    QList<int> Write(const TTablePreview& preview, bool createTaxa,
                     const std::function<void(int, int)>& progress = {});

private:
    void CheckAcross(const TTableMapping& mapping, TTablePreview& preview) const;

    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
    TRowFinisher FFinisher;
};
