#pragma once

#include "core/TByteSet.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TIniFiler;
class TMainFormLink;
class TPathsPanel;
class TSelectSppForm;
class TTreeDefnServer;

// The options dialog: the desktop, the species groups and the directories, edited on a
// private copy of the settings. OK checks the directories, saves the group being edited and
// hands the copy back when anything differs; the caller then applies RetrieveStatus.
class TGlobalOptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGlobalOptForm(QWidget* parent);
    ~TGlobalOptForm() override;

    // The tree definition server gives the species names of the group editor.
    void Initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer);
    // The update codes of what the dialog changed.
    TByteSet RetrieveStatus() const { return FStatus; }
    void RefreshDisplay();

    QTabWidget* PrefPgCtrl = nullptr;
    QWidget* GeneralTab = nullptr;
    QCheckBox* OrderCb = nullptr;
    QCheckBox* FamilyCb = nullptr;
    QGroupBox* SpNameRg = nullptr;
    QButtonGroup* SpNameButtons = nullptr;
    QLabel* StdFontLbl = nullptr;
    QPushButton* StdFontBn = nullptr;
    QFontDialog* FontDialog1 = nullptr;
    QRadioButton* TabTopRb = nullptr;
    QRadioButton* TabBotRb = nullptr;
    QSpinBox* MismatchSe = nullptr;
    QWidget* SelectSppTab = nullptr;
    QWidget* PathsTab = nullptr;
    TPathsPanel* FPaths = nullptr;
    QPushButton* OkBn = nullptr;
    QPushButton* CancelBn = nullptr;
    QPushButton* HelpBtn = nullptr;

    bool FCanClose = true;
    TIniFiler* FIniFiler = nullptr;
    std::unique_ptr<TIniFiler> FLocalFiler;
    TByteSet FStatus;
    TMainFormLink* FOndrelMain = nullptr;
    TSelectSppForm* FSelectSppForm = nullptr;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildDesktopPage();
    void buildLayout();
    void setTabOrderOfPages();
    void RefreshPaths();
    bool CheckPaths(const QString& dataDir, const QString& userDir);
    bool checkPath(const std::function<void()>& check, QComboBox* box);
    void OkBnClick();
    void PageChanged(int index);
    void HelpBtnClick();
    void ShowHelp(int context);
    void StdFontBnClick();
    void LevelCbClick();
    void SpNameRgClick(int index);
    void TabRbClick();
    void MismatchSeChange(int value);
    void SetDataBnClick();
    void SetUserBnClick();
    // Sets a control from the copy without running its change handler.
    template <class T, class F> void quietly(T* control, F set);
};
