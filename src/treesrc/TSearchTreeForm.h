#pragma once

#include "core/TByteSet.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class TFindForm;
class TIniFiler;
class TMainFormLink;
class TSelectForm;
class TSppTreeView;
class TTreeDefnServer;

// The left pane of Search and Look mode: the group selector (Search) or the species finder
// (Look) above the species tree. It records the node the user chose; the main window's idle
// handler turns that into the selection.
class TSearchTreeForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSearchTreeForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer);
    void SelectChanged(int levelId);
    void ChangeSelect(int levelId);
    void ForceToRoot();
    void UpdateDisplay(const TByteSet& bs);
    // "Vellora: " and the selected node's name in Look mode, else "Vellora".
    QString GetSelectedName() const;
    // The selected node's name in Look mode, else empty.
    QString SelectedNodeText() const;
    void RefreshDisplay();
    void FocusTree();
    // The tree reports the node the user moved to.
    void WMSelectChanged(int levelId) { FSelectLevelId = levelId; }

    TSppTreeView* TreeView() const { return FHwTreeView; }
    TSelectForm* SelectForm() const { return FSelectForm; }
    TFindForm* FindForm() const { return FFindForm; }

    QWidget* TopPanel = nullptr;
    // Shows the species the search excluded, greyed, with the criteria they failed.
    QCheckBox* ShowExcludedCb = nullptr;
    // The node the user is pointing at; the idle handler turns it into the selection.
    int FSelectLevelId = 0;

signals:
    // The finder needs every species shown; the main window presses "Show all".
    void ShowAllWanted();

private:
    TIniFiler* FIniFiler = nullptr;
    TSppTreeView* FHwTreeView = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    TMainFormLink* FOndrelMainForm = nullptr;
    TFindForm* FFindForm = nullptr;
    TSelectForm* FSelectForm = nullptr;
};
