#pragma once

#include <functional>

// Where a picture page or the location map keeps the state the user picks. Search keeps it as
// the search criterion; an editor keeps it in the record it edits. Current gives -1 while
// nothing is chosen.
struct TStateChoice
{
    std::function<int()> Current;
    std::function<void(int)> Choose;
};
