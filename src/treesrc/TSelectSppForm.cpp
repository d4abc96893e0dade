/*
 * Edits the species groups. The left list holds every species in the reference data and the right
 * list the current group's species. The arrow buttons move species between the lists, and the
 * combo box switches between groups. Moves live only in DstList and FSelectChanged until SaveIds
 * writes them, and switching groups, New, Rename and CanClose all save first. FSpecIds holds the
 * group's ids as last read or saved, and OkBnClick copies them, with FSpecFile, into the settings.
 * The Default group cannot be edited: every editing handler returns at once for it, and its
 * buttons are disabled.
 */
#include "TSelectSppForm.h"

#include "TGroupNameForm.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/TGroupFile.h"
#include "data/TGroupFiles.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/TListSelection.h"
#include "settings/TIniFiler.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// This makes a named push button with a tooltip.
QPushButton* button(QWidget* parent, const QString& text, const char* name, const QString& hint)
{
    auto* bn = new QPushButton(text, parent);
    bn->setObjectName(name);
    bn->setToolTip(hint);
    return bn;
}

// The arrow captions carry no letter for a mnemonic: each arrow answers a key of its own, named
// in its tooltip, and a name that screen readers can say instead of the arrow.
QPushButton* moveButton(QWidget* parent, const QString& text, const char* name,
                        const QString& accessibleName, const QString& hint, const QKeySequence& key)
{
    // The tooltip ends with the shortcut in the platform's own notation, such as "(Ctrl+Right)".
    auto* bn =
        button(parent, text, name, hint + " (" + key.toString(QKeySequence::NativeText) + ")");
    bn->setAccessibleName(accessibleName);
    bn->setAccessibleDescription(hint);
    bn->setShortcut(key);
    return bn;
}

QListWidget* speciesList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // Extended selection lets the user pick several species with Shift or Ctrl and move them all
    // in one click.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, clones added by IncludeBtnClick land in alphabetical order with no extra
    // sort.
    list->setSortingEnabled(true);
    list->setMinimumWidth(180);
    return list;
}

QLabel* label(QWidget* parent, const QString& text, const char* name, QWidget* buddy)
{
    auto* lbl = new QLabel(text, parent);
    lbl->setObjectName(name);
    lbl->setBuddy(buddy);
    return lbl;
}

// The UserRole data is the species id that fillList stored.
int idOf(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toInt();
}
} // namespace

TSelectSppForm::TSelectSppForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SelectSppForm");
    setWindowTitle("Choices Dialog");
    buildLayout();
    connectControls();
}

