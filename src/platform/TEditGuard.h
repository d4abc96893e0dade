#pragma once

#include "TDataSet.h"

// Cancels an edit or insert that has not been posted when the guard goes out of scope, so a
// failure between Edit and Post leaves the table as it was:
//     TEditGuard guard(table);
//     table.Edit();
//     table.FieldByName("Memo").SetAsString(text); // may throw
//     table.Post();
class TEditGuard
{
public:
    explicit TEditGuard(TDataSet& dataSet) : FDataSet(dataSet) {}
    ~TEditGuard() { FDataSet.Cancel(); }
    TEditGuard(const TEditGuard&) = delete;
    TEditGuard& operator=(const TEditGuard&) = delete;

private:
    TDataSet& FDataSet;
};
