/*
 * Collects a new survey's name, kind, description and examiners in a form and hands them back as a
 * TSurveyInfo through Info. accept keeps the dialog open while the name is blank, so Info is only
 * read after the user has typed a name.
 */
#include "TSurveyDialog.h"

#include "TDialogButtons.h"
#include "core/ErrorDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

// The widgets start with no parent, and each addRow puts it in the dialog, which then deletes it.
TSurveyDialog::TSurveyDialog(QWidget* parent)
    : QDialog(parent), NameEd(new QLineEdit), KindCb(new QComboBox),
      DescriptionEd(new QPlainTextEdit), ExaminersEd(new QPlainTextEdit)
{
    setWindowTitle(tr("New survey"));
    NameEd->setObjectName(QStringLiteral("NameEd"));
    KindCb->setObjectName(QStringLiteral("KindCb"));
    DescriptionEd->setObjectName(QStringLiteral("DescriptionEd"));
    ExaminersEd->setObjectName(QStringLiteral("ExaminersEd"));
    // The kinds are added in enum order from skDietStudy to skTeaching, so a combo index equals
    // its TKind value, which Info relies on when it casts currentIndex back.
    for (int kind = TSurveyInfo::skDietStudy; kind <= TSurveyInfo::skTeaching; ++kind)
        KindCb->addItem(TSurveyInfo::KindName(TSurveyInfo::TKind(kind)));
    DescriptionEd->setTabChangesFocus(true);
    ExaminersEd->setTabChangesFocus(true);
    ExaminersEd->setPlaceholderText(tr("One name to a line"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Name:"), NameEd);
    form->addRow(tr("&Kind:"), KindCb);
    form->addRow(tr("&Description:"), DescriptionEd);
    form->addRow(tr("&Examiners:"), ExaminersEd);
    form->addRow(OkCancelButtons(this));
}

TSurveyInfo TSurveyDialog::Info() const
{
    TSurveyInfo info;
    info.FName = NameEd->text().trimmed();
    info.FKind = TSurveyInfo::TKind(KindCb->currentIndex());
    info.FDescription = DescriptionEd->toPlainText();
    // Blank lines and surrounding spaces are dropped, so the lines " a ", "" and "b" give the
    // examiners "a" and "b".
    for (const QString& line : ExaminersEd->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            info.FExaminers << line.trimmed();
    return info;
}

void TSurveyDialog::accept()
{
    // A name of only spaces counts as blank, because the same trimmed text is what Info stores.
    if (NameEd->text().trimmed().isEmpty()) {
        ErrorDlg(tr("A survey needs a name: type one, such as \"Dingo diet, Snowy Mountains "
                    "2026\"."));
        NameEd->setFocus();
        return;
    }
    QDialog::accept();
}
