#include "TOndrelMainForm.h"

#include "Globals.h"
#include "TIdleHandler.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/THintForm.h"
#include "learnsrc/TLearnForm.h"
#include "learnsrc/TLearnTreeForm.h"
#include "looksrc/TLookDefnServer.h"
#include "looksrc/TLookForm.h"
#include "platform/THelpViewer.h"
#include "platform/TProgramPictures.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TEditPathsForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "twainsrc/TTwainDefnServer.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum ToolBarId
{
    tbMain,
    tbSearch,
    tbLook,
    tbLearn,
    tbTwain
};

struct ButtonDef
{
    ToolBarId toolBar;
    const char* name;
    const char* caption;
    bool checkable;
    const char* hint;
    int image; // index into the toolbar's image list
};

// The image list of each toolbar, in ToolBarId order.
const QStringList cImageLists[] = {
    {"LOOK", "SEARCH", "LEARN", "EDIT", "FIND"},
    {"GROUP", "EXACT", "RESET", "IMAGE", "MAP", "TWAIN"},
    {"SHOWALL", "SMALLIMG", "USERNOTES", "MAP", "TWAIN"},
    {"BACK", "FWD", "HOME", "PRINT"},
    {"CAPTURE", "EDTWAIN", "IDTWAIN", "REVERSE", "PREV", "NEXT", "DELETE"},
};

// Toolbar buttons in their order on each toolbar.
const ButtonDef cButtons[] = {
    {tbMain, "LookBn", " Look ", true,
     "Find out about the hair characteristics of a selected animal", 1},
    {tbMain, "SearchBn", "Search", true, "Identify an animal from a hair sample", 0},
    {tbMain, "LearnBn", "Learn ", true, "Learn about Vellora", 2},
    {tbSearch, "GroupBn", "Group", false,
     "Create a new species group containing the species matching the current search criteria", 0},
    {tbSearch, "ExactMatchBn", "Exact", true,
     "Select species based on an exact match of search criteria.", 1},
    {tbSearch, "ResetSearchBn", " Reset ", false,
     "Reset all the current search criteria to unknown ", 2},
    {tbSearch, "UsePhotosBn", "Photos", true, "Show photos of hair structure", 3},
    {tbSearch, "SearchLocMapBn", "Where", true, "Specify search location by Australian states", 4},
    {tbSearch, "SearchTwainBn", "Compare", true, "", 5},
    {tbLook, "LookShowAllBn", "Show all", true, "Show all species", 0},
    {tbLook, "SmallImageBn", "Small", true, "Show small images", 1},
    {tbLook, "UserNotesBn", " Notes ", true, "Create and edit your own notes on this species", 2},
    {tbLook, "LookLocMapBn", "Where", true, "Show location by state", 3},
    {tbLook, "LookTwainBn", "Compare", true, "Show a scanned image", 4},
    {tbLearn, "LearnBackBn", "Back", false, "Back to previous page", 0},
    {tbLearn, "LearnFwdBn", "  Fwd     ", false, "Move to the next page", 1},
    {tbLearn, "LearnHomeBn", "Home", false, "Return to first page", 2},
    {tbLearn, "LearnPrintBn", "Print", false, "Print this document", 3},
    {tbTwain, "CapBn", "Record", false,
     "Load recorded images to compare against images in the Vellora database", 0},
    {tbTwain, "EdTwainBn", "Edit", false, "Edit the images in your database", 1},
    {tbTwain, "IdTwainBn", "Identify", false, "Identify the image as the current species", 2},
    {tbTwain, "PrevBn", "Prev", false, "Previous image in the list", 4},
    {tbTwain, "NextBn", "Next", false, "Next image in the list", 5},
    {tbTwain, "DelTwainBn", "Delete", false, "Delete the current image", 6},
};

struct ModeDef
{
    TMode mode;
    const char* button;
    const char* hintCaption;
    const char* hintText;
};

