#include "THintForm.h"

THintForm::THintForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("HintForm");
    hide();
}
