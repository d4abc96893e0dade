#include "TSurveyDialog.h"

#include "core/ErrorDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TSurveyDialog::TSurveyDialog(QWidget* parent)
    : QDialog(parent), NameEd(new QLineEdit), KindCb(new QComboBox),
      DescriptionEd(new QPlainTextEdit), ExaminersEd(new QPlainTextEdit)
{
    setWindowTitle(tr("New survey"));
    NameEd->setObjectName(QStringLiteral("NameEd"));
    KindCb->setObjectName(QStringLiteral("KindCb"));
    DescriptionEd->setObjectName(QStringLiteral("DescriptionEd"));
    ExaminersEd->setObjectName(QStringLiteral("ExaminersEd"));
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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

TSurveyInfo TSurveyDialog::Info() const
{
    TSurveyInfo info;
    info.FName = NameEd->text().trimmed();
    info.FKind = TSurveyInfo::TKind(KindCb->currentIndex());
    info.FDescription = DescriptionEd->toPlainText();
    for (const QString& line : ExaminersEd->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            info.FExaminers << line.trimmed();
    return info;
}

void TSurveyDialog::accept()
{
    if (NameEd->text().trimmed().isEmpty()) {
        ErrorDlg(tr("A survey needs a name: type one, such as \"Dingo diet, Snowy Mountains "
                    "2026\"."));
        NameEd->setFocus();
        return;
    }
    QDialog::accept();
}
