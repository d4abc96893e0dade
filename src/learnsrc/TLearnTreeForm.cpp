/*
 * Builds the Learn-mode pane from two borderless panels stacked vertically: the finder goes in the
 * top panel, and the tree view goes in the bottom panel, which takes all spare height. The
 * constructor only lays out the panels. initialise must follow before any handler runs, because
 * the handlers dereference the objects it sets and creates. Selection flows from the tree into
 * LearnChanged, which resolves the node's page file and passes it on to the Learn form.
 * UpdateDisplay and RefreshDisplay pass settings changes and mode switches down to the children.
 */
#include "TLearnTreeForm.h"

#include "TLearnFindForm.h"
#include "TLearnForm.h"
#include "TLearnTreeView.h"
#include "core/Vocabulary.h"
#include "settings/TIniFiler.h"

#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A zero-margin vertical layout lets initialise add the child through layout(), and the child then
// fills the panel edge to edge.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}
} // namespace

TLearnTreeForm::TLearnTreeForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LearnTreeForm");
    setProperty("helpContext", cHelpLearn);
    TopPanel = panel(this, "TopPanel");
    BotPanel = panel(this, "BotPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TopPanel);
    layout->addWidget(BotPanel, 1);
}

void TLearnTreeForm::initialise(TMainFormLink* mainForm, TLearnForm* learn, TIniFiler* iniFiler)
{
    FOndrelMainForm = mainForm;
    FLearn = learn;
    FIniFiler = iniFiler;
    // The tree is created first because the finder's initialise takes it. If any step throws, both
    // children are deleted and reset before the rethrow, so the form keeps no half-built child.
    try {
        FLearnTreeView = new TLearnTreeView(BotPanel);
        BotPanel->layout()->addWidget(FLearnTreeView);
        FLearnTreeView->Initialise(this, FIniFiler);
        FFindLearn = new TLearnFindForm(TopPanel);
        TopPanel->layout()->addWidget(FFindLearn);
        FFindLearn->initialise(FLearn, FIniFiler, FLearnTreeView);
        // Pinning the top panel to the finder's preferred height leaves the rest of the height to
        // the tree.
        TopPanel->setFixedHeight(FFindLearn->TopPanel->sizeHint().height());
        setTabOrder(FFindLearn->GoBn, FLearnTreeView);
        setFocusProxy(FLearnTreeView);
    } catch (...) {
        delete FLearnTreeView;
        delete FFindLearn;
        FLearnTreeView = nullptr;
        FFindLearn = nullptr;
        throw;
    }
}

void TLearnTreeForm::LearnChanged(const QString& namePath)
{
    // Selection changes made while settings are still loading do not open pages.
    if (FIniFiler->FStartup)
        return;
    // The cHtm file is preferred, and the cHtml file is tried only when the first is missing.
    QString page = namePath + cHtm;
    if (!QFileInfo::exists(page))
        page = namePath + cHtml;
    if (!QFileInfo::exists(page))
        return; // a book or folder without a page of its own
    const QString learnDir = FIniFiler->GetLearnDataPath() + "/";
    // The location is stored relative to the learn directory when the page lies under it. Example:
    // with learn directory /d/learn, the page /d/learn/book/intro.htm is stored as book/intro.htm.
    FIniFiler->FLocationURL = page.startsWith(learnDir) ? page.mid(learnDir.size()) : page;
    FLearn->LearnChanged();
}

void TLearnTreeForm::ChangeLearn(const QString& path, const QString& name)
{
    FLearnTreeView->ChangeLearn(path, name);
}

void TLearnTreeForm::UpdateDisplay(const TByteSet& codes)
{
    // A path change rebuilds the tree before the Learn form reloads, so the form sees the new
    // nodes.
    if (codes.contains(cUpdatePaths)) {
        FLearnTreeView->UpdateDisplay(codes);
        FLearn->LearnChanged();
    }
    if (codes.contains(cUpdateDesk))
        FLearnTreeView->UpdateDisplay(codes);
}

void TLearnTreeForm::RefreshDisplay()
{
    if (FIniFiler->FMode != mdLearn)
        return;
    show();
    FFindLearn->show();
}
