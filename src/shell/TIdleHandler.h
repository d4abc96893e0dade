#pragma once

#include <QObject>
#include <QTimer>

class TIniFiler;
class TOndrelMainForm;
class TSearchTreeForm;

// Turns the node the user points at in the species tree into a selection change, once it has
// stayed the same for 300 ms while the program is idle.
class TIdleHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr int cSelectDelayMs = 300;

    TIdleHandler() = default;
    void initialise(TIniFiler* iniFiler, TOndrelMainForm* mainForm,
                    TSearchTreeForm* searchTreeForm);
    void Enable(bool flag);
    bool enabled() const { return FEnable; }
    int currentId() const { return FCurrentId; }

    // One pass of the idle check; runs whenever the event queue has emptied.
    void Idle();
    void OnTimer();

private:
    bool FEnable = false;
    TIniFiler* FIniFiler = nullptr;
    TOndrelMainForm* FMainForm = nullptr;
    TSearchTreeForm* FSearchTreeForm = nullptr;
    QTimer FTimer;
    QMetaObject::Connection FIdleConnection;
    int FCurrentId = -1;
};
