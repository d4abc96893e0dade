/*
 * Runs the program's main window. The constructor lays out the panes and builds toolbars and menus
 * from the command tables, with the mode switch over them; initialise then creates the settings
 * object, the data servers, the tree panes and the mode forms in dependency order, enables the
 * idle handler and enters the stored mode, and OpenAndRun finally shows the window. Button and
 * menu commands run through RunCommand or Guarded, which turn exceptions into an error dialog or
 * an offer to choose the user directory again. UpdateDisplay fans change codes out to the tree,
 * Search, Look and Learn panes, selection changes arrive through SelectChanged, and closing saves
 * through the current mode's form and the profile.
 */
#include "TOndrelMainForm.h"

#include "Globals.h"
#include "MainCommands.h"
#include "TContextHelp.h"
#include "TIdleHandler.h"
#include "TModeSwitch.h"
#include "TReferenceCommands.h"
#include "TSurveyCommands.h"
#include "TToolBarMenu.h"
#include "TWindowFit.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/TAboutForm.h"
#include "globalsrc/THintForm.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TModeHint.h"
#include "globalsrc/TOverrideCursor.h"
#include "import/TImportSpeciesForm.h"
#include "keyprint/TKeyPrintForm.h"
#include "learnsrc/TLearnForm.h"
#include "learnsrc/TLearnTreeForm.h"
#include "looksrc/TLookDefnServer.h"
#include "looksrc/TLookForm.h"
#include "platform/THelpViewer.h"
#include "platform/TProgramPictures.h"
#include "printsrc/TExpOptForm.h"
#include "refdata/TSpeciesRemover.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TEditPathsForm.h"
#include "settings/TGlobalOptForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TDifferencesForm.h"
#include "treesrc/TGroupNameForm.h"
#include "treesrc/TSearchTreeForm.h"
#include "twainsrc/TTwainDefnServer.h"
#include "webkeyui/TPublishWebForm.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <malloc.h>

using namespace MainCommands;

namespace {
// trace writes debug messages in this category, which shows only info and above by default, so the
// tracing appears only when debug output is switched on for it through logging rules.
Q_LOGGING_CATEGORY(lcUpdate, "vellora.update", QtInfoMsg)

QString programFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + "/" + name;
}

// A hidden action reports itself disabled; only one disabled while shown is out of use.
bool usable(const QAction* button)
{
    return button->isEnabled() || !button->isVisible();
}

QString codesText(const TByteSet& codes)
{
    // All 256 codes are tested in order, so the text is ascending: a set holding 3 and 1 gives
    // "1,3".
    QStringList members;
    for (int code = 0; code < 256; ++code)
        if (codes.contains(code))
            members << QString::number(code);
    return members.join(',');
}

void trace(const QString& call, const TByteSet& codes = {})
{
    // An empty set traces only the call's name.
    qCDebug(lcUpdate).noquote() << (codes.isEmpty() ? call : call + ' ' + codesText(codes));
}

// Loading tens of thousands of species, and filling the windows from them, leaves megabytes of
// the heap freed but still held by the process; they go back to the system at the end of each.
void returnFreeHeap()
{
    // With a pad of 0 the C library is asked to keep no spare free memory at the top of the heap.
    malloc_trim(0);
}

template <class T> void freeWidget(T*& widget)
{
    delete widget;
    // The pointer is cleared so releaseObjects can run twice, once after a failed start-up and
    // again from the destructor, without deleting the same widget twice.
    widget = nullptr;
}

} // namespace

TOndrelMainForm::TOndrelMainForm()
{
    setObjectName("OndrelMainForm");
    FormCreate();
}

void TOndrelMainForm::FormCreate()
{
    setWindowTitle(cVellora);
    // TContextHelp falls back to the nearest enclosing window with this property, so this context
    // serves every control of the main window that has none of its own.
    setProperty("helpContext", cHelpContent);
    resize(747, 503);
    setMinimumSize(200, 150);
    // The shared colours are set before any pane created here is built, and the hint text starts
    // empty.
    gBgColor = QColor(223, 223, 197);
    gFontColor = QColor(0, 64, 0);
    gMapColor = QColor(204, 255, 255);
    gHintString.clear();
    // The context help object is owned through its Qt parent; no pointer to it is kept.
    new TContextHelp(this);

    auto* central = new QWidget(this);
    central->setObjectName("ClientArea");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBarPanel = new QWidget(central);
    ToolBarPanel->setObjectName("ToolBarPanel");
    MainSplit = new QSplitter(Qt::Horizontal, central);
    MainSplit->setObjectName("MainSplit");
    LeftPanel = new QWidget(MainSplit);
    LeftPanel->setObjectName("LeftPanel");
    // No narrower than the species tree pane's boxes need to show a name in the style in use.
    LeftPanel->setMinimumHeight(100);
    LeftPanel->setLayout(new QVBoxLayout);
    LeftPanel->layout()->setContentsMargins(0, 0, 0, 0);
    RightPanel = new QWidget(MainSplit);
    RightPanel->setObjectName("RightPanel");
    RightPanel->setMinimumSize(100, 100);
    RightPanel->setLayout(new QVBoxLayout);
    RightPanel->layout()->setContentsMargins(0, 0, 0, 0);
    // The right pane takes all extra width; 228 + 519 is the window's starting width of 747.
    MainSplit->setStretchFactor(1, 1);
    MainSplit->setSizes({228, 519});
    layout->addWidget(ToolBarPanel);
    layout->addWidget(MainSplit, 1);
    setCentralWidget(central);

    HintMenu = new THintMenu(this);
    connect(HintMenu->HintMu, &QAction::triggered, this, &TOndrelMainForm::HintMuClick);
    gHintMenu = HintMenu;
    gHintMu = HintMenu->HintMu;

    // The order matters: menu items look up their buttons by name, so the toolbars come first; the
    // File items go in before Exit, so the menus must exist; and buildMenus fills FModeMenus
    // before the mode switch copies them.
    buildToolBars();
    buildMenus();
    addPrintKeyItem();
    addPublishWebItem();
    FReferenceCommands = new TReferenceCommands(this);
    FSurveyCommands = new TSurveyCommands(this);
    FModeSwitch = std::make_unique<TModeSwitch>(*this, FModeMenus);
    // No mode toolbar shows until a mode has been entered.
    FModeSwitch->HideToolBars();
}

