#include "TIntList.h"

#include "EVelloraError.h"
#include "TGroupFile.h"

#include <algorithm>
#include <utility>

void TIntList::SetSorted(bool aSort)
{
    FSorted = aSort;
    if (FSorted)
        std::sort(FInts.begin(), FInts.end());
}

// A sorted list is always in ascending order, so the first entry not less than the number is
// where the walk from the start would stop.
int TIntList::AddInt(int32_t inte)
{
    if (!FSorted) {
        if (!FInts.contains(inte))
            FInts.append(inte);
        return Count();
    }
    // Lists are mostly built in ascending order: the new number then simply goes on the end.
    if (FInts.isEmpty() || std::as_const(FInts).back() < inte) {
        FInts.append(inte);
        return Count();
    }
    const auto at = std::lower_bound(FInts.cbegin(), FInts.cend(), inte);
    if (at == FInts.cend() || *at != inte)
        FInts.insert(at - FInts.cbegin(), inte);
    return Count();
}

void TIntList::insertSorted(int32_t inte)
{
    FInts.insert(std::lower_bound(FInts.begin(), FInts.end(), inte), inte);
}

int TIntList::InList(int32_t inte) const
{
    if (!FSorted)
        return int(FInts.indexOf(inte));
    const auto at = std::lower_bound(FInts.begin(), FInts.end(), inte);
    return at != FInts.end() && *at == inte ? int(at - FInts.begin()) : -1;
}

int32_t TIntList::GetInt(int index) const
{
    if (index < 0 || index >= Count())
        throw EVelloraError(QString("TIntList.GetInt: List index out of bounds (%1)").arg(index));
    return FInts.at(index);
}

int TIntList::RemoveIndex(int index)
{
    if (index >= 0 && index < Count())
        FInts.removeAt(index);
    return Count();
}

void TIntList::assign(const TIntList& list)
{
    FInts = list.FInts;
    FSorted = list.FSorted;
}

bool TIntList::ReadFromFile(const QString& fName, bool* whole)
{
    TGroupFile file(fName);
    if (!file.Read("TIntList.ReadFromFile"))
        return false;
    FInts = file.Ids();
    if (FSorted)
        std::sort(FInts.begin(), FInts.end());
    if (whole)
        *whole = file.Bare();
    return true;
}

// Only the lines of ids that join or leave the list change: the user's other lines and notes
// stay as they were, and the file is replaced in one step.
void TIntList::WriteToFile(const QString& fName) const
{
    TGroupFile file(fName);
    file.Read("TIntList.WriteToFile");
    file.ListExactly(*this);
    file.Write("TIntList.WriteToFile");
}
