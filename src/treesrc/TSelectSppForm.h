#pragma once

#include "core/TByteSet.h"
#include "core/TIntList.h"
#include "settings/TStoredSettings.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TIniFiler;
class TTreeDefnServer;

// The species-group editor of the options dialog: creates, renames and deletes groups and
// moves species in and out of the group being edited. Group files are written as soon as the
// user saves, switches group, makes a new group or renames one; the settings change only on
// OkBnClick. "Default" holds every species and cannot be changed here.
class TSelectSppForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSelectSppForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer);
    // Saves the group being edited; false, with the error shown, when its file could not be
    // written, so that the edits are not lost with the dialog.
    bool CanClose();
    // Hands the group being edited to the settings; changes gets the update codes.
    void OkBnClick(TByteSet& changes);
    void RefreshNames(int comName);
    // The controls in the order Tab visits them.
    QList<QWidget*> TabOrder() const;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* SpecListCB = nullptr;
    QPushButton* NewBn = nullptr;
    QPushButton* RenameBn = nullptr;
    QPushButton* DeleteBn = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* SrcLabel = nullptr;
    QListWidget* SrcList = nullptr;
    QPushButton* IncludeBtn = nullptr;
    QPushButton* IncAllBtn = nullptr;
    QPushButton* ExcludeBtn = nullptr;
    QPushButton* ExAllBtn = nullptr;
    QLabel* DstLabel = nullptr;
    QListWidget* DstList = nullptr;
    QPushButton* SaveBn = nullptr;
    // What could not be loaded of the group being edited; hidden when all of it was.
    QLabel* NoteLabel = nullptr;

    TIniFiler* FIniFiler = nullptr;
    int FComName = 0;
    TIntList FSpecIds = TStoredSettings::SortedIntList();
    QString FSpecFile;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    bool FSelectChanged = false;

private:
    void buildLayout();
    void connectControls();

    bool isDefault() const;
    void SetButtonState();
    void SetButtons();
    void FillGroupList();
    void SaveIds();
    void SaveSpecFile();
    void readGroup();
    void FillDstList();
    // Says what of the group being edited could not be shown.
    void ShowNote();
    void fillList(QListWidget* list, const TIntList& ids);
    void loadNames();
    TIntList idsOf(const QListWidget* list) const;

    void SaveBnClick();
    void SpecListCBChange(int index);
    void NewBnClick();
    void RenameBnClick();
    void DeleteBnClick();
    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExAllBtnClick();
    void moved();
    // Runs a user's action; an error is shown and leaves the editor as it stood.
    void act(const std::function<void()>& action);

    // Species names by id in the name kind of FComName.
    QHash<int, QString> FNames;
    QString FReadError;
};