// File > "Print a key for this group...", after "Save and print...".
void TOndrelMainForm::addPrintKeyItem()
{
    QMenu* file = menu("FileMu");
    auto* item = new QAction(tr("Print a &key for this group..."), file);
    item->setObjectName("PrintKeyMu");
    // Inserted just before Exit; the publish item added next goes in before Exit as well, which
    // puts it after this one.
    file->insertAction(action("ExitMu"), item);
    connect(item, &QAction::triggered, this, [this] {
        // The dialog lives on the stack for one click, and Guarded turns its exceptions into a
        // report.
        Guarded("PrintKeyMuClick", [this] {
            TKeyPrintForm form(this);
            form.Initialise(FIniFiler.get(), FTreeDefnServer.get());
            form.exec();
        });
    });
}

// File > "Publish the key as a web site...", after "Print a key for this group...".
void TOndrelMainForm::addPublishWebItem()
{
    QMenu* file = menu("FileMu");
    auto* item = new QAction(tr("Publish the key as a &web site..."), file);
    item->setObjectName("PublishWebMu");
    file->insertAction(action("ExitMu"), item);
    connect(item, &QAction::triggered, this, [this] {
        Guarded("PublishWebMuClick", [this] {
            TPublishWebForm form(this);
            form.initialise(FIniFiler.get(), this);
            form.exec();
        });
    });
}

void TOndrelMainForm::buildToolBars()
{
    // The tb values index this array, so the names must stay in the order of those values.
    QToolBar* bars[5];
    const char* names[] = {"MainTBar", "SearchTBar", "LookTBar", "LearnTBar", "TwainTBar"};
    for (int i = 0; i < 5; ++i) {
        bars[i] = new QToolBar(ToolBarPanel);
        bars[i]->setObjectName(names[i]);
        bars[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bars[i]->setMovable(false);
        bars[i]->setFloatable(false);
    }
    MainTBar = bars[tbMain];
    SearchTBar = bars[tbSearch];
    LookTBar = bars[tbLook];
    LearnTBar = bars[tbLearn];
    TwainTBar = bars[tbTwain];

    FModeGroup = new QActionGroup(this);
    FModeGroup->setExclusive(true);
    for (const ButtonDef& def : cButtons) {
        // Each button takes its icon from its own toolbar's image list, indexed by the
        // definition's image number.
        QAction* act = bars[def.toolBar]->addAction(
            TProgramPictures::Icon(cImageLists[def.toolBar].at(def.image)),
            QString::fromUtf8(def.caption));
        act->setObjectName(def.name);
        act->setCheckable(def.checkable);
        act->setToolTip(QString::fromUtf8(def.hint));
        // Tab reaches every button: some commands have no menu item.
        if (QWidget* button = bars[def.toolBar]->widgetForAction(act)) {
            button->setToolTipDuration(5000);
            button->setFocusPolicy(Qt::TabFocus);
        }
        // Only main-toolbar actions join the exclusive group, so checking one checkable
        // main-toolbar action unchecks the others.
        if (def.toolBar == tbMain)
            FModeGroup->addAction(act);
        if (def.click)
            connect(act, &QAction::triggered, this,
                    [this, name = def.name, click = def.click] { RunCommand(name, click); });
    }
    // The mode buttons get their own connection to ModeBnClick, wrapped in Guarded.
    for (const ModeDef& def : cModes)
        connect(action(def.button), &QAction::triggered, this, [this, mode = def.mode] {
            Guarded("ModeBnClick", [this, mode] { ModeBnClick(mode); });
        });
}

void TOndrelMainForm::buildMenus()
{
    for (const MenuDef& def : cMenus) {
        QMenu* popup = menuBar()->addMenu(def.caption);
        popup->setObjectName(def.name);
        // A negative mode marks a menu that belongs to no mode.
        if (def.mode >= 0)
            FModeMenus[def.mode] = popup;
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { syncMenuChecks(popup); });
    }
    // Each item either runs its own command, closes the window when it has neither command nor
    // button, or stands for a toolbar button.
    for (const MenuItemDef& def : cMenuItems) {
        QAction* item = menu(def.menu)->addAction(def.caption);
        item->setObjectName(def.name);
        item->setShortcut(QKeySequence(def.keys));
        if (def.click) {
            connect(item, &QAction::triggered, this,
                    [this, name = def.name, click = def.click] { RunCommand(name, click); });
            continue;
        }
        if (!def.button) {
            connect(item, &QAction::triggered, this, &QWidget::close);
            continue;
        }
        QAction* button = action(def.button);
        item->setCheckable(button->isCheckable());
        item->setProperty("button", def.button);
        // The button is the connection's context, so the connection ends when the button is
        // deleted. The item fires the button only when usable, then copies the button's checked
        // state back, so an item for a disabled, visible button reverts to the button's state.
        connect(item, &QAction::triggered, button, [button, item] {
            if (usable(button))
                button->trigger();
            item->setChecked(button->isChecked());
        });
    }
    // All mode menus start hidden; SetMenus shows only the current one.
    for (QMenu* popup : FModeMenus)
        popup->menuAction()->setVisible(false);
    menu("TwainMu")->setProperty("helpContext", cHelpTwainMenu);
    auto* twainMenu = new TToolBarMenu(TwainTBar, menu("TwainMu"));
    for (const SharedItemDef& def : cTwainItems)
        twainMenu->Offer(action(def.button), def.caption, QKeySequence(def.keys));
}

