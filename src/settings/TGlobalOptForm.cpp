/*
 * Builds and runs the Global Options dialog: desktop, species-group and path pages over a private
 * copy of the settings. The constructor builds the widgets. Initialise must come before the dialog
 * is shown: it makes the copy, places the species-group form and sets the tab chain. Each control
 * writes to the copy as it changes. Showing the dialog reloads the controls from the copy with
 * signals blocked. OK checks the paths, then the species groups, and only then writes the copy
 * back, leaving FStatus with the update codes that changed; any failure keeps the dialog open on
 * the failing page.
 */
#include "TGlobalOptForm.h"

#include "TIniFiler.h"
#include "TPathsPanel.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"
#include "shell/TContextHelp.h"
#include "treesrc/TSelectSppForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
template <class T> T* control(QWidget* parent, const QString& text, const char* name)
{
    // T must take a text and a parent in its constructor, as the check boxes, radio buttons,
    // labels, buttons and group boxes made through this helper do.
    auto* c = new T(text, parent);
    c->setObjectName(name);
    return c;
}

// A group box holding the controls one below the other.
QGroupBox* groupOf(QWidget* parent, const QString& title, const char* name,
                   std::initializer_list<QWidget*> controls)
{
    auto* box = control<QGroupBox>(parent, title, name);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* c : controls)
        layout->addWidget(c);
    // The trailing stretch keeps the controls at the top of the box.
    layout->addStretch(1);
    return box;
}

// The page stacked at the top with the room left below it.
QWidget* page(QWidget* content, const char* name)
{
    // The page has no parent until QTabWidget::addTab takes it in; the content is moved onto the
    // page.
    auto* tab = new QWidget;
    tab->setObjectName(name);
    auto* layout = new QVBoxLayout(tab);
    content->setParent(tab);
    layout->addWidget(content);
    return tab;
}
} // namespace

TGlobalOptForm::TGlobalOptForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GlobalOptForm");
    setWindowTitle("Global Options");
    setProperty("helpContext", cHelpGlobalDlg);
    buildLayout();
}

TGlobalOptForm::~TGlobalOptForm() = default;

