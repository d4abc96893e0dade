/*
 * Looks up the "What's this?" caption and text of a Look form part by the control's name and
 * copies them into the global hint caption and string. Of only searches the fixed table. Set calls
 * Of and writes the globals only on a match. SetLookViewHint is Set for the Look view's entry.
 */
#include "TLookHint.h"

#include "shell/Globals.h"

namespace {
// Each entry is a name, a caption and a text. Names are matched exactly and case-sensitively, and
// the first match wins, so a name entered twice would only ever give its first text. The texts
// break lines with CR LF.
const TLookHint cLookHints[] = {
    {"RichDraw", "Look Summary",
     "This shows a summary of how the species has been keyed into the database.\r\n\r\nThe "
     "primary identification for each feature is listed first, and any common variations are "
     "listed in square brackets preceded by a '+' sign.\r\n\r\nWhen searching in Exact mode "
     "only the primary identification is used for matching. \r\nWhen searching in Fuzzy mode "
     "both the primary identification and the common variations are used for matching. \r\n"},
    {"LookView", "Look View",
     "The Look view displays information about the structure and appearance of the hair of the "
     "currently selected species.\r\n\r\nIf no species is currently selected then the Look View "
     "will display a message to that effect.\r\n\r\nFor each diagnostic characteristic of hair "
     "the relevant information is displayed on a separate tab page in the view.  Each "
     "characteristic is illustrated with one or more photographs and some associated "
     "text.\r\n\r\nThere is also a 'Notes' tab page which contains a text description of the "
     "hair and a summary of the key diagnostic characteristics for the selected species.  "
     "\r\n\r\nIt is important to read the information on the Notes page as it contains "
     "valuable clues to help identify the species.\r\n"},
    {"LookShowAllBn", "Show all species button",
     "This toggles between showing only those species that match the current search criteria "
     "and showing all the species in the database.\r\n\r\nAlways check that this button is not "
     "selected (raised) after defining a Search key so that only the matching species are "
     "displayed in the Species Explorer.\r\n"},
    {"LookTwainBn", "Recorded images button",
     "This toggles showing of recorded images.  Recorded images are images of hair samples that "
     "you have recorded from a digital camera, scanner or from file.  \r\n\r\nThe recorded "
     "images can be compared directly against the images in the Vellora database to make the "
     "process of identification easier\r\n"},
    {"UserNotesBn", "User notes button",
     "This allows you to enter your own notes about a species which will be appended to the "
     "notes provided by the authors of Vellora. \r\n\r\nSelecting this button (click on the "
     "button) will display a simple editor where your notes can be entered.  Clicking again on "
     "the button will display the standard notes with your additions appended.\r\n"},
    {"LookLocMapBn", "Where button",
     "This button only affects the display in the Species summary.\r\nIf it is selected then "
     "species distribution is listed by state.\r\nIf it is not selected then species "
     "distribution is listed by region.\r\n"},
};
} // namespace

const TLookHint* TLookHint::Of(const QString& name)
{
    // The search is linear, and the pointer returned points into the static table, so it stays
    // valid for the whole program.
    for (const TLookHint& hint : cLookHints)
        if (name == QLatin1String(hint.name))
            return &hint;
    return nullptr;
}

bool TLookHint::Set(const QString& name)
{
    const TLookHint* hint = Of(name);
    // An unknown name leaves gHintCaption and gHintString untouched.
    if (!hint)
        return false;
    gHintCaption = QString::fromLatin1(hint->caption);
    gHintString = QString::fromLatin1(hint->text);
    return true;
}

void TLookHint::SetLookViewHint()
{
    // The result can be dropped because "LookView" is in the table, so this call always writes
    // both globals.
    Set(QStringLiteral("LookView"));
}