// A menu, when opened, shows the pressed state of the buttons its items stand for (the "&Mode"
// menu thus checks the current mode); items of disabled buttons are disabled. A button that a
// page hides (Photos on the profile page) stays usable through its menu item.
void TOndrelMainForm::syncMenuChecks(QMenu* popup)
{
    for (QAction* item : popup->actions()) {
        const QString button = item->property("button").toString();
        if (button.isEmpty())
            continue;
        // A button hidden by its page still counts as usable, so its item stays enabled.
        item->setEnabled(usable(action(button)));
        item->setChecked(action(button)->isChecked());
    }
}

QAction* TOndrelMainForm::action(const QString& name) const
{
    // findChild searches every descendant by object name and gives null when none matches; callers
    // such as pressed use the result directly, so each name they pass must exist.
    return findChild<QAction*>(name);
}

QMenu* TOndrelMainForm::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

bool TOndrelMainForm::pressed(const char* button) const
{
    return action(button)->isChecked();
}

// Mode toolbars share one place after the mode toolbar; the image toolbar sits at the right.
void TOndrelMainForm::placeToolBars()
{
    // The layout is built only once initialise has run the start-up steps. The mode switch shows
    // at most one mode toolbar at a time, so the three share one spot.
    auto* row = new QHBoxLayout(ToolBarPanel);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(MainTBar);
    for (QToolBar* bar : {SearchTBar, LookTBar, LearnTBar})
        row->addWidget(bar);
    row->addStretch(1);
    row->addWidget(TwainTBar);
    // One pixel of margin above and below the main toolbar gives the +2.
    ToolBarPanel->setFixedHeight(MainTBar->sizeHint().height() + 2);
}

void TOndrelMainForm::offerModeHints()
{
    for (const ModeDef& def : cModes)
        if (QWidget* button = MainTBar->widgetForAction(action(def.button)))
            THintMenu::Offer(button, [this, mode = def.mode](const QPoint&) { FMouseDown(mode); });
}

void TOndrelMainForm::FMouseDown(TMode mode)
{
    const TModeHint* hint = TModeHint::Of(mode);
    gHintCaption = hint->caption;
    gHintString = hint->text;
}

void TOndrelMainForm::HintMuClick()
{
    // The hint form does not exist before initialise or after releaseObjects.
    if (gHintForm)
        gHintForm->showHint();
}