QWidget* TGlobalOptForm::buildDesktopPage()
{
    auto* desktop = new QWidget;
    OrderCb = control<QCheckBox>(desktop, "Show o&rder", "OrderCb");
    FamilyCb = control<QCheckBox>(desktop, "Show &family", "FamilyCb");
    auto* levels =
        groupOf(desktop, "Species Explorer classifications", "LevelGb", {OrderCb, FamilyCb});
    auto* latin = control<QRadioButton>(desktop, "Use &latin names", "LatinRb");
    auto* common = control<QRadioButton>(desktop, "Use co&mmon names", "CommonRb");
    SpNameRg = groupOf(desktop, "Species names", "SpNameRg", {latin, common});
    // The ids 0 for latin and 1 for common names are the values FComName holds. RefreshDisplay
    // looks a button up by FComName, and SpNameRgClick stores the id it gets.
    SpNameButtons = new QButtonGroup(SpNameRg);
    SpNameButtons->addButton(latin, 0);
    SpNameButtons->addButton(common, 1);

    auto* font = control<QGroupBox>(desktop, "Set font ", "FontGb");
    StdFontLbl = control<QLabel>(font, " Sample standard font.", "StdFontLbl");
    StdFontLbl->setMinimumHeight(40);
    StdFontBn = control<QPushButton>(font, "Set Fo&nt", "StdFontBn");
    // One font dialog is made, owned by this dialog and reused on every click.
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName("FontDialog1");
    auto* fontLayout = new QVBoxLayout(font);
    fontLayout->addWidget(StdFontLbl, 1);
    fontLayout->addWidget(StdFontBn, 0, Qt::AlignLeft);

    TabTopRb = control<QRadioButton>(desktop, "&Top", "TabTopRb");
    TabBotRb = control<QRadioButton>(desktop, "&Bottom", "TabBotRb");
    auto* tabs = groupOf(desktop, "Tab position", "TabGb", {TabTopRb, TabBotRb});

    auto* matching = control<QGroupBox>(desktop, "Matching", "MatchingGb");
    matching->setProperty("helpContext", cHelpTolerance);
    MismatchSe = new QSpinBox(matching);
    MismatchSe->setObjectName("MismatchSe");
    MismatchSe->setRange(0, TIniFiler::cMaxMismatches);
    auto* allow = control<QLabel>(matching, "Allow &up to", "MismatchLbl");
    // The buddy makes the label's mnemonic put focus into the spin box.
    allow->setBuddy(MismatchSe);
    auto* mismatchRow = new QHBoxLayout;
    mismatchRow->addWidget(allow);
    mismatchRow->addWidget(MismatchSe);
    mismatchRow->addWidget(control<QLabel>(matching, "mismatches per species", "MismatchUnitLbl"));
    mismatchRow->addStretch(1);
    auto* matchingLayout = new QVBoxLayout(matching);
    matchingLayout->addLayout(mismatchRow);
    auto* note = control<QLabel>(matching,
                                 "With 0 only the species that match every criterion are shown. "
                                 "Above 0 a species stays in play while at most that many "
                                 "criteria fail, and the Species Explorer shows how many failed.",
                                 "MismatchNoteLbl");
    note->setWordWrap(true);
    matchingLayout->addWidget(note);

    // Row 0 holds the levels and the names, row 1 the font and the tab position; row 2 has the
    // matching box across both columns, and the empty row 3 takes the spare height.
    auto* grid = new QGridLayout(desktop);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(levels, 0, 0);
    grid->addWidget(SpNameRg, 0, 1);
    grid->addWidget(font, 1, 0);
    grid->addWidget(tabs, 1, 1);
    grid->addWidget(matching, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    // clicked fires only for user action, not for setChecked. valueChanged does fire on setValue,
    // which is one reason RefreshDisplay blocks signals.
    connect(OrderCb, &QCheckBox::clicked, this, &TGlobalOptForm::LevelCbClick);
    connect(FamilyCb, &QCheckBox::clicked, this, &TGlobalOptForm::LevelCbClick);
    connect(SpNameButtons, &QButtonGroup::idClicked, this, &TGlobalOptForm::SpNameRgClick);
    connect(StdFontBn, &QPushButton::clicked, this, &TGlobalOptForm::StdFontBnClick);
    connect(TabTopRb, &QRadioButton::clicked, this, &TGlobalOptForm::TabRbClick);
    connect(TabBotRb, &QRadioButton::clicked, this, &TGlobalOptForm::TabRbClick);
    connect(MismatchSe, &QSpinBox::valueChanged, this, &TGlobalOptForm::MismatchSeChange);
    return desktop;
}

void TGlobalOptForm::buildLayout()
{
    PrefPgCtrl = new QTabWidget(this);
    PrefPgCtrl->setObjectName("PrefPgCtrl");
    GeneralTab = page(buildDesktopPage(), "GeneralTab");
    // The page gets only an empty layout here. The species-group form is added in Initialise,
    // because it needs the settings copy.
    SelectSppTab = new QWidget;
    SelectSppTab->setObjectName("SelectSppTab");
    new QVBoxLayout(SelectSppTab);
    // The panel is made without a parent; page() moves it onto the Paths page.
    FPaths = new TPathsPanel(nullptr, {"Label1", "Label2", "Label3", "Label4"});
    PathsTab = page(FPaths, "PathsTab");
    // The cast succeeds because page() gave the tab a QVBoxLayout; the stretch keeps the panel at
    // the top.
    qobject_cast<QVBoxLayout*>(PathsTab->layout())->addStretch(1);
    PrefPgCtrl->addTab(GeneralTab, "&Desktop");
    PrefPgCtrl->addTab(SelectSppTab, "&Species groups");
    PrefPgCtrl->addTab(PathsTab, "&Paths");

    OkBn = control<QPushButton>(this, "&OK", "OkBn");
    OkBn->setDefault(true);
    CancelBn = control<QPushButton>(this, "&Cancel", "CancelBn");
    HelpBtn = control<QPushButton>(this, "&Help", "HelpBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(OkBn);
    buttons->addWidget(CancelBn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PrefPgCtrl, 1);
    layout->addLayout(buttons);
    resize(720, 560);

    connect(PrefPgCtrl, &QTabWidget::currentChanged, this, &TGlobalOptForm::PageChanged);
    // OK goes through the accept override, which can keep the dialog open.
    connect(OkBn, &QPushButton::clicked, this, &TGlobalOptForm::accept);
    connect(CancelBn, &QPushButton::clicked, this, &TGlobalOptForm::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TGlobalOptForm::HelpBtnClick);
    connect(FPaths->SetDataBn, &QPushButton::clicked, this, &TGlobalOptForm::SetDataBnClick);
    connect(FPaths->SetUserBn, &QPushButton::clicked, this, &TGlobalOptForm::SetUserBnClick);
}

void TGlobalOptForm::Initialise(TMainFormLink* mainForm, TIniFiler* iniFiler,
                                TTreeDefnServer* treeDefnServer)
{
    FOndrelMain = mainForm;
    FIniFiler = iniFiler;
    // The copy and the species form are fully set up before either is stored. On a throw, the form
    // is deleted, the unique_ptr frees the copy, and FLocalFiler and FSelectSppForm keep their old
    // values.
    auto copy = std::make_unique<TIniFiler>();
    copy->initialise(mainForm);
    copy->assign(iniFiler);
    auto* groups = new TSelectSppForm(SelectSppTab);
    try {
        groups->initialise(copy.get(), treeDefnServer);
    } catch (...) {
        delete groups;
        throw;
    }
    SelectSppTab->layout()->addWidget(groups);
    FSelectSppForm = groups;
    FLocalFiler = std::move(copy);
    setTabOrderOfPages();
    const int pageIndex = iniFiler->FPrefPage;
    // A stored page outside the range falls back to the first page. Example: a stored 5, with
    // three pages, opens page 0.
    PrefPgCtrl->setCurrentIndex(pageIndex >= 0 && pageIndex < PrefPgCtrl->count() ? pageIndex : 0);
    // setCurrentIndex emits currentChanged only when the index moves, so this explicit call makes
    // sure the help context is set.
    PageChanged(PrefPgCtrl->currentIndex());
}

// The page tabs, the pages in turn, then the buttons from left to right. The whole chain is
// set in one pass: the pages' controls were made in windows of their own before the pages
// joined the dialog.
void TGlobalOptForm::setTabOrderOfPages()
{
    // The tab bar is found as a child so that the page tabs start the chain.
    QList<QWidget*> order = {PrefPgCtrl->findChild<QTabBar*>(),
                             OrderCb,
                             FamilyCb,
                             SpNameButtons->button(0),
                             SpNameButtons->button(1),
                             StdFontBn,
                             TabTopRb,
                             TabBotRb,
                             MismatchSe};
    order << FSelectSppForm->TabOrder() << FPaths->TabOrder();
    order << HelpBtn << OkBn << CancelBn;
    // Each control is linked to the one before it. Example: for a, b, c this sets a→b, then b→c.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

template <class T, class F> void TGlobalOptForm::quietly(T* control, F set)
{
    // QSignalBlocker restores the control's previous blocking state when it goes out of scope.
    const QSignalBlocker blocker(control);
    set(control);
}

void TGlobalOptForm::showEvent(QShowEvent* event)
{
    // The controls are filled before the base show, so the dialog never appears with stale values.
    RefreshDisplay();
    QDialog::showEvent(event);
}

void TGlobalOptForm::RefreshDisplay()
{
    // Before Initialise there is no copy to show.
    if (!FLocalFiler)
        return;
    const TIniFiler& copy = *FLocalFiler;
    // A FTabPos other than 0 or 1 leaves both buttons unchecked.
    quietly(TabTopRb, [&](QRadioButton* rb) { rb->setChecked(copy.FTabPos == 0); });
    quietly(TabBotRb, [&](QRadioButton* rb) { rb->setChecked(copy.FTabPos == 1); });
    StdFontLbl->setFont(copy.FStdFont);
    quietly(OrderCb, [&](QCheckBox* cb) { cb->setChecked(copy.FLevelTypeSet.contains(ltOrder)); });
    quietly(FamilyCb,
            [&](QCheckBox* cb) { cb->setChecked(copy.FLevelTypeSet.contains(ltFamily)); });
    quietly(MismatchSe, [&](QSpinBox* se) { se->setValue(copy.FMismatches); });
    // button() gives null for an id other than 0 or 1, and then no name button is checked.
    if (QAbstractButton* rb = SpNameButtons->button(copy.FComName))
        quietly(rb, [](QAbstractButton* b) { b->setChecked(true); });
    RefreshPaths();
}

void TGlobalOptForm::RefreshPaths()
{
    FPaths->PromptLabel->setText("Update your data or user paths");
    // The edit texts are set after the lists are filled, so they are what the boxes show.
    FPaths->FillCombos(*FLocalFiler);
    FPaths->DataCb->setEditText(FLocalFiler->FDataDir);
    FPaths->UserCb->setEditText(FLocalFiler->FUserDir);
    FPaths->ExeLabel->setText(FLocalFiler->FProgramPath);
}

void TGlobalOptForm::TabRbClick()
{
    // Both radio buttons call this; the state of the bottom button alone decides, 1 for bottom and
    // 0 for top.
    FLocalFiler->FTabPos = TabBotRb->isChecked() ? 1 : 0;
}

void TGlobalOptForm::MismatchSeChange(int value)
{
    FLocalFiler->FMismatches = value;
}

void TGlobalOptForm::StdFontBnClick()
{
    FontDialog1->setCurrentFont(FLocalFiler->FStdFont);
    // The copy keeps its font unless the font dialog is accepted.
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    FLocalFiler->FStdFont = FontDialog1->selectedFont();
    StdFontLbl->setFont(FLocalFiler->FStdFont);
}

void TGlobalOptForm::LevelCbClick()
{
    // Both boxes are read on every click, so the set always matches the two boxes together.
    TLevelTypeSet& levels = FLocalFiler->FLevelTypeSet;
    const struct
    {
        QCheckBox* box;
        TLevelType level;
    } boxes[] = {{OrderCb, ltOrder}, {FamilyCb, ltFamily}};
    for (const auto& b : boxes) {
        if (b.box->isChecked())
            levels.include(b.level);
        else
            levels.exclude(b.level);
    }
}

void TGlobalOptForm::SpNameRgClick(int index)
{
    FLocalFiler->FComName = index;
    // The species-group form shows the new name kind at once, before OK.
    FSelectSppForm->RefreshNames(index);
}

void TGlobalOptForm::SetDataBnClick()
{
    FPaths->Browse(FPaths->DataCb, "Set Vellora Data directory", true, FLocalFiler->FProgramPath);
}

void TGlobalOptForm::SetUserBnClick()
{
    FPaths->Browse(FPaths->UserCb, "Set Vellora User directory", false, FLocalFiler->FProgramPath);
}

// The same handling as the paths dialog, without a caption: an EVelloraError shows its own
// message, and other standard exceptions show what().
bool TGlobalOptForm::checkPath(const std::function<void()>& check, QComboBox* box)
{
    try {
        check();
        return true;
    } catch (const EVelloraError& e) {
        FPaths->ShowFailure(e.message(), box);
    } catch (const std::exception& e) {
        FPaths->ShowFailure(QString::fromStdString(e.what()), box);
    }
    return false;
}

// Both checks run, so that the prompt ends with the user directory's problem when both fail.
bool TGlobalOptForm::CheckPaths(const QString& dataDir, const QString& userDir)
{
    TIniFiler& copy = *FLocalFiler;
    // The typed paths go into the copy first, and the boxes then show what the copy stored.
    copy.SetUserDir(TPathsPanel::PathOf(FPaths->UserCb));
    copy.SetDataDir(TPathsPanel::PathOf(FPaths->DataCb));
    FPaths->UserCb->setEditText(copy.FUserDir);
    FPaths->DataCb->setEditText(copy.FDataDir);
    FPaths->FillCombos(copy);
    bool passed = true;
    // A directory is checked only when it differs from the caller's; an unchanged path is accepted
    // without a check. Example: an unchanged data directory and a changed user directory that
    // fails give false.
    if (copy.FDataDir != dataDir)
        passed = checkPath([&copy] { copy.CheckDataDir(); }, FPaths->DataCb);
    if (copy.FUserDir != userDir)
        passed = checkPath(
                     [&copy] {
                         copy.CheckUserDir(true);
                         // The copy's settings file is written only after the user check passes; a
                         // throw from the write also counts as a failure.
                         copy.WriteIniFile();
                     },
                     FPaths->UserCb) &&
                 passed;
    return passed;
}

void TGlobalOptForm::accept()
{
    // OkBnClick decides through FCanClose whether the dialog may close.
    OkBnClick();
    if (FCanClose)
        QDialog::accept();
}

void TGlobalOptForm::OkBnClick()
{
    FCanClose = true;
    // Without a copy, nothing is applied and the dialog closes.
    if (!FLocalFiler)
        return;
    if (!CheckPaths(FIniFiler->FDataDir, FIniFiler->FUserDir)) {
        FCanClose = false;
        // The Paths page is brought forward, so the user sees the failure message.
        PrefPgCtrl->setCurrentWidget(PathsTab);
        return;
    }
    TByteSet groupCodes;
    try {
        // The species form may refuse to close, or throw; either way the dialog stays open on its
        // page. groupCodes is filled only when the form is accepted.
        FCanClose = FSelectSppForm->CanClose();
        if (FCanClose)
            FSelectSppForm->OkBnClick(groupCodes);
    } catch (const EVelloraError& e) {
        ErrorDlg(e.message());
        FCanClose = false;
    }
    if (!FCanClose) {
        PrefPgCtrl->setCurrentWidget(SelectSppTab);
        return;
    }
    // The caller's settings are overwritten only when a code was collected.
    FStatus = FLocalFiler->Equals(*FIniFiler) + groupCodes;
    if (!FStatus.isEmpty())
        FIniFiler->assign(FLocalFiler.get());
    // The current page is stored in the caller's settings even when nothing else changed.
    FIniFiler->FPrefPage = PrefPgCtrl->currentIndex();
}

void TGlobalOptForm::reject()
{
    // Cancel and Escape always close; the copy's changes are not applied.
    FCanClose = true;
    QDialog::reject();
}

void TGlobalOptForm::PageChanged(int index)
{
    // The species page has its own help topic; every other page uses the dialog's topic.
    setProperty("helpContext",
                PrefPgCtrl->widget(index) == SelectSppTab ? cHelpSpeciesGroups : cHelpGlobalDlg);
}

void TGlobalOptForm::keyPressEvent(QKeyEvent* event)
{
    // F1 without modifiers opens help for the focused control's context; the Help button uses the
    // topic of the current page instead.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp(TContextHelp::ContextOf(focusWidget()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGlobalOptForm::HelpBtnClick()
{
    ShowHelp(property("helpContext").toInt());
}

void TGlobalOptForm::ShowHelp(int context)
{
    // Without a copy, the help file is looked for in the application's folder.
    const QString file = FLocalFiler ? FLocalFiler->GetHelpFile()
                                     : QCoreApplication::applicationDirPath() + "/" + cHelpFile;
    THelpViewer::ShowTopic(file, context, this);
}
