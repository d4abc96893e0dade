#include "TFindForm.h"

#include "TSearchTreeForm.h"
#include "core/Common.h"
#include "core/ShowMessage.h"
#include "core/TSpeciesList.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/THintMenu.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <algorithm>

TFindForm::TFindForm(QWidget* parent)
    : TTreeBoxForm(parent, {"FindForm", "Find", "Find the chosen species in the explorer",
                            "Search for a species by name", cHelpLook})
{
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
    FStale = true;
}

void TFindForm::FillFindComboBox()
{
    FStale = false;
    const TSpeciesList* list = FTreeDefnServer->GetSpeciesList();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct TEntry
    {
        QString name;
        int32_t id;
        QCollatorSortKey key;
    };
    std::vector<TEntry> entries;
    for (int i = 0; i < list->Count(); ++i) {
        if (FIniFiler->FShowAll == 0 && list->GetHiddenIndex(i))
            continue;
        const QString name = list->GetName(i);
        entries.push_back({name, list->GetId(i), collator.sortKey(name)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.key.compare(b.key) < 0; });
    QList<QStandardItem*> items;
    items.reserve(qsizetype(entries.size()));
    for (const TEntry& entry : entries) {
        auto* item = new QStandardItem(entry.name);
        item->setData(entry.id, Qt::UserRole);
        items << item;
    }
    ComboBox2->clear();
    ComboBox2->clearEditText();
    if (auto* model = qobject_cast<QStandardItemModel*>(ComboBox2->model()))
        model->invisibleRootItem()->appendRows(items);
    ComboBox2->setCurrentIndex(-1);
    FitPopup();
}

void TFindForm::SelectChanged()
{
    ComboBox2->clearEditText();
    if (FIniFiler->GetSelectLevel() != ltSpecies)
        return;
    const int index = ComboBox2->findData(FIniFiler->GetSelectId(), Qt::UserRole);
    ComboBox2->setCurrentIndex(index);
    ShowFromStart();
}

void TFindForm::GoBnClick()
{
    const QString text = ComboBox2->currentText().trimmed();
    if (text.isEmpty())
        return;
    const int index = ComboBox2->findText(text, Qt::MatchFixedString);
    if (index >= 0) {
        const int id = ComboBox2->itemData(index, Qt::UserRole).toInt();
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
    emit FSearchTree->ShowAllWanted();
    return FIniFiler->FShowAll != 0;
}

void TFindForm::refill()
{
    FillFindComboBox();
    SelectChanged();
}

void TFindForm::UpdateDisplay(const TByteSet& bs)
{
    if (bs.contains(cUpdateDesk) && bs.contains(cOptStdFont))
        SetBoxFont(FIniFiler->FStdFont);
    if (!bs.contains(cUpdateTree) && !bs.contains(cUpdatePaths))
        return;
    if (isVisible())
        refill();
    else
        FStale = true;
}

void TFindForm::showEvent(QShowEvent* event)
{
    TTreeBoxForm::showEvent(event);
    if (FStale)
        refill();
}