void TOndrelMainForm::initialise()
{
    try {
        // The settings object comes first because every server and form is handed it.
        FIniFiler = std::make_unique<TIniFiler>();
        FIniFiler->initialise(this);
        FIniFiler->InitUserDir();
        FIniFiler->ReadPathsAndData(false);
        QApplication::processEvents();
        FIniFiler->DoStartUp();
        placeToolBars();

        FDefnServer = std::make_unique<TDefnServer>();
        FDefnServer->initialise(this, FIniFiler.get());
        FIniFiler->SetSpecListService(FDefnServer.get());
        // An interrupted species deletion is finished before the species list file is updated and
        // the user tables are checked.
        FinishInterruptedDelete();
        FIniFiler->UpdateSpecListFile(false);
        FDefnServer->CheckUserDataTables();
        FDefnServer->ResetSelectSpecies();
        FDefnServer->ResetMatchSpecies();

        FTreeDefnServer = std::make_unique<TTreeDefnServer>();
        FTreeDefnServer->initialise(this, FIniFiler.get(), FDefnServer.get());
        FTwainDefnServer = std::make_unique<TTwainDefnServer>();
        FTwainDefnServer->initialise(this, FIniFiler.get(), FDefnServer.get());

        FSearchTree = new TSearchTreeForm(LeftPanel);
        LeftPanel->layout()->addWidget(FSearchTree);
        FSearchTree->initialise(this, FIniFiler.get(), FTreeDefnServer.get());
        // The tree asks for "Show all" only to turn it on: the button is triggered only while
        // unpressed, so this never turns it off.
        connect(FSearchTree, &TSearchTreeForm::ShowAllWanted, this, [this] {
            if (!pressed("LookShowAllBn"))
                action("LookShowAllBn")->trigger();
        });

        FIdleHandler = std::make_unique<TIdleHandler>();
        // The idle handler reads the search tree, so it is built after it; it stays disabled until
        // the forms exist.
        FIdleHandler->initialise(FIniFiler.get(), this, FSearchTree);

        gHintForm = new THintForm(centralWidget());
        gHintForm->Initialise(FIniFiler.get());

        FSearchDefnServer = std::make_unique<TSearchDefnServer>();
        FSearchDefnServer->initialise(this, FIniFiler.get(), FDefnServer.get());
        FSearch = new TSearchForm(RightPanel);
        RightPanel->layout()->addWidget(FSearch);
        FSearch->initialise(this, FSearchDefnServer.get(), FTwainDefnServer.get(), TwainTBar,
                            FIniFiler.get(), SearchTBar);
        // Each mode form starts hidden; entering a mode shows the right one.
        FSearch->hide();

        FLookDefnServer = std::make_unique<TLookDefnServer>();
        FLookDefnServer->initialise(this, FIniFiler.get(), FDefnServer.get());
        FLook = new TLookForm(RightPanel);
        RightPanel->layout()->addWidget(FLook);
        FLook->initialise(this, FLookDefnServer.get(), FTwainDefnServer.get(), TwainTBar,
                          FIniFiler.get(), LookTBar);
        FLook->hide();

        FLearn = new TLearnForm(RightPanel);
        RightPanel->layout()->addWidget(FLearn);
        FLearn->hide();
        FLearnTree = new TLearnTreeForm(LeftPanel);
        LeftPanel->layout()->addWidget(FLearnTree);
        // The learn tree is initialised before the Learn form, which is handed it.
        FLearnTree->initialise(this, FLearn, FIniFiler.get());
        FLearnTree->hide();
        FLearn->initialise(this, FIniFiler.get(), LearnTBar, FLearnTree,
                           FDefnServer->GetServer()->Session());

        // Enabled before the stored mode is entered; selection changes wait while gChangingMode is
        // set.
        FIdleHandler->Enable(true);
        ShowMode();
        offerModeHints();
        returnFreeHeap();
    } catch (const std::exception& e) {
        // On failure the idle handler stops first, so no selection change runs on half-built
        // objects, and the profile is saved with the selection at the root.
        if (FIdleHandler)
            FIdleHandler->Enable(false);
        if (FIniFiler) {
            FIniFiler->SetSelectLevelId(0);
            // The start-up failure is what the user must see, not a profile that could not
            // be written into a directory that was never set up.
            try {
                FIniFiler->WriteUserProfile();
            } catch (const std::exception&) {
            }
        }
        releaseObjects();
        ErrorDlg(QString("TOndrelMainForm.initialise\r\nError: ") +
                     QString::fromStdString(e.what()) + "\r\nClosing application",
                 0);
        // exit asks the application's event loop to return 1; the rethrow still passes the failure
        // to the caller.
        QCoreApplication::exit(1);
        throw;
    }
}

