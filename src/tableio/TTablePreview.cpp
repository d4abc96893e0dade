/*
 * Looks up the reasons the preview gives for one cell or one row.
 */
#include "TTablePreview.h"

QStringList TTablePreview::ReasonsAt(int row, int column) const
{
    QStringList reasons;
    // Reasons come in the order of Problems; a cell with none gives an empty list.
    for (const TProblem& problem : Problems)
        if (problem.Row == row && problem.Column == column)
            reasons << problem.Reason;
    return reasons;
}
