#pragma once

#include "core/TByteSet.h"

#include <QDialog>

class TIniFiler;
class TMainFormLink;

// The options dialog: edits a copy of the settings; after OK the caller applies RetrieveStatus.
class TGlobalOptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGlobalOptForm(QWidget* parent);

    void Initialise(TMainFormLink* mainForm, TIniFiler* iniFiler);
    // The update codes of what the dialog changed.
    TByteSet RetrieveStatus() const { return FStatus; }

private:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TByteSet FStatus;
};