void TOndrelMainForm::RestorePlacement(const TWindowPlacement& placement)
{
    // Once set, ReadPlacement reports the window's geometry; before that it reports nothing, so a
    // window never placed does not replace the stored placement.
    FPlaced = true;
    // The normal geometry first: a maximised or minimised window returns to it.
    setWindowState(Qt::WindowNoState);
    const QRect normal = TWindowFit::NormalGeometry(placement);
    move(normal.topLeft());
    resize(normal.size());
    // State 1 means minimised and 2 maximised, matching what ReadPlacement writes.
    if (placement.state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (placement.state == 2)
        setWindowState(Qt::WindowMaximized);
    // Extra width from a later resize goes to the right panel, so the left one keeps its width.
    MainSplit->setSizes({placement.mainSplitPos, qMax(1, width() - placement.mainSplitPos)});
}

bool TOndrelMainForm::ReadPlacement(TWindowPlacement& placement) const
{
    if (!FPlaced)
        return false;
    const Qt::WindowStates state = windowState();
    // Minimised is tested first, so a window both minimised and maximised is stored as 1.
    placement.state = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    placement.x = x();
    placement.y = y();
    placement.w = width();
    placement.h = height();
    // The left panel's width is what gets stored as the split position.
    placement.mainSplitPos = LeftPanel->width();
    return true;
}

bool TOndrelMainForm::EditDirectories(TIniFiler& iniFiler, int which, const QString& prompt)
{
    // The paths dialog may open while the start-up hourglass is showing.
    TOverrideCursor arrow(Qt::ArrowCursor);
    TEditPathsForm form(this);
    form.initialise(iniFiler, prompt);
    // A which of 0 edits the user directory; any other value edits the reference data directory.
    if (which == 0) {
        form.UserCb->setFocus();
        form.setWindowTitle("Set your User directory");
    } else {
        form.DataCb->setFocus();
        form.setWindowTitle("Set the Reference Data directory");
    }
    return form.exec() == QDialog::Accepted;
}

void TOndrelMainForm::ShowError(const QString& text)
{
    ErrorDlg(text, 0);
}

void TOndrelMainForm::OpenAndRun()
{
    QApplication::processEvents();
    switch (FIniFiler->FMode) {
    case mdSearch:
        FSearch->show();
        break;
    case mdLook:
        FLook->show();
        // Events run again so the Look form is shown before its start-up update.
        QApplication::processEvents();
        FLook->UpdateDisplay({cUpdateLook, cOptStartup});
        break;
    case mdLearn:
        FLearn->show();
        break;
    default:
        break;
    }
    show();
    // The introduction window had the keyboard; hand it to the main window.
    activateWindow();
    FSearchTree->FocusTree();
    returnFreeHeap();
}

TOndrelMainForm::~TOndrelMainForm()
{
    releaseObjects();
    gHintMenu = nullptr;
    gHintMu = nullptr;
}

// Frees what start-up built, in the fixed order: windows first, the settings last.
void TOndrelMainForm::releaseObjects()
{
    // The hint form lives under the central widget but is deleted here first; deleting a Qt child
    // removes it from its parent, so the parent never deletes it a second time.
    delete gHintForm;
    gHintForm = nullptr;
    // The idle handler goes before the tree it reads, the forms before the servers they were
    // handed, and the settings last.
    FIdleHandler.reset();
    freeWidget(FLearn);
    freeWidget(FLearnTree);
    freeWidget(FSearch);
    freeWidget(FLook);
    freeWidget(FSearchTree);
    FDefnServer.reset();
    FTreeDefnServer.reset();
    FSearchDefnServer.reset();
    FLookDefnServer.reset();
    FTwainDefnServer.reset();
    FIniFiler.reset();
}

void TOndrelMainForm::ShowMode()
{
    FModeSwitch->ShowMode();
}

void TOndrelMainForm::SetMode(TMode mode)
{
    FModeSwitch->SetMode(mode);
}

void TOndrelMainForm::ModeBnClick(TMode mode)
{
    FModeSwitch->ModeBnClick(mode);
}

void TOndrelMainForm::ShowCaption()
{
    // The caption combines the tree's selected name with the survey caption.
    setWindowTitle(SurveyCaption(FSearchTree->GetSelectedName(), FSurveyCaption));
}

void TOndrelMainForm::SetSurveyCaption(const QString& survey)
{
    FSurveyCaption = survey;
    ShowCaption();
}

void TOndrelMainForm::SelectChanged(int levelId)
{
    trace("SelectChanged " + QString::number(levelId));
    TOverrideCursor wait(Qt::WaitCursor);
    try {
        // The new selection is stored first, so a mode entered from here already sees it.
        FIniFiler->SetSelectLevelId(levelId);
        const TPackedInt packed = TPackedInt::fromInt(levelId);
        // The packed id's high part is the level type: picking a species in Search mode switches
        // to Look, while in Learn mode only the stored id changes.
        if (FIniFiler->FMode == mdSearch && packed.high == ltSpecies)
            ModeBnClick(mdLook);
        else if (FIniFiler->FMode == mdLook) {
            FLook->SelectChanged();
            FSearchTree->SelectChanged(levelId);
        }
    } catch (const std::exception& e) {
        // Any failure puts the selection back at the root and reports it; the caption is still
        // refreshed afterwards.
        ForceToRoot();
        ErrorDlg(QString("TOndrelMainForm.SelectChanged\r\nError: ") + e.what(), 0);
    }
    ShowCaption();
}

// Paths, tree, Look, desktop, Search: in this order, each for its group code.
void TOndrelMainForm::UpdateDisplay(const TByteSet& codes)
{
    // Each group code is handled on its own, so a set holding both cUpdateLook and cUpdateDesk
    // updates Look twice, and one holding cUpdateDesk and cUpdateSearch updates Search twice.
    if (codes.contains(cUpdatePaths))
        updatePaths();
    if (codes.contains(cUpdateTree))
        updateTree(codes);
    if (codes.contains(cUpdateLook))
        lookUpdate(codes);
    if (codes.contains(cUpdateDesk)) {
        treeUpdate(codes);
        searchUpdate(codes);
        lookUpdate(codes);
        learnTreeUpdate(codes);
    }
    if (codes.contains(cUpdateSearch))
        searchUpdate(codes);
}

void TOndrelMainForm::updatePaths()
{
    // The panes get only the paths code, not the option codes the caller sent.
    const TByteSet paths = {cUpdatePaths};
    // The selection goes to the root before the databases are refreshed; select and match lists
    // are rebuilt before any pane is redrawn.
    ForceToRoot();
    trace("RefreshDatabases");
    FDefnServer->GetServer()->RefreshDatabases();
    trace("UpdateSpecListFile");
    FIniFiler->UpdateSpecListFile(true);
    trace("CheckUserDataTables");
    FDefnServer->CheckUserDataTables();
    resetSelect();
    resetMatch();
    treeUpdate(paths);
    learnTreeUpdate(paths);
    modeFormUpdate(paths);
}

void TOndrelMainForm::updateTree(const TByteSet& codes)
{
    // A new species list or an import resets selection and matches and redraws the tree and the
    // current mode's form.
    if (codes.contains(cOptSelectSpp) || codes.contains(cOptImport)) {
        ForceToRoot();
        resetSelect();
        resetMatch();
        treeUpdate(codes);
        modeFormUpdate(codes);
        return;
    }
    // A criterion was set, and the match redone, by the defn server that sends this.
    if (codes.contains(cOptSearch)) {
        treeUpdate(codes);
        searchUpdate(codes);
        return;
    }
    // A new level set moves the selection to the root; a change of names redraws alone.
    if (codes.contains(cOptLevelSet))
        ForceToRoot();
    else if (!codes.contains(cOptComName))
        resetMatch();
    treeUpdate(codes);
}

void TOndrelMainForm::treeUpdate(const TByteSet& codes)
{
    trace("FSearchTree.UpdateDisplay", codes);
    FSearchTree->UpdateDisplay(codes);
}

void TOndrelMainForm::searchUpdate(const TByteSet& codes)
{
    trace("FSearch.UpdateDisplay", codes);
    FSearch->UpdateDisplay(codes);
}

void TOndrelMainForm::lookUpdate(const TByteSet& codes)
{
    trace("FLook.UpdateDisplay", codes);
    FLook->UpdateDisplay(codes);
}

void TOndrelMainForm::learnTreeUpdate(const TByteSet& codes)
{
    trace("FLearnTree.UpdateDisplay", codes);
    FLearnTree->UpdateDisplay(codes);
}

void TOndrelMainForm::modeFormUpdate(const TByteSet& codes)
{
    if (FIniFiler->FMode == mdSearch)
        searchUpdate(codes);
    else if (FIniFiler->FMode == mdLook)
        lookUpdate(codes);
}

void TOndrelMainForm::resetSelect()
{
    trace("ResetSelectSpecies");
    FDefnServer->ResetSelectSpecies();
}

void TOndrelMainForm::resetMatch()
{
    trace("ResetMatchSpecies");
    // The selection is read before the reset, which may clear it when its species no longer
    // matches.
    const int selected = FIniFiler->FSelectLevelId;
    FDefnServer->ResetMatchSpecies();
    forgetClearedSelection(selected);
}

// The tree pane still holds the id of a selection that was just cleared because its species
// no longer matches; the idle handler would take that for the user's choice and select it
// again.
void TOndrelMainForm::forgetClearedSelection(int selected)
{
    // Example: species 57 was selected, the reset cleared the stored id to 0, and the tree still
    // holds 57, so the tree is told 0; if the tree already holds another id or nothing was
    // selected, it is left alone.
    if (selected != 0 && FIniFiler->FSelectLevelId == 0 && FSearchTree->FSelectLevelId == selected)
        FSearchTree->ChangeSelect(0);
}

void TOndrelMainForm::ForceToRoot()
{
    trace("ForceToRoot");
    // The root is stored first, the current mode's pane follows it, then the tree, and pending
    // events run last.
    FIniFiler->SetSelectLevelId(0);
    switch (FIniFiler->FMode) {
    case mdSearch:
        searchUpdate({cUpdateTree});
        break;
    case mdLook:
        FLook->SelectChanged();
        break;
    case mdLearn:
        FLearn->ForceToRoot();
        break;
    default:
        break;
    }
    FSearchTree->ForceToRoot();
    QApplication::processEvents();
}

void TOndrelMainForm::CloseDataSets()
{
    ForceToRoot();
    WmCloseDataSets();
}

void TOndrelMainForm::WmCloseDataSets()
{
    FLookDefnServer->CloseDataSets();
    FSearchDefnServer->CloseDataSets();
    FTwainDefnServer->CloseDataSets();
    FDefnServer->CloseDataSets();
    FLearn->CloseDataSets();
}

void TOndrelMainForm::ExactMatchBnClick()
{
    // The button's state is stored as 1 or 0 before the matches are reset and the tree redrawn.
    FIniFiler->FExactMatch = pressed("ExactMatchBn") ? 1 : 0;
    resetMatch();
    treeUpdate({cUpdateTree, cOptExactMatch});
    FSearch->ExactMatchBnClick();
}

void TOndrelMainForm::ResetSearchBnClick()
{
    FSearchDefnServer->DefaultSearch();
    searchUpdate({cUpdateSearch, cOptResetSearch});
    treeUpdate({cUpdateTree, cOptSearch});
}

void TOndrelMainForm::UsePhotosBnClick()
{
    FIniFiler->FUsePhotos = pressed("UsePhotosBn") ? 1 : 0;
    FSearch->UsePhotosBnClick();
}

void TOndrelMainForm::SearchTwainBnClick()
{
    FIniFiler->FSearchTwain = pressed("SearchTwainBn") ? 1 : 0;
    FSearch->TwainBnClick();
}

void TOndrelMainForm::SearchLocMapBnClick()
{
    FIniFiler->FLocStateMap = pressed("SearchLocMapBn");
    FSearch->LocMapBnClick();
    // Passing through UpdateDisplay with only cUpdateTree takes updateTree's last branch: the
    // matches are reset, then the tree is redrawn.
    UpdateDisplay({cUpdateTree});
}

void TOndrelMainForm::DifferencesMuClick()
{
    TDifferencesForm form(this);
    form.Initialise(FIniFiler.get(), FTreeDefnServer.get());
    form.exec();
}

void TOndrelMainForm::BestFeatureBnClick()
{
    FSearch->BestFeatureBnClick();
}

void TOndrelMainForm::GroupBnClick()
{
    try {
        TGroupNameForm form(this);
        form.initialise(FIniFiler.get(), 0);
        if (form.exec() != QDialog::Accepted)
            return;
        const QString name = form.GroupName();
        // When the list file cannot be created the current group stays; otherwise the new group
        // becomes the species file and a full species-list reset follows.
        if (!FDefnServer->CreateSpecListFile(name))
            return;
        FIniFiler->SetSpecFile(name);
        UpdateDisplay({cUpdateTree, cOptSelectSpp});
    } catch (const std::exception& e) {
        ErrorDlg(QString("Unable to create group name form\r\n") + e.what(), 0);
    }
}

void TOndrelMainForm::LookShowAllBnClick()
{
    FIniFiler->FShowAll = pressed("LookShowAllBn") ? 1 : 0;
    // The selection is read before Look applies "Show all", because turning it off can clear a
    // selection whose species does not match.
    const int selected = FIniFiler->FSelectLevelId;
    FLook->ShowAllBnClick();
    forgetClearedSelection(selected);
    treeUpdate({cUpdateTree, cOptShowAll});
    ShowCaption();
}

void TOndrelMainForm::LookTwainBnClick()
{
    FIniFiler->FLookTwain = pressed("LookTwainBn") ? 1 : 0;
    FLook->TwainBnClick();
}

void TOndrelMainForm::SmallImageBnClick()
{
    FIniFiler->FSmallImage = pressed("SmallImageBn") ? 1 : 0;
    FLook->SmallImageBnClick();
}

void TOndrelMainForm::UserNotesBnClick()
{
    FLook->UserNotesBnClick();
}

void TOndrelMainForm::LookLocMapBnClick()
{
    FIniFiler->FLocStateMap = pressed("LookLocMapBn");
    FLook->LocMapBnClick();
}

// The recorded-image buttons act on the compare panel of the mode that shows them.
template <class SearchOp, class LookOp>
static void twainCommand(TOndrelMainForm* form, SearchOp searchOp, LookOp lookOp)
{
    // The button acts on the Search or Look form of the current mode; in any other mode it does
    // nothing.
    if (form->FIniFiler->FMode == mdSearch)
        (form->FSearch->*searchOp)();
    else if (form->FIniFiler->FMode == mdLook)
        (form->FLook->*lookOp)();
}

void TOndrelMainForm::CapBnClick()
{
    twainCommand(this, &TSearchForm::CapBnClick, &TLookForm::CapBnClick);
}

void TOndrelMainForm::EdTwainBnClick()
{
    twainCommand(this, &TSearchForm::EdTwainBnClick, &TLookForm::EdTwainBnClick);
}

void TOndrelMainForm::IdTwainBnClick()
{
    twainCommand(this, &TSearchForm::IdTwainBnClick, &TLookForm::IdTwainBnClick);
}

void TOndrelMainForm::PrevBnClick()
{
    twainCommand(this, &TSearchForm::PrevBnClick, &TLookForm::PrevBnClick);
}

void TOndrelMainForm::NextBnClick()
{
    twainCommand(this, &TSearchForm::NextBnClick, &TLookForm::NextBnClick);
}

void TOndrelMainForm::DelTwainBnClick()
{
    twainCommand(this, &TSearchForm::DelTwainBnClick, &TLookForm::DelTwainBnClick);
}

void TOndrelMainForm::LearnBackBnClick()
{
    FLearn->BackBn();
}

void TOndrelMainForm::LearnFwdBnClick()
{
    FLearn->FwdBn();
}

void TOndrelMainForm::LearnHomeBnClick()
{
    FLearn->HomeBn();
}

void TOndrelMainForm::LearnPrintBnClick()
{
    FLearn->PrintBn();
}

void TOndrelMainForm::ImportMuClick()
{
    // When the data cannot be made changeable the import stops before anything is disabled or
    // closed.
    if (!FReferenceCommands->MakeDataChangeable())
        return;
    FIdleHandler->Enable(false);
    // No selection change may run while the tables are closed, however the dialog ends.
    const std::unique_ptr<TIdleHandler, void (*)(TIdleHandler*)> reenable(
        FIdleHandler.get(), [](TIdleHandler* handler) { handler->Enable(true); });
    CloseDataSets();
    TImportSpeciesForm form(this);
    form.initialise(FIniFiler.get(), FDefnServer.get());
    if (form.exec() != QDialog::Accepted)
        return;
    QApplication::processEvents();
    // After an accepted import the whole species tree is reset through cOptImport.
    UpdateDisplay({cUpdateTree, cOptImport});
}

void TOndrelMainForm::PrintMuClick()
{
    // In Learn mode the Learn form prints its own page instead of opening the export dialog.
    if (FIniFiler->FMode == mdLearn) {
        FLearn->PrintBn();
        return;
    }
    try {
        TExpOptForm form(this);
        form.initialise(FIniFiler.get(), FTreeDefnServer.get(), FDefnServer.get(),
                        FSearchTree->TreeView());
        form.exec();
    } catch (const EVelloraError& error) {
        ErrorDlg("TOndrelMainForm.PrintMuClick:\r\n" + error.message(), cHelpPrint);
    }
}

void TOndrelMainForm::GlobalOptionsMuClick()
{
    try {
        TGlobalOptForm form(this);
        // Settings held back (notes the user keeps in the editor) have been explained already.
        if (!TryClose())
            return;
        form.Initialise(this, FIniFiler.get(), FTreeDefnServer.get());
        if (form.exec() == QDialog::Accepted)
            UpdateDisplay(form.RetrieveStatus());
    } catch (const std::exception& e) {
        ReportError(QString("TOndrelMainForm.GlobalOptionsMuClick: Error setting options ") +
                    QString::fromUtf8(e.what()));
    }
}

void TOndrelMainForm::ContentsMuClick()
{
    THelpViewer::ShowContents(programFile(cHelpFile), this);
}

void TOndrelMainForm::TutorialMuClick()
{
    THelpViewer::ShowTopic(programFile(cTutorialFile), cHelpTutorial, this);
}

void TOndrelMainForm::AboutMuClick()
{
    TAboutForm about(this);
    about.exec();
}

void TOndrelMainForm::Acknowledgements1Click()
{
    THelpViewer::ShowHelp(cHelpAcknowledge, this);
}

bool TOndrelMainForm::TryClose()
{
    // The result is the current mode form's own save; the profile is written only after it
    // succeeds, and a mode outside the three counts as failure. The private directory is flushed
    // either way.
    bool ok = false;
    switch (FIniFiler->FMode) {
    case mdSearch:
        ok = FSearch->WriteIniFiler();
        break;
    case mdLook:
        ok = FLook->WriteIniFiler();
        break;
    case mdLearn:
        ok = FLearn->WriteIniFiler();
        break;
    default:
        break;
    }
    if (ok)
        FIniFiler->WriteUserProfile();
    FIniFiler->FlushPrivateDir();
    // The profile got Look mode's "Show all"; Search mode still shows only the matches.
    if (FIniFiler->FMode == mdSearch)
        FSearch->KeepShowAllParked();
    return ok;
}

// Settings that cannot be saved because the user directory has gone away stay in memory: the
// user may choose the directory again and have them saved there, close without them, or keep
// the program open.
void TOndrelMainForm::closeEvent(QCloseEvent* event)
{
    if (!FIniFiler) {
        event->accept();
        return;
    }
    // After the user chooses a user directory again the save is retried; the loop ends on success,
    // when the directory is present, or on any other answer.
    for (;;) {
        try {
            if (TryClose())
                event->accept();
            else
                event->ignore();
            return;
        } catch (const std::exception& e) {
            const QString text =
                QString("TOndrelMainForm.FormClose\r\nError: ") + QString::fromUtf8(e.what());
            // With the user directory present the error is shown and the window closes anyway.
            if (UserDirPresent()) {
                ErrorDlg(text, 0);
                event->accept();
                return;
            }
            const TUserDirAnswer answer = OfferUserDir(text, true);
            if (answer == udChosen)
                continue;
            if (answer == udGoOn)
                event->accept();
            else
                event->ignore();
            return;
        }
    }
}

void TOndrelMainForm::RunCommand(const char* name, MainCommands::Command command)
{
    // The command is a member function of this window, run under Guarded.
    Guarded(name, [this, command] { (this->*command)(); });
}

void TOndrelMainForm::Guarded(const char* name, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        // The report names the command after the class name, followed by the error text.
        ReportError(QString("TOndrelMainForm.") + name +
                    "\r\nError: " + QString::fromUtf8(e.what()));
    }
}

