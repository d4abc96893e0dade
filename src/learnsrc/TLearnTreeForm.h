#pragma once

#include "core/TByteSet.h"

#include <QWidget>

class TIniFiler;
class TLearnForm;
class TMainFormLink;

// The tree of tutorial pages in the main window's left panel.
class TLearnTreeForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLearnTreeForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TLearnForm* learn, TIniFiler* iniFiler);
    void RefreshDisplay() {}
    void UpdateDisplay(const TByteSet&) {}

private:
    TMainFormLink* FMainForm = nullptr;
    TLearnForm* FLearn = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
