#include "TLearnTreeForm.h"

TLearnTreeForm::TLearnTreeForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LearnTreeForm");
}

void TLearnTreeForm::initialise(TMainFormLink* mainForm, TLearnForm* learn, TIniFiler* iniFiler)
{
    FMainForm = mainForm;
    FLearn = learn;
    FIniFiler = iniFiler;
}