const ModeDef cModes[] = {
    {mdSearch, "SearchBn", "Search mode",
     "Search mode allows you to search the Vellora databases to identify species whose hair "
     "characteristics match your observed sample.\r\n\r\nSearch mode has three major parts "
     "separated by splitter bars that allow them to be resized.\r\n\r\nOn the left is the "
     "Species explorer, which will show all species in the Vellora database that match the "
     "current Search key.\r\n\r\nOn the right at the top is the Search Key view that has one "
     "page for each of the diagnostic characteristics of hair. Each view page displays all the "
     "known variations for the characteristic it represents.\r\n\r\nUnderneath the Key view is "
     "the Key summary, which shows a summary of the current Search key definition.\r\n"},
    {mdLook, "LookBn", "Look mode",
     "Look mode shows you information about the selected species presented as photographs and "
     "text. \r\n\r\nIt has three major parts separated by splitter bars that allow them to be "
     "resized.\r\n\r\nOn the left is the Species explorer, which can show either all species "
     "in the Vellora database or only those that match the current Search key.\r\n\r\nOn the "
     "right at the top is the Look view that has one page for each of the diagnostic "
     "characteristics of hair. Each view page displays photographs and information about the "
     "hair of the selected species.\r\n\r\nUnderneath the Look view is the Species summary, "
     "which shows a summary of the structure and appearance of the hair of the selected "
     "species.\r\n"},
    {mdLearn, "LearnBn", "Learn mode",
     "Learn mode is a compilation of information about hair and hair analysis.   \r\n\r\n"
     "Learn mode has two major parts separated by splitter bars that allow them to be resized."
     "\r\nOn the left is the Learn explorer, which shows a listing of all the information pages "
     "and allows you to view any page by clicking on it. \r\nOn the right is a view that shows "
     "the documents. The documents contain navigation links for moving from one to the next. "
     "\r\n"},
};

const ModeDef* modeDef(TMode mode)
{
    for (const ModeDef& def : cModes)
        if (def.mode == mode)
            return &def;
    return nullptr;
}

QString programFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + "/" + name;
}

template <class T> void freeWidget(T*& widget)
{
    delete widget;
    widget = nullptr;
}

// Shows a cursor for the block and restores the previous one however the block is left.
struct OverrideCursor
{
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TOndrelMainForm::TOndrelMainForm()
{
    setObjectName("OndrelMainForm");
    FormCreate();
}

void TOndrelMainForm::FormCreate()
{
    setWindowTitle(cVellora);
    resize(747, 503);
    setMinimumSize(200, 150);
    gBgColor = QColor(223, 223, 197);
    gFontColor = QColor(0, 64, 0);
    gMapColor = QColor(204, 255, 255);
    gHintString.clear();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBarPanel = new QWidget(central);
    ToolBarPanel->setObjectName("ToolBarPanel");
    MainSplit = new QSplitter(Qt::Horizontal, central);
    MainSplit->setObjectName("MainSplit");
    LeftPanel = new QWidget(MainSplit);
    LeftPanel->setObjectName("LeftPanel");
    LeftPanel->setMinimumSize(50, 100);
    LeftPanel->setLayout(new QVBoxLayout);
    LeftPanel->layout()->setContentsMargins(0, 0, 0, 0);
    RightPanel = new QWidget(MainSplit);
    RightPanel->setObjectName("RightPanel");
    RightPanel->setMinimumSize(100, 100);
    RightPanel->setLayout(new QVBoxLayout);
    RightPanel->layout()->setContentsMargins(0, 0, 0, 0);
    MainSplit->setStretchFactor(1, 1);
    MainSplit->setSizes({228, 519});
    layout->addWidget(ToolBarPanel);
    layout->addWidget(MainSplit, 1);
    setCentralWidget(central);

    buildToolBars();
    buildMenus();
    HideToolBars();
}

void TOndrelMainForm::buildToolBars()
{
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
        QAction* act = bars[def.toolBar]->addAction(
            TProgramPictures::Icon(cImageLists[def.toolBar].at(def.image)),
            QString::fromUtf8(def.caption));
        act->setObjectName(def.name);
        act->setCheckable(def.checkable);
        act->setToolTip(QString::fromUtf8(def.hint));
        if (def.toolBar == tbMain)
            FModeGroup->addAction(act);
    }
    for (const ModeDef& def : cModes)
        connect(action(def.button), &QAction::triggered, this,
                [this, mode = def.mode] { ModeBnClick(mode); });

    HintMenu = new QMenu(this);
    HintMenu->setObjectName("HintMenu");
    QAction* hintMu = HintMenu->addAction("What's this?");
    hintMu->setObjectName("HintMu");
    connect(hintMu, &QAction::triggered, this, &TOndrelMainForm::HintMuClick);
    gHintMenu = HintMenu;
    gHintMu = hintMu;
}