void TOndrelMainForm::ReportError(const QString& text)
{
    // When the user directory is missing the error goes into the offer dialog, which has a "Not
    // now" button.
    if (UserDirPresent())
        ErrorDlg(text, 0);
    else
        OfferUserDir(text, false);
}

bool TOndrelMainForm::UserDirPresent() const
{
    // No settings object counts as present, so errors before start-up made it go to ErrorDlg;
    // otherwise an empty result from MissingFromUserDir counts as present.
    return !FIniFiler || TIniFiler::MissingFromUserDir(FIniFiler->FUserDir).isEmpty();
}

TOndrelMainForm::TUserDirAnswer TOndrelMainForm::OfferUserDir(const QString& error, bool closing)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    error + "\r\n\r\nYour User directory " + FIniFiler->FUserDir +
                        " cannot be found: it may be on a disk that was removed. What you "
                        "have not saved stays in Vellora while it runs.\r\nChoose your User "
                        "directory again?",
                    QMessageBox::NoButton, this);
    box.setObjectName("UserDirGoneDlg");
    QPushButton* choose = box.addButton("C&hoose directory...", QMessageBox::AcceptRole);
    // The "go on" button exists only while closing; otherwise the pointer is null, and the null
    // test keeps a null clicked button from counting as "go on".
    QPushButton* goOn =
        closing ? box.addButton("Close &without saving", QMessageBox::DestructiveRole) : nullptr;
    QPushButton* cancel = box.addButton(closing ? "Cancel" : "Not now", QMessageBox::RejectRole);
    box.setDefaultButton(choose);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == goOn && goOn)
        return udGoOn;
    // Choosing but then cancelling or failing the directory choice also counts as cancelled.
    if (box.clickedButton() != choose || !ChooseUserDir())
        return udCancelled;
    return udChosen;
}

void TOndrelMainForm::FinishInterruptedDelete()
{
    try {
        // A failure is reported and start-up carries on.
        TSpeciesRemover(*FDefnServer, *FIniFiler).FinishInterrupted();
    } catch (const std::exception& e) {
        ErrorDlg(QString::fromUtf8(e.what()), 0);
    }
}

// The databases open on the chosen directory; a directory that lacks the user's folders and
// tables gets them, so that what waits in memory can be saved there.
bool TOndrelMainForm::ChooseUserDir()
{
    try {
        // Cancelling the paths dialog leaves everything as it was.
        if (!FIniFiler->EditDirectories(0, "Choose your Vellora User directory."))
            return false;
        FIniFiler->CheckUserDir(true);
        // The open data sets are closed so that the refresh reopens the databases on the new
        // directory.
        WmCloseDataSets();
        FDefnServer->GetServer()->RefreshDatabases();
        FDefnServer->CheckUserDataTables();
        return true;
    } catch (const std::exception& e) {
        ErrorDlg(QString("TOndrelMainForm.ChooseUserDir\r\nError: ") + QString::fromUtf8(e.what()),
                 0);
        return false;
    }
}
