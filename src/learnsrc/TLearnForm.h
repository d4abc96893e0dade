#pragma once

#include <QWidget>

class QToolBar;
class TIniFiler;
class TLearnTreeForm;
class TMainFormLink;

// Learn mode: the tutorial page viewer.
class TLearnForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLearnForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, QToolBar* learnTBar,
                    TLearnTreeForm* learnTree);
    void EnterMode() { show(); }
    void ExitMode() { hide(); }
    bool WriteIniFiler() { return true; }
    void CloseDataSets() {}
    void ForceToRoot() {}
    // The toolbar buttons of Learn mode.
    void BackBn() {}
    void FwdBn() {}
    void HomeBn() {}
    void PrintBn() {}

private:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TLearnTreeForm* FLearnTree = nullptr;
};
