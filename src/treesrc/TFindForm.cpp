/*
 * Drives a combo box of species names backed by a TFinderModel, and turns a chosen or typed name
 * into a selection in the species explorer through TSearchTreeForm::ChangeSelect. A name that is
 * not in the box's list is looked up by Latin or common name. A species that the search criteria
 * hide is selected only after the user agrees to show all species. Changes reported through
 * UpdateDisplay are applied at once while the finder is visible; otherwise FStale records the
 * largest rebuild needed and showEvent applies it.
 */
#include "TFindForm.h"

#include "TFinderModel.h"
#include "TSearchTreeForm.h"
#include "core/Common.h"
#include "core/ShowMessage.h"
#include "core/TSpeciesList.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/THintMenu.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

TFindForm::TFindForm(QWidget* parent)
    : TTreeBoxForm(parent, {"FindForm", "Find", "Find the chosen species in the explorer",
                            "Search for a species by name", cHelpLook})
{
    FModel = new TFinderModel(this);
    ComboBox2->setModel(FModel);
    THintMenu::Offer(GoBn, [](const QPoint&) {
        gHintCaption = QStringLiteral("Species Finder");
        gHintString = QStringLiteral(
            "The Species Finder provides a quick way to find species in the Vellora database. "
            "\r\nTo find a species start to type its name into the finder.or select it from the "
            "drop down list.  Clicking on the find button will locate and select the species in "
            "the species explorer.\r\n");
    });
}

void TFindForm::initialise(TSearchTreeForm* searchTree, TIniFiler* iniFiler,
                           TTreeDefnServer* treeDefnServer)
{
    FSearchTree = searchTree;
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    // Marks the list as wholly stale, so the first show builds it through showEvent.
    FStale = TStale::Species;
}

void TFindForm::SelectChanged()
{
    ComboBox2->clearEditText();
    if (FIniFiler->GetSelectLevel() != ltSpecies) {
        ComboBox2->setCurrentIndex(-1);
        return;
    }
    ComboBox2->setCurrentIndex(FModel->RowOf(FIniFiler->GetSelectId()));
    ShowFromStart();
}

void TFindForm::GoBnClick()
{
    const QString text = ComboBox2->currentText().trimmed();
    if (text.isEmpty())
        return;
    // MatchFixedString compares the whole text regardless of letter case. A typed name that
    // matches an entry takes this fast path and uses that entry's id.
    const int index = ComboBox2->findText(text, Qt::MatchFixedString);
    if (index >= 0) {
        const int id = ComboBox2->itemData(index, Qt::UserRole).toInt();
        // A row whose stored id is negative selects nothing.
        if (id < 0)
            return;
        ComboBox2->setCurrentIndex(index);
        FSearchTree->ChangeSelect(TIniFiler::PackLevelId(ltSpecies, id));
        return;
    }
    const TSpeciesItem* species = FindByEitherName(text);
    if (!species) {
        ShowMessage(tr("No species of the group is called \"%1\".").arg(text));
        return;
    }
    // A hidden species with show-all off needs the user's consent. Declining, or a show-all that
    // did not take effect, leaves the selection unchanged.
    if (species->FHidden && FIniFiler->FShowAll == 0 && !OfferShowAll(*species))
        return;
    FSearchTree->ChangeSelect(TIniFiler::PackLevelId(ltSpecies, species->FId));
}

// Runs only when the box's own list has no such name: once per search, never while typing.
const TSpeciesItem* TFindForm::FindByEitherName(const QString& text) const
{
    const QString wanted = FoldForFind(text);
    const TSpeciesList& list = *FTreeDefnServer->GetSpeciesList();
    const TSpeciesItem* best = nullptr;
    int bestRank = 4;
    // The loop stops at the first exact match among shown species, since nothing can rank better.
    // Among equal ranks the earliest in the list wins, because only a strictly lower rank replaces
    // best. Example: typing "ros" with a shown "Rosa" before a hidden species whose common name is
    // "Ros" picks the hidden one, since rank 1 beats rank 2.
    for (int i = 0; i < list.Count() && bestRank > 0; ++i) {
        const TSpeciesItem* item = list.Item(i);
        const QString latin = FoldForFind(item->FLatin);
        const QString common = FoldForFind(item->FCommon);
        const bool exact = latin == wanted || common == wanted;
        if (!exact && !latin.startsWith(wanted) && !common.startsWith(wanted))
            continue;
        // 0 exact and shown, 1 exact and hidden, 2 begins so and shown, 3 begins so and hidden.
        const int rank = (exact ? 0 : 2) + (item->FHidden ? 1 : 0);
        if (rank < bestRank) {
            best = item;
            bestRank = rank;
        }
    }
    return best;
}

bool TFindForm::OfferShowAll(const TSpeciesItem& species)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                    tr("%1 (%2) does not match the search criteria, so the species explorer hides "
                       "it.\n\nShow all species to find it?")
                        .arg(species.FLatin, species.FCommon),
                    QMessageBox::NoButton, window());
    box.setObjectName("ShowHiddenSpecies");
    QPushButton* showAll = box.addButton(tr("&Show all"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(showAll);
    box.exec();
    if (box.clickedButton() != showAll)
        return false;
    // The signal is emitted on the search tree form, and the result is read back from the
    // settings. So this is true only if a handler has turned show-all on by the time emit returns.
    emit FSearchTree->ShowAllWanted();
    return FIniFiler->FShowAll != 0;
}

QStringList TFindForm::PopupNames() const
{
    return FModel->LongestNames();
}

// A change of the match alone only reruns the filter; the names' order and the longest names are
// worked out again only for new species or names.
void TFindForm::refill(TStale stale)
{
    FStale = TStale::None;
    if (stale == TStale::Species)
        FModel->SetSpecies(FTreeDefnServer->GetSpeciesList(), FIniFiler->FComName == 1);
    FModel->Filter(FIniFiler->FShowAll != 0);
    FitPopup();
    SelectChanged();
}

void TFindForm::UpdateDisplay(const TByteSet& bs)
{
    // A font change is applied only when the desk update bit is also set.
    if (bs.contains(cUpdateDesk) && bs.contains(cOptStdFont))
        SetBoxFont(FIniFiler->FStdFont);
    if (!bs.contains(cUpdateTree) && !bs.contains(cUpdatePaths))
        return;
    const bool species = bs.contains(cUpdatePaths) || bs.contains(cOptComName) ||
                         bs.contains(cOptImport) || bs.contains(cOptSelectSpp);
    // max relies on the enum order None, Match, Species, so a pending Species rebuild is not
    // lowered by a later, smaller change. Example: the paths change while the finder is hidden
    // (Species), then a tree update comes with no option bits (Match); the max keeps Species.
    const TStale stale = std::max(FStale, species ? TStale::Species : TStale::Match);
    if (isVisible())
        refill(stale);
    else
        FStale = stale;
}

void TFindForm::showEvent(QShowEvent* event)
{
    TTreeBoxForm::showEvent(event);
    // A finder that was hidden while the data changed catches up here, before its list is seen.
    if (FStale != TStale::None)
        refill(FStale);
}