void TOndrelMainForm::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Import new species ...")->setObjectName("ImportMu");
    file->addAction("&Save and print...")->setObjectName("PrintMu");
    QAction* exitMu = file->addAction("E&xit", QKeySequence("Ctrl+X"), this, &QWidget::close);
    exitMu->setObjectName("ExitMu");

    QMenu* options = menuBar()->addMenu("&Options");
    options->addAction("&Global options...", QKeySequence("Ctrl+G"))
        ->setObjectName("GlobalOptionsMu");

    QMenu* modeMu = menuBar()->addMenu("&Mode");
    modeMu->setObjectName("ModeMu");
    const struct
    {
        const char* name;
        const char* caption;
        const char* keys;
        TMode mode;
    } modeItems[] = {{"SearchMu", "&Search", "Ctrl+S", mdSearch},
                     {"LookMu", "&Look", "Ctrl+L", mdLook},
                     {"LearnMu", "L&earn", "Ctrl+N", mdLearn}};
    for (const auto& item : modeItems) {
        QAction* act = modeMu->addAction(item.caption, QKeySequence(item.keys), this,
                                         [this, mode = item.mode] { ModeBnClick(mode); });
        act->setObjectName(item.name);
        act->setCheckable(true);
    }
    connect(modeMu, &QMenu::aboutToShow, this, [this] {
        action("SearchMu")->setChecked(FIniFiler && FIniFiler->FMode == mdSearch);
        action("LookMu")->setChecked(FIniFiler && FIniFiler->FMode == mdLook);
        action("LearnMu")->setChecked(FIniFiler && FIniFiler->FMode == mdLearn);
    });

    FModeMenus[mdLook] = menuBar()->addMenu("&Look");
    FModeMenus[mdLook]->setObjectName("LookPopup");
    FModeMenus[mdSearch] = menuBar()->addMenu("&Search");
    FModeMenus[mdSearch]->setObjectName("SearchPopup");
    FModeMenus[mdLearn] = menuBar()->addMenu("L&earn");
    FModeMenus[mdLearn]->setObjectName("LearnPopup");

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&Contents", QKeySequence(Qt::Key_F1), this,
                    [this] { THelpViewer::ShowContents(programFile(cHelpFile), this); })
        ->setObjectName("ContentsMu");
    help->addAction(
            "&Tutorial", this,
            [this] { THelpViewer::ShowTopic(programFile(cTutorialFile), cHelpTutorial, this); })
        ->setObjectName("TutorialMu");
    help->addAction("&About...")->setObjectName("AboutMu");
    help->addAction(
            "A&cknowledgements...", this,
            [this] { THelpViewer::ShowTopic(programFile(cHelpFile), cHelpAcknowledge, this); })
        ->setObjectName("Acknowledgements1");
    for (QMenu* menu : FModeMenus)
        menu->menuAction()->setVisible(false);
}

QAction* TOndrelMainForm::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Mode toolbars share one place after the mode toolbar; the image toolbar sits at the right.
void TOndrelMainForm::placeToolBars()
{
    auto* row = new QHBoxLayout(ToolBarPanel);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(MainTBar);
    for (QToolBar* bar : {SearchTBar, LookTBar, LearnTBar})
        row->addWidget(bar);
    row->addStretch(1);
    row->addWidget(TwainTBar);
    ToolBarPanel->setFixedHeight(MainTBar->sizeHint().height() + 2);

    // "What's this?" on the mode buttons.
    for (const ModeDef& def : cModes) {
        auto* button = qobject_cast<QToolButton*>(MainTBar->widgetForAction(action(def.button)));
        if (!button)
            continue;
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](const QPoint& p) {
                    FMouseDown(button);
                    HintMenu->popup(button->mapToGlobal(p));
                });
    }
}

void TOndrelMainForm::FMouseDown(QToolButton* button)
{
    for (const ModeDef& def : cModes) {
        if (button->defaultAction() && button->defaultAction()->objectName() == def.button) {
            gHintCaption = def.hintCaption;
            gHintString = def.hintText;
        }
    }
}

void TOndrelMainForm::HintMuClick()
{
    // The hint window shows the caption and text once it exists.
}

void TOndrelMainForm::initialise()
{
    try {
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

        FIdleHandler = std::make_unique<TIdleHandler>();
        FIdleHandler->initialise(FIniFiler.get(), this, FSearchTree);

        gHintForm = new THintForm(this);
        gHintForm->Initialise(FIniFiler.get());

        FSearchDefnServer = std::make_unique<TSearchDefnServer>();
        FSearchDefnServer->initialise(this, FIniFiler.get(), FDefnServer.get());
        FSearch = new TSearchForm(RightPanel);
        RightPanel->layout()->addWidget(FSearch);
        FSearch->initialise(this, FSearchDefnServer.get(), FTwainDefnServer.get(), TwainTBar,
                            FIniFiler.get(), SearchTBar);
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
        FLearnTree->initialise(this, FLearn, FIniFiler.get());
        FLearnTree->hide();
        FLearn->initialise(this, FIniFiler.get(), LearnTBar, FLearnTree);

        FIdleHandler->Enable(true);
        ShowMode();
    } catch (const std::exception& e) {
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
        QCoreApplication::exit(1);
        throw;
    }
}

