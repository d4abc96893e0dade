#pragma once

#include "survey/TSurveyInfo.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// A new survey's details: its name, kind, description and examiners, one to a line.
class TSurveyDialog : public QDialog
{
public:
    explicit TSurveyDialog(QWidget* parent);

    TSurveyInfo Info() const;
    void accept() override;

private:
    QLineEdit* NameEd;
    QComboBox* KindCb;
    QPlainTextEdit* DescriptionEd;
    QPlainTextEdit* ExaminersEd;
};
