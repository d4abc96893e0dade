/*
 * A modal dialog that asks for a species group name in an editable combo box that lists the
 * existing groups. initialise must run before exec: it stores the ini filer that the checks and
 * help use, picks the prompt for the mode and fills the box. accept replaces QDialog::accept, so
 * OK and Enter close the dialog only when CanClose passes the name. Each refusal puts focus back
 * in the box with its text selected, ready to be retyped.
 */
#include "TGroupNameForm.h"

#include "core/Common.h"
#include "core/ErrorDlg.h"
#include "core/TEnterAccepts.h"
#include "core/Vocabulary.h"
#include "data/TGroupFiles.h"
#include "platform/THelpViewer.h"
#include "settings/TIniFiler.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
// These are indexed by initialise's mode argument.
const QString cPrompts[] = {
    QStringLiteral("This will create a new secies group that will include only those species "
                   "that match the current search criteria."),
    QStringLiteral("The name you enter here will be used to identify your new species group."),
    QStringLiteral("Change the name you of the current species  group."),
};
// This prompt shows until initialise picks one from cPrompts.
const QString cFormPrompt =
    QStringLiteral("This will create a new species group that will include only those species "
                   "that match the current search criteria.");

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* bn = new QPushButton(text, parent);
    bn->setObjectName(name);
    return bn;
}
} // namespace

TGroupNameForm::TGroupNameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GroupNameForm");
    setWindowTitle("Create a new Species Group");
    setProperty("helpContext", cHelpGroups);

    PromptLabel = new QLabel(cFormPrompt, this);
    PromptLabel->setObjectName("PromptLabel");
    PromptLabel->setWordWrap(true);
    Label1 = new QLabel("&Enter a name for your new group:", this);
    Label1->setObjectName("Label1");
    SpecListCb = new QComboBox(this);
    SpecListCb->setObjectName("SpecListCb");
    SpecListCb->setEditable(true);
    // With NoInsert, pressing Enter does not add the typed text to the list; GroupName reads it
    // from currentText.
    SpecListCb->setInsertPolicy(QComboBox::NoInsert);
    SpecListCb->setMinimumContentsLength(24);
    Label1->setBuddy(SpecListCb);
    TEnterAccepts::Install(SpecListCb);

    OKBtn = button(this, "&OK", "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = button(this, "&Cancel", "CancelBtn");
    HelpBn = button(this, "&Help", "HelpBn");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PromptLabel);
    layout->addSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(SpecListCb);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setTabOrder(SpecListCb, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBn);
    SpecListCb->setFocus();
    // The width is fixed at 420 pixels and the height is whatever the layout asks for.
    resize(420, sizeHint().height());

    // This connects to the overriding accept, so OK goes through the name checks.
    connect(OKBtn, &QPushButton::clicked, this, &TGroupNameForm::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TGroupNameForm::reject);
    connect(HelpBn, &QPushButton::clicked, this, &TGroupNameForm::HelpBnClick);
}

void TGroupNameForm::initialise(TIniFiler* iniFiler, int mode)
{
    FiniFiler = iniFiler;
    // A mode outside 0 to 2 leaves the prompt as it was.
    if (mode >= 0 && mode < int(std::size(cPrompts)))
        PromptLabel->setText(cPrompts[mode]);
    SpecListCb->clear();
    SpecListCb->addItems(TGroupFiles::Names(*iniFiler));
    // The edit text is cleared so the box starts empty rather than showing the first group name
    // that addItems selected.
    SpecListCb->setEditText(QString());
}

QString TGroupNameForm::GroupName() const
{
    return btrim(SpecListCb->currentText());
}

// The check reads the group folder, which may have gone away with its disk: the error is shown
// here, inside the dialog's own event loop, and the dialog stays open.
void TGroupNameForm::accept()
{
    // CanClose reads the group files, and anything it throws is caught here so the dialog can
    // report it and stay open.
    try {
        FCanClose = CanClose();
    } catch (const std::exception& e) {
        ErrorDlg("TGroupNameForm.CanClose\r\nError: " + QString::fromUtf8(e.what()));
        // refuse sets FCanClose to false and returns the user to the name box.
        FCanClose = refuse();
    }
    if (FCanClose)
        QDialog::accept();
}

bool TGroupNameForm::CanClose()
{
    const QString name = GroupName();
    // The checks run in order: a valid name, then no problem reported by TGroupFiles, then not the
    // reserved Default name, then the overwrite question. The first check that fails refuses.
    if (!CheckValidName(name))
        return refuse();
    if (const QString problem = TGroupFiles::NameProblem(name); !problem.isEmpty()) {
        ErrorDlg(problem);
        return refuse();
    }
    if (TGroupFiles::IsDefault(name)) {
        ErrorDlg("The word 'Default' is reserved and cannot be used as a group name");
        return refuse();
    }
    // A name no group has yet is accepted without a question.
    if (!TGroupFiles::Exists(*FiniFiler, name))
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        "The Species group named " + name + " already exists. \r\nDo you wish to overwrite it",
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The || short-circuits, so refuse runs only when the answer is not Yes. No is the default
    // button, so overwriting needs an explicit Yes.
    return answer == QMessageBox::Yes || refuse();
}

// It always returns false, so callers can write "return refuse();".
bool TGroupNameForm::refuse()
{
    SpecListCb->setFocus();
    SpecListCb->lineEdit()->selectAll();
    return false;
}

void TGroupNameForm::HelpBnClick()
{
    // The topic is the dialog's own help context, taken from the help file of the ini filer that
    // initialise stored.
    THelpViewer::ShowTopic(FiniFiler->GetHelpFile(), cHelpGroups, this);
}
