#include "TLearnForm.h"

TLearnForm::TLearnForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LearnForm");
}

void TLearnForm::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, QToolBar*,
                            TLearnTreeForm* learnTree)
{
    FMainForm = mainForm;
    FIniFiler = iniFiler;
    FLearnTree = learnTree;
}
