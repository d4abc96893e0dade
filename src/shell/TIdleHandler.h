#pragma once

#include <QObject>

class QTimer;
class TIniFiler;
class TOndrelMainForm;
class TSearchTreeForm;

// Turns the node the user points at in the species tree into a selection change, once it has
// stayed the same for 300 ms while the program is idle and no mode change is running.
class TIdleHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr int cSelectDelayMs = 300;

    TIdleHandler() = default;
    ~TIdleHandler() override;
    // The timer ("SelectTimer") belongs to the main window.
    void initialise(TIniFiler* iniFiler, TOndrelMainForm* mainForm,
                    TSearchTreeForm* searchTreeForm);
    void Enable(bool flag);
    bool enabled() const { return FEnable; }
    int currentId() const { return FCurrentId; }

    // One pass of the idle check; runs whenever the event queue has emptied.
    void FIdleHandler();
    void OnTimer();

private:
    bool FEnable = false;
    TIniFiler* FIniFiler = nullptr;
    TOndrelMainForm* FMainForm = nullptr;
    TSearchTreeForm* FSearchTreeForm = nullptr;
    QTimer* FTimer = nullptr;
    QMetaObject::Connection FIdleConnection;
    int FCurrentId = -1;
};