void TOndrelMainForm::RestorePlacement(const TWindowPlacement& placement)
{
    FPlaced = true;
    switch (placement.state) {
    case 1:
        setWindowState(Qt::WindowMinimized);
        break;
    case 2:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        move(placement.x, placement.y);
        resize(placement.w, placement.h);
        break;
    }
    // Extra width from a later resize goes to the right panel, so the left one keeps its width.
    MainSplit->setSizes({placement.mainSplitPos, qMax(1, width() - placement.mainSplitPos)});
}

bool TOndrelMainForm::ReadPlacement(TWindowPlacement& placement) const
{
    if (!FPlaced)
        return false;
    const Qt::WindowStates state = windowState();
    placement.state = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    placement.x = x();
    placement.y = y();
    placement.w = width();
    placement.h = height();
    placement.mainSplitPos = LeftPanel->width();
    return true;
}

bool TOndrelMainForm::EditDirectories(TIniFiler& iniFiler, int which, const QString& prompt)
{
    // The paths dialog may open while the start-up hourglass is showing.
    OverrideCursor arrow(Qt::ArrowCursor);
    TEditPathsForm form(this);
    form.initialise(iniFiler, prompt);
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
}

TOndrelMainForm::~TOndrelMainForm()
{
    releaseObjects();
}

