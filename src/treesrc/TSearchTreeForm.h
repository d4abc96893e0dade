#pragma once

#include "core/TByteSet.h"

#include <QString>
#include <QWidget>

class TIniFiler;
class TTreeDefnServer;
class TMainFormLink;

// The species tree pane in the main window's left panel.
class TSearchTreeForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSearchTreeForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer);
    void FocusTree();
    void RefreshDisplay() {}
    void UpdateDisplay(const TByteSet&) {}
    void ForceToRoot() {}
    void ChangeSelect(int levelId) { FSelectLevelId = levelId; }
    void SelectChanged(int) {}
    QString GetSelectedName() const;

    // The node the user is pointing at; the idle handler turns it into the selection.
    int FSelectLevelId = 0;

private:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
};
