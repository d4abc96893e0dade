#include "TSelectForm.h"

#include "data/TGroupFiles.h"

#include "core/TMainFormLink.h"
#include "settings/TIniFiler.h"

#include <QComboBox>

TSelectForm::TSelectForm(QWidget* parent)
    : TTreeBoxForm(parent, {"SelectForm", "Select", "Apply group selection",
                            "Select a species group to use", cHelpSearch})
{
}

void TSelectForm::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler)
{
    FMainForm = mainForm;
    FIniFiler = iniFiler;
}

void TSelectForm::FillSelectComboBox()
{
    ComboBox2->clear();
    ComboBox2->clearEditText();
    const QStringList names = TGroupFiles::Names(*FIniFiler);
    ComboBox2->addItems(names);
    FitPopup();
    ComboBox2->setEditText(FIniFiler->FSpecFile);
    ShowFromStart();
}

// A typed name must name a file inside the group folder, never a path leading out of it.
void TSelectForm::GoBnClick()
{
    const QString name = ComboBox2->currentText();
    if (name.isEmpty() || name.startsWith('.') || name.contains('/') || name.contains('\\'))
        return;
    if (!TGroupFiles::Exists(*FIniFiler, name))
        return;
    FIniFiler->SetSpecFile(name);
    if (FIniFiler->FSpecIds.InList(FIniFiler->FSelectLevelId & 0xFFFF) < 0)
        FIniFiler->SetSelectLevelId(0);
    FMainForm->UpdateDisplay({cUpdateTree, cOptSelectSpp});
}

// A criterion set in Search mode changes the match alone: the group folder is not read again.
void TSelectForm::UpdateDisplay(const TByteSet& bs)
{
    if (bs.contains(cUpdateDesk) && bs.contains(cOptStdFont))
        SetBoxFont(FIniFiler->FStdFont);
    const bool criterion = bs == TByteSet{cUpdateTree, cOptSearch};
    if ((bs.contains(cUpdateTree) && !criterion) || bs.contains(cUpdatePaths))
        FillSelectComboBox();
}