// Frees what start-up built, in the fixed order: windows first, the settings last.
void TOndrelMainForm::releaseObjects()
{
    delete gHintForm;
    gHintForm = nullptr;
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

QToolBar* TOndrelMainForm::toolBarOf(TMode mode) const
{
    switch (mode) {
    case mdSearch:
        return SearchTBar;
    case mdLook:
        return LookTBar;
    case mdLearn:
        return LearnTBar;
    default:
        return nullptr;
    }
}

void TOndrelMainForm::ShowMode()
{
    const TMode mode = FIniFiler->FMode;
    // A stored mode outside Search, Look and Learn enters no mode.
    if (!modeDef(mode))
        return;
    pressModeButton(mode);
    ModeBnClick(mode);
}

void TOndrelMainForm::pressModeButton(TMode mode)
{
    if (const ModeDef* def = modeDef(mode))
        action(def->button)->setChecked(true);
}

void TOndrelMainForm::ModeBnClick(TMode mode)
{
    if (gChangingMode) {
        // A mode button pressed during a mode change stays as the change leaves it.
        pressModeButton(FIniFiler->FMode);
        return;
    }
    pressModeButton(mode);
    SetMode(mode);
}

void TOndrelMainForm::HideToolBars()
{
    for (QToolBar* bar : {SearchTBar, LookTBar, LearnTBar, TwainTBar})
        bar->hide();
}

void TOndrelMainForm::SaveAndHideForms()
{
    HideToolBars();
    switch (FIniFiler->FMode) {
    case mdSearch:
        FSearch->ExitMode();
        break;
    case mdLook:
        FLook->ExitMode();
        break;
    case mdLearn:
        FLearn->ExitMode();
        break;
    default:
        break;
    }
}

void TOndrelMainForm::ShowSearchTree()
{
    FLearnTree->hide();
    FSearchTree->show();
    FSearchTree->RefreshDisplay();
}

void TOndrelMainForm::ShowLearnTree()
{
    FSearchTree->hide();
    FLearnTree->show();
}

void TOndrelMainForm::SetMode(TMode mode)
{
    if (!FIniFiler->FStartup && mode == FIniFiler->FMode)
        return;
    gChangingMode = true;
    try {
        if (!FIniFiler->FStartup)
            SaveAndHideForms();
        FIniFiler->FMode = mode;
        if (QToolBar* bar = toolBarOf(mode))
            bar->show();
        switch (mode) {
        case mdSearch:
            ShowSearchTree();
            FSearch->EnterMode();
            break;
        case mdLook:
            ShowSearchTree();
            FLook->EnterMode(FIniFiler->FStartup);
            FSearchTree->FocusTree();
            break;
        case mdLearn:
            FLearnTree->RefreshDisplay();
            ShowLearnTree();
            FLearn->EnterMode();
            break;
        default:
            break;
        }
        FIniFiler->FStartup = false;
        QApplication::processEvents();
        setWindowTitle(FSearchTree->GetSelectedName());
        SetMenus();
    } catch (...) {
        gChangingMode = false;
        pressModeButton(FIniFiler->FMode);
        throw;
    }
    gChangingMode = false;
    pressModeButton(FIniFiler->FMode);
}

void TOndrelMainForm::SetMenus()
{
    for (QMenu* menu : FModeMenus)
        menu->menuAction()->setVisible(false);
    const TMode mode = FIniFiler->FMode;
    if (mode >= mdSearch && mode <= mdLearn)
        FModeMenus[mode]->menuAction()->setVisible(true);
}

void TOndrelMainForm::SelectChanged(int levelId)
{
    OverrideCursor wait(Qt::WaitCursor);
    try {
        FIniFiler->SetSelectLevelId(levelId);
        const TPackedInt packed = TPackedInt::fromInt(levelId);
        if (FIniFiler->FMode == mdSearch && packed.high == ltSpecies)
            ModeBnClick(mdLook);
        else if (FIniFiler->FMode == mdLook) {
            FLook->SelectChanged();
            FSearchTree->SelectChanged(levelId);
        }
    } catch (const std::exception& e) {
        ForceToRoot();
        ErrorDlg(QString("TOndrelMainForm.SelectChanged\r\nError: ") + e.what(), 0);
    }
    setWindowTitle(FSearchTree->GetSelectedName());
}

void TOndrelMainForm::UpdateDisplay(const TByteSet& codes)
{
    const auto byMode = [this](const TByteSet& c) {
        if (FIniFiler->FMode == mdSearch)
            FSearch->UpdateDisplay(c);
        else if (FIniFiler->FMode == mdLook)
            FLook->UpdateDisplay(c);
    };
    if (codes.contains(cUpdatePaths)) {
        ForceToRoot();
        FDefnServer->GetServer()->RefreshDatabases();
        FIniFiler->UpdateSpecListFile(true);
        FDefnServer->CheckUserDataTables();
        FDefnServer->ResetSelectSpecies();
        FDefnServer->ResetMatchSpecies();
        FSearchTree->UpdateDisplay({cUpdatePaths});
        FLearnTree->UpdateDisplay({cUpdatePaths});
        byMode({cUpdatePaths});
    }
    if (codes.contains(cUpdateTree)) {
        if (codes.contains(cOptSelectSpp) || codes.contains(cOptImport)) {
            ForceToRoot();
            FDefnServer->ResetSelectSpecies();
            FDefnServer->ResetMatchSpecies();
            FSearchTree->UpdateDisplay(codes);
            byMode(codes);
        } else if (codes.contains(cOptSearch)) {
            FDefnServer->ResetMatchSpecies();
            FSearchTree->UpdateDisplay(codes);
            FSearch->UpdateDisplay(codes);
        } else {
            if (codes.contains(cOptLevelSet))
                ForceToRoot();
            else if (!codes.contains(cOptComName))
                FDefnServer->ResetMatchSpecies();
            FSearchTree->UpdateDisplay(codes);
        }
    }
    if (codes.contains(cUpdateLook))
        FLook->UpdateDisplay(codes);
    if (codes.contains(cUpdateDesk)) {
        FSearchTree->UpdateDisplay(codes);
        FSearch->UpdateDisplay(codes);
        FLook->UpdateDisplay(codes);
        FLearnTree->UpdateDisplay(codes);
    }
    if (codes.contains(cUpdateSearch))
        FSearch->UpdateDisplay(codes);
}

void TOndrelMainForm::ForceToRoot()
{
    FIniFiler->SetSelectLevelId(0);
    switch (FIniFiler->FMode) {
    case mdSearch:
        FSearch->UpdateDisplay({cUpdateTree});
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
    FLookDefnServer->CloseDataSets();
    FSearchDefnServer->CloseDataSets();
    FTwainDefnServer->CloseDataSets();
    FDefnServer->CloseDataSets();
    FLearn->CloseDataSets();
}

bool TOndrelMainForm::TryClose()
{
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
    return ok;
}

void TOndrelMainForm::closeEvent(QCloseEvent* event)
{
    if (!FIniFiler) {
        event->accept();
        return;
    }
    try {
        if (TryClose())
            event->accept();
        else
            event->ignore();
    } catch (const std::exception& e) {
        ErrorDlg(QString("TOndrelMainForm.FormClose\r\nError: ") + e.what(), 0);
        event->accept();
    }
}
