#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <vector>

class TSession;
class TTable;

// The states of a feature as its definition table names them: the number in the field
// "feature" and the words in the field "label", in the table's order. The criteria texts, the
// command line and the exported key all name the states by these words.
class TStateLabels
{
public:
    struct TState
    {
        int FCode = 0;
        QString FLabel;
    };

    // Reads every record of table, which is open, from the first; the table is left at its end.
    explicit TStateLabels(TTable& table);
    // Reads the definition table of df on session, opened for the reading only.
    TStateLabels(TSession& session, TDiagFeature df);

    const std::vector<TState>& States() const { return FStates; }
    // The label of the state, or nullptr when the table has no record of it.
    const QString* Find(int code) const;

private:
    void read(TTable& table);

    std::vector<TState> FStates;
};
