/*
 * Keeps the Search mode hint texts as a fixed table of name, caption and text, and finds an entry
 * by control name. TSearchForm::FMouseDown passes control and toolbar button object names here and
 * copies the caption and text it finds into the global hint. The lookup is a linear scan with
 * exact, case-sensitive comparison: the first match wins, and an unknown name gives null.
 */
#include "TSearchHint.h"

namespace {
// Entries are keyed by object name, so a toolbar button reaches its entry only when its object
// name equals the key exactly. The texts use CR LF line breaks. The array has static storage
// duration, so pointers into it stay valid for the whole run.
const TSearchHint cSearchHints[] = {
    {"RichDraw", "Search Summary",
     "The Search summary shows two things.  \r\n1.  A count of the number of species that match "
     "the currently defined Search key.\r\n2.  A summary of the Search key as it is currently "
     "defined.\r\n\r\nWhen in Exact mode only the primary identification for a species is used "
     "for matching against the defined Search key. \r\nWhen searching in Fuzzy mode both the "
     "primary identification and common variations are used for matching against the defined "
     "Search key.\r\n"},
    {"GroupBn", "Create a Species Group",
     "Species groups provide a way of dividing the species in the Vellora database into sub "
     "groups.  \r\nBy default all species in the database are included in a single species "
     "group named 'Default'.  Clicking on this button will create a new sub group that contains "
     "only the species that match the current Search key.\r\n\r\nThe need to use species groups "
     "is rare in the normal operation of Vellora.  However, it may sometimes be useful to create "
     "a group that contains only those species that are found in a particular geographic "
     "locality.\r\n\r\nFor example, to create a group containing only species found in Western "
     "Australia: \r\n1.  Define a Search key that has Western Australia in the location field (use "
     "Exact matching).\r\n2.  Click this button and enter a name for your new group.\r\n\r\nYour "
     "new group will be created and selected for use.  To reselect the 'Default' group select it "
     "in the Species Group Selector which is found at the top of the Species Explorer.\r\n"},
    {"ResetSearchBn", "Reset the Search Key",
     "The reset button provides a quick way of setting all fields in the Search key to undefined "
     "values.\r\n\r\nIt is recommended that this be done before starting each new search to be "
     "sure that previous definitions of Search key fields are not carried over.\r\n"},
    {"SearchLocMapBn", "Where button",
     "This button toggles defining the location field of the Search key with reference to "
     "Australian State or habitat region.\r\n\r\nIf the button is selected then a map showing "
     "Australian states will be visible.  Clicking on the map over a state will add that state "
     "into the search key.  \r\n\r\nIf the button is raised then a map showing habitat regions "
     "across Australia will be shown.\r\n"},
    {"ExactMatchBn", "Exact match Button",
     "This toggles between Exact and Fuzzy matching of species against the currently defined "
     "Search key.\r\n\r\nWhen searching in Exact mode only the primary identification is used "
     "for matching. \r\n\r\nWhen searching in Fuzzy mode both the primary identification and "
     "common variations are used for matching. \r\n\r\nIt is recommended that you start a search "
     "in Fuzzy mode to avoid accidental exclusion of a species.  Narrow down to Exact mode at the "
     "end of the search if necessary to further reduce the number of possible matches.\r\n"},
    {"SearchTwainBn", "Recorded images button",
     "This toggles showing of recorded images.  Recorded images are images of hair samples that "
     "you have recorded from a digital camera, scanner or from file.  \r\n\r\nThe recorded "
     "images can be compared directly against the images in the Vellora database to make the "
     "process of identification easier\r\n"},
    {"UsePhotosBn", "Search using photos button",
     "This toggles showing of photos (when the button is selected) and line drawings of the "
     "identification features.\r\nYou can choose whichever option that you find makes the "
     "identification matching easiest.\r\n"},
};
} // namespace

// The pointer returned points into the table and is not owned by the caller. A caller must check
// it for null before use.
const TSearchHint* TSearchHint::Of(const QString& name)
{
    // The name is compared against each key in table order without building a QString for the key.
    for (const TSearchHint& hint : cSearchHints)
        if (name == QLatin1String(hint.name))
            return &hint;
    return nullptr;
}