void TSelectSppForm::buildLayout()
{
    GroupBox1 = new QGroupBox("Select the Species Group to edit or create new groups", this);
    GroupBox1->setObjectName("GroupBox1");
    SpecListCB = new QComboBox(GroupBox1);
    SpecListCB->setObjectName("SpecListCB");
    SpecListCB->setToolTip("The group you are editing");
    SpecListCB->setMinimumContentsLength(20);
    Label1 = label(GroupBox1, "Current &group: ", "Label1", SpecListCB);
    NewBn = button(GroupBox1, "&New", "NewBn", "Create a new group by giving it a name");
    RenameBn = button(GroupBox1, "&Rename", "RenameBn", "Rename the current group");
    DeleteBn = button(GroupBox1, "De&lete", "DeleteBn", "Delete the current group");
    auto* top = new QHBoxLayout(GroupBox1);
    top->addWidget(Label1);
    top->addWidget(SpecListCB, 1);
    top->addWidget(NewBn);
    top->addWidget(RenameBn);
    top->addWidget(DeleteBn);

    GroupBox2 = new QGroupBox("Change the species in the current group", this);
    GroupBox2->setObjectName("GroupBox2");
    SrcList = speciesList(GroupBox2, "SrcList");
    SrcLabel = label(GroupBox2, "&Available species:", "SrcLabel", SrcList);
    IncludeBtn = moveButton(GroupBox2, ">", "IncludeBtn", "Add selected species",
                            "Add the selected species to the group", Qt::CTRL | Qt::Key_Right);
    IncAllBtn = moveButton(GroupBox2, ">>", "IncAllBtn", "Add all species",
                           "Add every species to the group", Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
    ExcludeBtn = moveButton(GroupBox2, "<", "ExcludeBtn", "Remove selected species",
                            "Remove the selected species from the group", Qt::CTRL | Qt::Key_Left);
    ExAllBtn =
        moveButton(GroupBox2, "<<", "ExAllBtn", "Remove all species",
                   "Remove every species from the group", Qt::CTRL | Qt::SHIFT | Qt::Key_Left);
    DstList = speciesList(GroupBox2, "DstList");
    DstLabel = label(GroupBox2, "Species in the c&urrent group:", "DstLabel", DstList);
    SaveBn = button(GroupBox2, "Sa&ve changes to the current group", "SaveBn",
                    "Write the species of the current group to its file");
    NoteLabel = new QLabel(GroupBox2);
    NoteLabel->setObjectName("NoteLabel");
    NoteLabel->setWordWrap(true);
    NoteLabel->setTextFormat(Qt::PlainText);
    NoteLabel->setStyleSheet("color: #a00000");
    NoteLabel->hide();

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* bn : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        // All four arrows share one width, three times the advance of ">>", so they line up in a
        // column.
        bn->setFixedWidth(bn->fontMetrics().horizontalAdvance(">>") * 3);
        moves->addWidget(bn);
    }
    moves->addStretch(1);
    auto* grid = new QGridLayout(GroupBox2);
    grid->addWidget(SrcLabel, 0, 0);
    grid->addWidget(DstLabel, 0, 2);
    grid->addWidget(SrcList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(DstList, 1, 2);
    grid->addWidget(SaveBn, 2, 2, Qt::AlignRight);
    // The note spans all three columns under the lists.
    grid->addWidget(NoteLabel, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);

    // Each widget in TabOrder is chained to the next one, so Tab follows that list.
    const QList<QWidget*> order = TabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> TSelectSppForm::TabOrder() const
{
    return {SpecListCB, NewBn,      RenameBn, DeleteBn, SrcList, IncludeBtn,
            IncAllBtn,  ExcludeBtn, ExAllBtn, DstList,  SaveBn};
}

void TSelectSppForm::connectControls()
{
    // Each button's handler runs inside act, so an exception it throws is shown to the user
    // instead of leaving the slot.
    const auto on = [this](QPushButton* bn, void (TSelectSppForm::*handler)()) {
        connect(bn, &QPushButton::clicked, this,
                [this, handler] { act([this, handler] { (this->*handler)(); }); });
    };
    on(NewBn, &TSelectSppForm::NewBnClick);
    on(RenameBn, &TSelectSppForm::RenameBnClick);
    on(DeleteBn, &TSelectSppForm::DeleteBnClick);
    on(SaveBn, &TSelectSppForm::SaveSpecFile);
    on(IncludeBtn, &TSelectSppForm::IncludeBtnClick);
    on(IncAllBtn, &TSelectSppForm::IncAllBtnClick);
    on(ExcludeBtn, &TSelectSppForm::ExcludeBtnClick);
    on(ExAllBtn, &TSelectSppForm::ExAllBtnClick);
    // activated fires only when the user picks an entry, not when FillGroupList sets the index
    // itself.
    connect(SpecListCB, &QComboBox::activated, this,
            [this](int index) { act([this, index] { SpecListCBChange(index); }); });
    // A double-click also selects the clicked item, so it moves together with the rest of the
    // selection.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, [this] { IncludeBtnClick(); });
    connect(DstList, &QListWidget::itemDoubleClicked, this, [this] { ExcludeBtnClick(); });
}

void TSelectSppForm::initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer)
{
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    FSpecIds.assign(iniFiler->FSpecIds);
    FSpecIds.SetSorted(true);
    FSpecFile = iniFiler->FSpecFile;
    FComName = iniFiler->FComName;
    // The names are loaded before the lists are filled, because fillList skips any id that has no
    // name.
    loadNames();
    // A null list gives the ids of every reference species.
    fillList(SrcList, idsOf(nullptr));
    FillDstList();
    FillGroupList();
    SetButtonState();
}

bool TSelectSppForm::isDefault() const
{
    return TGroupFiles::IsDefault(FSpecFile);
}

void TSelectSppForm::SetButtonState()
{
    // The Default group cannot be renamed or deleted, and Save is enabled only after a change.
    RenameBn->setEnabled(!isDefault());
    DeleteBn->setEnabled(!isDefault());
    SaveBn->setEnabled(FSelectChanged);
    SetButtons();
}

void TSelectSppForm::SetButtons()
{
    // An arrow is disabled for the Default group and when the list it takes from is empty.
    const bool canAdd = SrcList->count() > 0 && !isDefault();
    const bool canRemove = DstList->count() > 0 && !isDefault();
    IncludeBtn->setEnabled(canAdd);
    IncAllBtn->setEnabled(canAdd);
    ExcludeBtn->setEnabled(canRemove);
    ExAllBtn->setEnabled(canRemove);
}

// The group being edited stays in the list while it has no file yet.
void TSelectSppForm::FillGroupList()
{
    QStringList names = TGroupFiles::Names(*FIniFiler);
    // For example, a group just named in NewBnClick has no file until it is saved, yet it is
    // listed and selected.
    if (!names.contains(FSpecFile))
        names << FSpecFile;
    names.sort(Qt::CaseInsensitive);
    const QSignalBlocker blocker(SpecListCB);
    SpecListCB->clear();
    SpecListCB->addItems(names);
    // indexOf always finds the name, because the lines above add it when it is missing.
    SpecListCB->setCurrentIndex(int(names.indexOf(FSpecFile)));
}

// Only a group the user changed is written: a group whose file could be read only in part, or
// that names species no longer in the reference data, keeps its file until the user edits it.
// An emptied group is not written, so its file keeps the species it had.
void TSelectSppForm::SaveIds()
{
    if (!FSelectChanged)
        return;
    if (!isDefault()) {
        const TIntList ids = idsOf(DstList);
        if (ids.Count() > 0) {
            ids.WriteToFile(TGroupFiles::PathOf(*FIniFiler, FSpecFile));
            // After a successful write the file holds what the list shows, so the earlier read
            // error no longer applies.
            FReadError.clear();
        }
        // FSpecIds takes the list's ids even when the group is empty and nothing was written, so
        // OkBnClick sees the emptied group.
        FSpecIds.assign(ids);
    }
    FSelectChanged = false;
}

void TSelectSppForm::SaveSpecFile()
{
    SaveIds();
    ShowNote();
    FillGroupList();
    SetButtonState();
}

bool TSelectSppForm::CanClose()
{
    try {
        // An EVelloraError raised while saving is shown, and false keeps the form open. Other
        // exceptions pass on to the caller.
        SaveIds();
        return true;
    } catch (const EVelloraError& e) {
        ErrorDlg(e.message());
    }
    return false;
}

// A missing file is an empty group. A file that cannot be read shows no species, and a line that
// lists none is pointed out; the editor says which.
void TSelectSppForm::readGroup()
{
    // The state is cleared first, so a failed read leaves an empty group together with its error.
    FReadError.clear();
    FSpecIds.ClearList();
    TGroupFile file(TGroupFiles::PathOf(*FIniFiler, FSpecFile));
    try {
        file.Read("TSelectSppForm.readGroup");
    } catch (const EVelloraError& e) {
        FReadError = e.message();
        // The return comes before the ids are copied, so a file that cannot be read shows no
        // species.
        return;
    }
    for (int32_t id : file.Ids())
        FSpecIds.AddInt(id);
    // A positive line number marks the first line that lists no species; 0 means there is none.
    if (const int line = file.FirstForeignLine(); line > 0)
        FReadError = QString("Line %1 of %2 does not list a species.\r\nSuch lines are kept as "
                             "they are when the group is saved.")
                         .arg(line)
                         .arg(file.FileName());
}

void TSelectSppForm::FillDstList()
{
    fillList(DstList, FSpecIds);
    ShowNote();
}

void TSelectSppForm::ShowNote()
{
    // This counts the group's ids that have no reference name, which fillList leaves out of the
    // list.
    int unknown = 0;
    for (int i = 0; i < FSpecIds.Count(); ++i)
        unknown += FNames.contains(FSpecIds.GetInt(i)) ? 0 : 1;
    QStringList notes;
    if (!FReadError.isEmpty())
        notes << QString(FReadError).replace("\r\n", "\n");
    if (unknown > 0)
        notes << QStringLiteral("%1 species of the group %2 %3 no longer in the reference data "
                                "and not shown; saving changes to the group leaves them out.")
                     .arg(unknown)
                     .arg(FSpecFile, unknown == 1 ? "is" : "are");
    NoteLabel->setText(notes.join("\n"));
    NoteLabel->setVisible(!notes.isEmpty());
}

void TSelectSppForm::fillList(QListWidget* list, const TIntList& ids)
{
    list->clear();
    for (int i = 0; i < ids.Count(); ++i) {
        // An id with no name is skipped, so an unknown species never appears in either list.
        const auto name = FNames.constFind(ids.GetInt(i));
        if (name == FNames.cend())
            continue;
        auto* item = new QListWidgetItem(*name, list);
        // The key is the species id, which idOf reads back later.
        item->setData(Qt::UserRole, name.key());
    }
}

void TSelectSppForm::loadNames()
{
    QStringList lines;
    // Each line has the form "id=name". Field 0 gives the id, and section(u'=', 1) keeps
    // everything after the first '=', so "42=A=B" maps 42 to "A=B".
    FTreeDefnServer->GetSpeciesNames(0, FComName, lines, FSpecIds);
    FNames.clear();
    for (const QString& line : std::as_const(lines))
        FNames.insert(line.section(u'=', 0, 0).toInt(), line.section(u'=', 1));
}

// The ids of the list's species; of every reference species when list is null.
TIntList TSelectSppForm::idsOf(const QListWidget* list) const
{
    // The sorted list gives the ids in order, whatever order the widget holds its rows in.
    TIntList ids = TStoredSettings::SortedIntList();
    if (!list) {
        for (auto it = FNames.cbegin(); it != FNames.cend(); ++it)
            ids.AddInt(it.key());
        return ids;
    }
    for (int row = 0; row < list->count(); ++row)
        ids.AddInt(idOf(list->item(row)));
    return ids;
}

void TSelectSppForm::SpecListCBChange(int index)
{
    const QString name = SpecListCB->itemText(index);
    if (name != FSpecFile) {
        // The old group is saved before FSpecFile changes, because SaveIds writes to the file
        // FSpecFile names.
        SaveIds();
        FSpecFile = name;
        readGroup();
        FillDstList();
    }
    // The buttons are refreshed even when the same group is picked again.
    SetButtonState();
}

void TSelectSppForm::NewBnClick()
{
    // Saving before the dialog opens puts pending edits under the old group's name.
    SaveIds();
    TGroupNameForm form(this);
    form.initialise(FIniFiler, 1);
    if (form.exec() != QDialog::Accepted)
        return;
    FSpecFile = form.GroupName();
    // The new group starts empty. SaveIds writes no empty group, so its file appears only when it
    // is saved with species.
    FSpecIds.ClearList();
    FReadError.clear();
    FillGroupList();
    FillDstList();
    SetButtonState();
}

void TSelectSppForm::RenameBnClick()
{
    if (isDefault())
        return;
    SaveIds();
    TGroupNameForm form(this);
    form.initialise(FIniFiler, 2);
    // This runs after initialise, which clears the edit text, so the current name shows for
    // editing.
    form.SpecListCb->setEditText(FSpecFile);
    if (form.exec() != QDialog::Accepted)
        return;
    // The file is renamed from the old name to the new one before FSpecFile takes the new name.
    TGroupFiles::Rename(*FIniFiler, FSpecFile, form.GroupName());
    FSpecFile = form.GroupName();
    FillGroupList();
    SetButtonState();
}

void TSelectSppForm::DeleteBnClick()
{
    if (isDefault())
        return;
    QFile file(TGroupFiles::PathOf(*FIniFiler, FSpecFile));
    // A missing file counts as already deleted. A failed removal throws, and act reports it.
    if (file.exists() && !file.remove())
        throw EVelloraError("TSelectSppForm.DeleteBnClick: Unable to delete the group " +
                            FSpecFile + ":\r\n" + file.errorString());
    // Pending edits are dropped, and the form goes back to the Default group, read from its file.
    FSelectChanged = false;
    FSpecFile = cDefault;
    readGroup();
    FillGroupList();
    FillDstList();
    SetButtonState();
}

void TSelectSppForm::IncludeBtnClick()
{
    if (isDefault())
        return;
    // The first selected row is remembered so the selection can return to about the same place
    // once the items have moved.
    const int first = TListSelection::FirstSelected(SrcList);
    // Ids already in the group are skipped, so adding a species twice never makes a duplicate.
    const TIntList present = idsOf(DstList);
    for (const QListWidgetItem* item : SrcList->selectedItems()) {
        if (present.InList(idOf(item)) < 0)
            DstList->addItem(item->clone());
    }
    TListSelection::Reselect(SrcList, first);
    moved();
}

void TSelectSppForm::IncAllBtnClick()
{
    if (isDefault())
        return;
    // The right list is rebuilt from every id in the left list, so no duplicates can arise.
    fillList(DstList, idsOf(SrcList));
    TListSelection::Reselect(SrcList, 0);
    moved();
}

void TSelectSppForm::ExcludeBtnClick()
{
    if (isDefault())
        return;
    const int first = TListSelection::FirstSelected(DstList);
    qDeleteAll(DstList->selectedItems());
    TListSelection::Reselect(DstList, first);
    moved();
}

void TSelectSppForm::ExAllBtnClick()
{
    if (isDefault())
        return;
    DstList->clear();
    TListSelection::Reselect(DstList, 0);
    moved();
}

void TSelectSppForm::moved()
{
    // Marking the group changed enables Save and lets SaveIds write the group.
    FSelectChanged = true;
    SetButtonState();
}

void TSelectSppForm::act(const std::function<void()>& action)
{
    try {
        action();
        return;
    } catch (const EVelloraError& e) {
        ErrorDlg(e.message());
    } catch (const std::exception& e) {
        ErrorDlg(QString::fromStdString(e.what()));
    }
    // After a failure the combo box and buttons are refreshed, because the action may have stopped
    // partway after changing FSpecFile.
    FillGroupList();
    SetButtonState();
}

void TSelectSppForm::OkBnClick(TByteSet& changes)
{
    // An empty set tells the caller that nothing changed.
    changes = {};
    if (FSpecIds.equals(FIniFiler->FSpecIds) && FSpecFile == FIniFiler->FSpecFile)
        return;
    // The settings change only when the ids or the group name differ from the stored ones.
    changes = {cUpdateTree, cOptSelectSpp};
    FIniFiler->FSpecIds.assign(FSpecIds);
    FIniFiler->SetSpecFile(FSpecFile);
    // The low 16 bits of the packed level id are the node's id. If that species is not in the new
    // group, the selection goes back to the root, 0.
    if (FIniFiler->FSpecIds.InList(FIniFiler->FSelectLevelId & 0xFFFF) < 0)
        FIniFiler->SetSelectLevelId(0);
}

void TSelectSppForm::RefreshNames(int comName)
{
    FComName = comName;
    // The right list's ids are taken before the names reload, so unsaved moves survive the
    // refresh.
    const TIntList shown = idsOf(DstList);
    loadNames();
    fillList(SrcList, idsOf(nullptr));
    fillList(DstList, shown);
}
