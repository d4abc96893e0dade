#pragma once

#include "TTreeBoxForm.h"
#include "core/TByteSet.h"

class TIniFiler;
class TMainFormLink;

// Search mode's species group selector: choosing a group refills the tree with its species.
class TSelectForm : public TTreeBoxForm
{
    Q_OBJECT
public:
    explicit TSelectForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler);
    void UpdateDisplay(const TByteSet& bs);
    // The names of the group files, the current group in the box.
    void FillSelectComboBox();

protected:
    void GoBnClick() override;

private:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
