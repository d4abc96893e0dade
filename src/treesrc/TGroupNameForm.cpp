#include "TGroupNameForm.h"

#include "core/Vocabulary.h"

#include <QComboBox>

TGroupNameForm::TGroupNameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GroupNameForm");
    setWindowTitle("Create a new Species Group");
    setProperty("helpContext", cHelpGroups);
    SpecListCb = new QComboBox(this);
    SpecListCb->setObjectName("SpecListCb");
    SpecListCb->setEditable(true);
}

void TGroupNameForm::initialise(TIniFiler* iniFiler, int mode)
{
    FIniFiler = iniFiler;
    FMode = mode;
}
