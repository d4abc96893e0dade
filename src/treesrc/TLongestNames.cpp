/*
 * Keeps up to FKeep names, longest first, by inserting each offered name at its place and dropping
 * the shortest once over the limit.
 */
#include "TLongestNames.h"

#include <algorithm>

void TLongestNames::Offer(const QString& name)
{
    // A full list skips a name no longer than its shortest, so the earlier name wins a tie.
    if (FNames.size() == FKeep && name.size() <= FNames.last().size())
        return;
    const auto place =
        std::upper_bound(FNames.begin(), FNames.end(), name,
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
    FNames.insert(place, name);
    if (FNames.size() > FKeep)
        FNames.removeLast();
}
