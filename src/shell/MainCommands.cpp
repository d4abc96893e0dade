/*
 * Constant tables from which the main window builds its toolbars and menus. A button's image
 * indexes the picture list of its own toolbar. Menu items name toolbar buttons by object name, or
 * carry a command of their own. cModes ties each offered mode to a main button, and cMenus fixes
 * the order of the menu bar. The array sizes are fixed, so adding an entry means changing the
 * count both here and in the header.
 */
#include "MainCommands.h"

#include "TOndrelMainForm.h"

namespace MainCommands {
// Each row belongs to the toolbar with the same ToolBarId, so row 1 is the Search toolbar, and its
// entry "BESTNEXT" at index 6 is the picture of BestFeatureBn.
const QStringList cImageLists[5] = {
    {"LOOK", "SEARCH", "LEARN", "EDIT", "FIND"},
    {"GROUP", "EXACT", "RESET", "IMAGE", "MAP", "TWAIN", "BESTNEXT"},
    {"SHOWALL", "SMALLIMG", "USERNOTES", "MAP", "TWAIN"},
    {"BACK", "FWD", "HOME", "PRINT"},
    {"CAPTURE", "EDTWAIN", "IDTWAIN", "REVERSE", "PREV", "NEXT", "DELETE"},
};

// Entries are grouped by toolbar, in the order the buttons appear. A checkable button keeps a
// pressed state that a menu item naming it mirrors; for example, ExactMu toggles ExactMatchBn. The
// image number is read against the list of the entry's own toolbar: PrevBn's 4 on tbTwain is
// "PREV". The three tbMain entries carry no command of their own.
const ButtonDef cButtons[25] = {
    {tbMain, "LookBn", " Look ", true,
     "Find out about the hair characteristics of a selected animal", 1, nullptr},
    {tbMain, "SearchBn", "Search", true, "Identify an animal from a hair sample", 0, nullptr},
    {tbMain, "LearnBn", "Learn ", true, "Learn about Vellora", 2, nullptr},
    {tbSearch, "GroupBn", "Group", false,
     "Create a new species group containing the species matching the current search criteria", 0,
     &TOndrelMainForm::GroupBnClick},
    {tbSearch, "ExactMatchBn", "Exact", true,
     "Select species based on an exact match of search criteria.", 1,
     &TOndrelMainForm::ExactMatchBnClick},
    {tbSearch, "ResetSearchBn", " Reset ", false,
     "Reset all the current search criteria to unknown ", 2, &TOndrelMainForm::ResetSearchBnClick},
    {tbSearch, "UsePhotosBn", "Photos", true, "Show photos of hair structure", 3,
     &TOndrelMainForm::UsePhotosBnClick},
    {tbSearch, "SearchLocMapBn", "Where", true, "Specify search location by Australian states", 4,
     &TOndrelMainForm::SearchLocMapBnClick},
    {tbSearch, "SearchTwainBn", "Compare", true, "", 5, &TOndrelMainForm::SearchTwainBnClick},
    {tbSearch, "BestFeatureBn", "Best next", false,
     "Rank the features not yet described by how well they would narrow down the species", 6,
     &TOndrelMainForm::BestFeatureBnClick},
    {tbLook, "LookShowAllBn", "Show all", true, "Show all species", 0,
     &TOndrelMainForm::LookShowAllBnClick},
    {tbLook, "SmallImageBn", "Small", true, "Show small images", 1,
     &TOndrelMainForm::SmallImageBnClick},
    {tbLook, "UserNotesBn", " Notes ", true, "Create and edit your own notes on this species", 2,
     &TOndrelMainForm::UserNotesBnClick},
    {tbLook, "LookLocMapBn", "Where", true, "Show location by state", 3,
     &TOndrelMainForm::LookLocMapBnClick},
    {tbLook, "LookTwainBn", "Compare", true, "Show a scanned image", 4,
     &TOndrelMainForm::LookTwainBnClick},
    {tbLearn, "LearnBackBn", "Back", false, "Back to previous page", 0,
     &TOndrelMainForm::LearnBackBnClick},
    {tbLearn, "LearnFwdBn", "  Fwd     ", false, "Move to the next page", 1,
     &TOndrelMainForm::LearnFwdBnClick},
    {tbLearn, "LearnHomeBn", "Home", false, "Return to first page", 2,
     &TOndrelMainForm::LearnHomeBnClick},
    {tbLearn, "LearnPrintBn", "Print", false, "Print this document", 3,
     &TOndrelMainForm::LearnPrintBnClick},
    {tbTwain, "CapBn", "Record", false,
     "Load recorded images to compare against images in the Vellora database", 0,
     &TOndrelMainForm::CapBnClick},
    {tbTwain, "EdTwainBn", "Edit", false, "Edit the images in your database", 1,
     &TOndrelMainForm::EdTwainBnClick},
    {tbTwain, "IdTwainBn", "Identify", false, "Identify the image as the current species", 2,
     &TOndrelMainForm::IdTwainBnClick},
    {tbTwain, "PrevBn", "Prev", false, "Previous image in the list", 4,
     &TOndrelMainForm::PrevBnClick},
    {tbTwain, "NextBn", "Next", false, "Next image in the list", 5, &TOndrelMainForm::NextBnClick},
    {tbTwain, "DelTwainBn", "Delete", false, "Delete the current image", 6,
     &TOndrelMainForm::DelTwainBnClick},
};

// Search, Look and Learn are the only modes with a button.
const ModeDef cModes[3] = {{mdSearch, "SearchBn"}, {mdLook, "LookBn"}, {mdLearn, "LearnBn"}};

// A linear search through the three entries that returns the first match; the pointer refers to
// the static table, so it stays valid for the whole program.
const ModeDef* modeDef(TMode mode)
{
    for (const ModeDef& def : cModes)
        if (def.mode == mode)
            return &def;
    // Callers must check for nullptr, which comes back for any mode that is not listed.
    return nullptr;
}

// Entries are grouped by the menu name used in cMenus and appear in menu order. An item naming a
// button acts through that button; for example, SearchMu names "SearchBn", so it switches to
// Search mode the way the button does. An empty key string binds no shortcut. ContentsMu shows F1
// only in its caption after a tab and binds no key. LookDiffMu and SearchDiffMu run the same
// command from two mode menus.
const MenuItemDef cMenuItems[26] = {
    {"FileMu", "ImportMu", "&Import new species ...", "", nullptr, &TOndrelMainForm::ImportMuClick},
    {"FileMu", "PrintMu", "&Save and print...", "", nullptr, &TOndrelMainForm::PrintMuClick},
    {"FileMu", "ExitMu", "E&xit", "Ctrl+X", nullptr, nullptr},
    {"OptionsMu", "GlobalOptionsMu", "&Global options...", "Ctrl+G", nullptr,
     &TOndrelMainForm::GlobalOptionsMuClick},
    {"ModeMu", "SearchMu", "&Search", "Ctrl+S", "SearchBn", nullptr},
    {"ModeMu", "LookMu", "&Look", "Ctrl+L", "LookBn", nullptr},
    {"ModeMu", "LearnMu", "L&earn", "Ctrl+N", "LearnBn", nullptr},
    {"LookPopup", "LookShowAllMu", "&Show all species", "", "LookShowAllBn", nullptr},
    {"LookPopup", "LookTwainMu", "&Compare with microscope image", "", "LookTwainBn", nullptr},
    {"LookPopup", "SmallImageMu", "S&mall images", "", "SmallImageBn", nullptr},
    {"LookPopup", "LookLocMapMu", "&Location by state", "", "LookLocMapBn", nullptr},
    {"LookPopup", "LookDiffMu", "Species &differences...", "", nullptr,
     &TOndrelMainForm::DifferencesMuClick},
    {"SearchPopup", "ExactMu", "Use E&xact match", "", "ExactMatchBn", nullptr},
    {"SearchPopup", "ResetMu", "&Reset search to defaults", "", "ResetSearchBn", nullptr},
    {"SearchPopup", "UsePhotosMu", "Match with  &Photos", "", "UsePhotosBn", nullptr},
    {"SearchPopup", "SearchTwainMu", "&Compare with microscope Image", "", "SearchTwainBn",
     nullptr},
    {"SearchPopup", "GroupMu", "&Group", "", "GroupBn", nullptr},
    {"SearchPopup", "BestFeatureMu", "&Best next feature...", "Ctrl+B", "BestFeatureBn", nullptr},
    {"SearchPopup", "SearchDiffMu", "Species &differences...", "", nullptr,
     &TOndrelMainForm::DifferencesMuClick},
    {"LearnPopup", "HomeMu", "&Home", "", "LearnHomeBn", nullptr},
    {"LearnPopup", "BackMu", "&Back", "", "LearnBackBn", nullptr},
    {"LearnPopup", "ForwardMu", "&Forward", "", "LearnFwdBn", nullptr},
    // F1 itself is context help; from the main window it reaches the contents.
    {"HelpMu", "ContentsMu", "&Contents\tF1", "", nullptr, &TOndrelMainForm::ContentsMuClick},
    {"HelpMu", "TutorialMu", "&Tutorial", "", nullptr, &TOndrelMainForm::TutorialMuClick},
    {"HelpMu", "AboutMu", "&About...", "", nullptr, &TOndrelMainForm::AboutMuClick},
    {"HelpMu", "Acknowledgements1", "A&cknowledgements...", "", nullptr,
     &TOndrelMainForm::Acknowledgements1Click},
};

// Ctrl+Shift and the item's mnemonic: free everywhere in the window, the notes editor included.
const SharedItemDef cTwainItems[6] = {
    {"CapBn", "&Record images...", "Ctrl+Shift+R"},
    {"EdTwainBn", "&Edit images...", "Ctrl+Shift+E"},
    {"IdTwainBn", "&Identify image", "Ctrl+Shift+I"},
    {"PrevBn", "&Previous image", "Ctrl+Shift+P"},
    {"NextBn", "&Next image", "Ctrl+Shift+N"},
    {"DelTwainBn", "&Delete image...", "Ctrl+Shift+D"},
};

// A mode of -1 ties a menu to no mode; a mode menu stores its TMode as an int, so LookPopup holds
// mdLook. No cMenuItems entry names "TwainMu"; its items come from cTwainItems.
const MenuDef cMenus[8] = {
    {"FileMu", "&File", -1},
    {"OptionsMu", "&Options", -1},
    {"ModeMu", "&Mode", -1},
    {"LookPopup", "&Look", mdLook},
    {"SearchPopup", "&Search", mdSearch},
    {"LearnPopup", "L&earn", mdLearn},
    {"TwainMu", "&Recorded images", -1},
    {"HelpMu", "&Help", -1},
};
} // namespace MainCommands
