/*
 * Holds the fixed "What's this?" caption and text for each of the three modes and finds them by
 * mode. The texts break lines with \r\n pairs and blank lines between paragraphs. Of hands out
 * pointers into a static array, so they stay valid for as long as the program runs and must not be
 * freed.
 */
#include "TModeHint.h"

namespace {
// One entry per mode; if a mode were listed twice, Of would return only the first.
const TModeHint cModeHints[] = {
    {mdSearch, "Search mode",
     "Search mode allows you to search the Vellora databases to identify species whose hair "
     "characteristics match your observed sample.\r\n\r\nSearch mode has three major parts "
     "separated by splitter bars that allow them to be resized.\r\n\r\nOn the left is the "
     "Species explorer, which will show all species in the Vellora database that match the "
     "current Search key.\r\n\r\nOn the right at the top is the Search Key view that has one "
     "page for each of the diagnostic characteristics of hair. Each view page displays all the "
     "known variations for the characteristic it represents.\r\n\r\nUnderneath the Key view is "
     "the Key summary, which shows a summary of the current Search key definition.\r\n"},
    {mdLook, "Look mode",
     "Look mode shows you information about the selected species presented as photographs and "
     "text. \r\n\r\nIt has three major parts separated by splitter bars that allow them to be "
     "resized.\r\n\r\nOn the left is the Species explorer, which can show either all species "
     "in the Vellora database or only those that match the current Search key.\r\n\r\nOn the "
     "right at the top is the Look view that has one page for each of the diagnostic "
     "characteristics of hair. Each view page displays photographs and information about the "
     "hair of the selected species.\r\n\r\nUnderneath the Look view is the Species summary, "
     "which shows a summary of the structure and appearance of the hair of the selected "
     "species.\r\n"},
    {mdLearn, "Learn mode",
     "Learn mode is a compilation of information about hair and hair analysis.   \r\n\r\n"
     "Learn mode has two major parts separated by splitter bars that allow them to be resized."
     "\r\nOn the left is the Learn explorer, which shows a listing of all the information pages "
     "and allows you to view any page by clicking on it. \r\nOn the right is a view that shows "
     "the documents. The documents contain navigation links for moving from one to the next. "
     "\r\n"},
};
} // namespace

// A linear search over three entries; any mode without an entry gives nullptr, so callers must
// check the result before reading caption or text.
const TModeHint* TModeHint::Of(TMode mode)
{
    for (const TModeHint& hint : cModeHints)
        if (hint.mode == mode)
            return &hint;
    return nullptr;
}
