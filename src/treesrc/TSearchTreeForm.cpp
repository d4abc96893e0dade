/*
 * Builds the left pane: a top panel holding the finder and the group selector, the species tree
 * below it, and a Show excluded check box. initialise must run once after construction, because
 * every other method uses the children it creates. RefreshDisplay shows the top box that the ini
 * filer's mode calls for, and UpdateDisplay passes change sets on to the three children.
 * FSelectLevelId records the chosen node; it is set by initialise, ChangeSelect, ForceToRoot and
 * WMSelectChanged.
 */
#include "TSearchTreeForm.h"

#include "TFindForm.h"
#include "TSelectForm.h"
#include "TSppTreeModel.h"
#include "TSppTreeView.h"
#include "core/HelpContexts.h"
#include "core/Vocabulary.h"
#include "settings/TIniFiler.h"

#include <QCheckBox>
#include <QVBoxLayout>

TSearchTreeForm::TSearchTreeForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SearchTreeForm");
    setWindowTitle("SearchTreeForm");
    // As narrow as the box at the top allows; its layout gives that width.
    setMinimumHeight(100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TopPanel = new QWidget(this);
    TopPanel->setObjectName("TopPanel");
    // The layout is given TopPanel as its parent, so it becomes that panel's layout and the next
    // line can reach it.
    new QVBoxLayout(TopPanel);
    TopPanel->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TopPanel);
}

void TSearchTreeForm::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler,
                                 TTreeDefnServer* treeDefnServer)
{
    FOndrelMainForm = mainForm;
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    try {
        FFindForm = new TFindForm(TopPanel);
        FFindForm->initialise(this, iniFiler, treeDefnServer);
        FFindForm->hide();
        TopPanel->layout()->addWidget(FFindForm);
        // The panel's height is fixed to the finder's before the selector is added, so it keeps
        // that height whichever box is shown.
        TopPanel->setFixedHeight(FFindForm->height());
        FSelectForm = new TSelectForm(TopPanel);
        FSelectForm->initialise(mainForm, iniFiler);
        FSelectForm->FillSelectComboBox();
        FSelectForm->hide();
        TopPanel->layout()->addWidget(FSelectForm);
        FHwTreeView = new TSppTreeView(this);
        layout()->addWidget(FHwTreeView);
        FHwTreeView->Initialise(this, iniFiler, treeDefnServer);
        ShowExcludedCb = new QCheckBox(QStringLiteral("Show e&xcluded"), this);
        ShowExcludedCb->setObjectName("ShowExcludedCb");
        ShowExcludedCb->setProperty("helpContext", cHelpShowExcluded);
        ShowExcludedCb->setToolTip(QStringLiteral(
            "List the species the search key excluded too, greyed, each with the criteria it "
            "failed."));
        layout()->addWidget(ShowExcludedCb);
        // Toggling the box drives the tree's display of excluded species directly, without passing
        // through this form.
        connect(ShowExcludedCb, &QCheckBox::toggled, FHwTreeView, &TSppTreeView::SetShowExcluded);
        // The recorded node starts as the selection saved in the settings.
        FSelectLevelId = iniFiler->FSelectLevelId;
    } catch (...) {
        // On any failure the children made so far are deleted and their pointers nulled, then the
        // exception is rethrown. Deleting a still-null pointer does nothing.
        delete ShowExcludedCb;
        delete FHwTreeView;
        delete FSelectForm;
        delete FFindForm;
        FHwTreeView = nullptr;
        FSelectForm = nullptr;
        FFindForm = nullptr;
        ShowExcludedCb = nullptr;
        throw;
    }
}

void TSearchTreeForm::SelectChanged(int)
{
    FFindForm->SelectChanged();
}

void TSearchTreeForm::ChangeSelect(int levelId)
{
    FHwTreeView->ChangeSelect(levelId);
    // The tree moves first, and the form records the node afterwards.
    FSelectLevelId = levelId;
}

void TSearchTreeForm::ForceToRoot()
{
    // Level id 0 is the root.
    FSelectLevelId = 0;
    FHwTreeView->ForceToRoot();
    // In Learn mode the focus stays where it is.
    if (FIniFiler->FMode != mdLearn)
        FocusTree();
}

void TSearchTreeForm::FocusTree()
{
    if (FHwTreeView->isVisible())
        FHwTreeView->setFocus();
}

QString TSearchTreeForm::GetSelectedName() const
{
    return ProgramCaption(SelectedNodeText());
}

QString TSearchTreeForm::SelectedNodeText() const
{
    const TMode mode = FIniFiler->FMode;
    const int node = FHwTreeView->SelectedNode();
    // Outside Look and Edit mode, or when no node is selected (node < 0), the result is empty.
    if ((mode != mdLook && mode != mdEdit) || node < 0)
        return QString();
    return FHwTreeView->Model()->Node(node).Text;
}

void TSearchTreeForm::RefreshDisplay()
{
    // Both boxes are hidden first, so at most one shows. Search shows the selector and Look shows
    // the finder, each with its help context. Edit shows the finder and leaves the help context as
    // it was. Any other mode shows neither box.
    FFindForm->hide();
    FSelectForm->hide();
    switch (FIniFiler->FMode) {
    case mdSearch:
        FSelectForm->show();
        FSelectForm->update();
        setProperty("helpContext", cHelpSearch);
        break;
    case mdLook:
        FFindForm->show();
        FFindForm->update();
        setProperty("helpContext", cHelpLook);
        FocusTree();
        break;
    case mdEdit:
        FFindForm->show();
        FFindForm->update();
        break;
    default:
        break;
    }
}

// The three boxes take the set once, however many of its group codes concern them.
void TSearchTreeForm::UpdateDisplay(const TByteSet& bs)
{
    // A set carrying none of the paths, tree or desk codes reaches no child.
    if (!bs.contains(cUpdatePaths) && !bs.contains(cUpdateTree) && !bs.contains(cUpdateDesk))
        return;
    FSelectForm->UpdateDisplay(bs);
    FFindForm->UpdateDisplay(bs);
    FHwTreeView->UpdateDisplay(bs);
}
