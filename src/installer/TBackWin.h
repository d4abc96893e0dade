#pragma once

#include "TInstallation.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

class QLabel;
class QSvgRenderer;
class TPopUp1;

// The installer's window: covers the screen with the background picture and holds the wizard.
// It runs the installation the wizard asks for, reports failures, and closes once the user has
// finished or the installation was cancelled or failed; closing creates the shortcuts and the
// uninstall entry of a completed installation.
class TBackWin : public QWidget
{
    Q_OBJECT

public:
    TBackWin();
    ~TBackWin() override;

    void Initialise(const QString& installerDir);
    void Install();
    void Log(const QString& text);
    void AddProgress(qint64 bytes);
    // 0 done, 1 question, 2 error.
    static void Signal(int kind);

    TPopUp1* PopUp() const { return FPopUp; }
    TInstallation& Installation() { return FInstallation; }
    QString InstallerDir() const { return FInstallerDir; }
    bool Cancelled() const { return FCancelled; }
    bool Finished() const { return FFinished; }
    bool AddIcon() const { return FAddIcon; }
    bool AllUsers() const { return FAllUsers; }
    void SetCancelled() { FCancelled = true; }
    void SetFinished() { FFinished = true; }
    void SetReboot() { FReboot = true; }
    void SetAddIcon(bool on) { FAddIcon = on; }
    void SetAllUsers(bool on) { FAllUsers = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void AppIdle();
    void FormClose();
    void fail(const QString& logged, const QString& shown,
              QMessageBox::Icon icon = QMessageBox::Critical);

    TInstallation FInstallation;
    QString FInstallerDir;
    bool FCancelled = false;
    bool FFinished = false;
    bool FClosed = false;
    bool FInstalling = false;
    qint64 FProgress = 0;
    TPopUp1* FPopUp = nullptr;
    bool FReboot = false;
    bool FAddIcon = true;
    bool FAllUsers = false;
    QTimer FIdle;
    QLabel* TopLabel = nullptr;
    QLabel* FProgramIcon = nullptr;
    QLabel* FMediumIcon = nullptr;
    QSvgRenderer* FBackground = nullptr;
};
