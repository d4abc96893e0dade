#include "TLearnForm.h"

#include "core/Vocabulary.h"

TLearnForm::TLearnForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LearnForm");
    setProperty("helpContext", cHelpLearn);
}

void TLearnForm::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, QToolBar*,
                            TLearnTreeForm* learnTree)
{
    FMainForm = mainForm;
    FIniFiler = iniFiler;
    FLearnTree = learnTree;
}
