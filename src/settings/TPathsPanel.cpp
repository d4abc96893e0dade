/*
 * Builds the directory page of the paths dialog: a bold prompt area above a grid that gives the
 * data and user directories each an editable combo box, a browse button and a note, with the
 * program's directory shown as selectable text. FillCombos loads each box's list from the
 * settings' recently used directories and keeps what the user typed. Browse lets a directory
 * picker replace the box's text, or append to it when allowed. PathOf reads a box back, and
 * ShowFailure reports an error against one box.
 */
#include "TPathsPanel.h"

#include "TIniFiler.h"
#include "TPickDirectory.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/TEnterAccepts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The notes break lines with "\r\n"; memo passes them through Shown so the labels get plain "\n"
// breaks.
const QString cDataMemo = QStringLiteral(
    "The Data directory is where the Vellora database files are located.  The Data directory "
    "can be located on your local hard drive, or on a network drive that you have read access "
    "to.\r\nMultiple clients can access a single Data directory located on a network file "
    "server.");
const QString cUserMemo = QStringLiteral(
    "The User directory is where Vellora will store your user profile files.  The User "
    "directory must be located on a local hard disk that you have read-write access to.\r\n"
    "Each client machine will have its own User directory for storing user data.");
const QString cExeMemo = QStringLiteral(
    "The Exe directory is where the Vellora executable files are located.  The Exe directory "
    "can be on your local hard disk, or on a network drive that you have access to.\r\n"
    "Multiple clients can access a single Vellora executable located on a network file "
    "server.");

QLabel* caption(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Notes wrap, show as plain text and are indented 12 pixels so they sit under the row they
// explain.
QLabel* memo(QWidget* parent, const char* name, const QString& text)
{
    auto* label = caption(parent, TPathsPanel::Shown(text), name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(12, 0, 0, 6);
    return label;
}

// Editable, but NoInsert keeps typed text out of the drop-down, so the list holds only what
// FillCombos puts there; the 40-character minimum keeps room for a path.
QComboBox* pathBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(5);
    box->setMinimumContentsLength(40);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TEnterAccepts::Install(box);
    return box;
}

QPushButton* browseButton(QWidget* parent, const char* name)
{
    auto* bn = new QPushButton("&Browse...", parent);
    bn->setObjectName(name);
    return bn;
}
} // namespace

TPathsPanel::TPathsPanel(QWidget* parent, const TLabelNames& names) : QWidget(parent)
{
    // The prompt title and the three row captions take their object names from names, so the
    // owning dialog chooses them.
    PromptTitle = caption(this, "Prompt", names.prompt);
    QFont bold = PromptTitle->font();
    bold.setBold(true);
    PromptTitle->setFont(bold);
    // Empty until ShowFailure puts a message here; plain text so a path is shown exactly as typed.
    PromptLabel = caption(this, QString(), "PromptLabel");
    PromptLabel->setWordWrap(true);
    PromptLabel->setTextFormat(Qt::PlainText);
    PromptLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PromptLabel->setFrameShape(QFrame::StyledPanel);
    PromptLabel->setMargin(6);
    PromptLabel->setMinimumHeight(60);

    DataCb = pathBox(this, "DataCb");
    DataLabel = caption(this, "Data directory:", names.data);
    DataLabel->setBuddy(DataCb);
    SetDataBn = browseButton(this, "SetDataBn");
    DataMemo = memo(this, "DataMemo", cDataMemo);
    UserCb = pathBox(this, "UserCb");
    UserLabel = caption(this, "User Directory:", names.user);
    UserLabel->setBuddy(UserCb);
    SetUserBn = browseButton(this, "SetUserBn");
    UserMemo = memo(this, "UserMemo", cUserMemo);
    ExeTitle = caption(this, "Exe directory:", names.exe);
    ExeLabel = caption(this, QString(), "ExeLabel");
    ExeLabel->setTextFormat(Qt::PlainText);
    ExeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExeMemo = memo(this, "ExeMemo", cExeMemo);

    // Column 1 stretches so the boxes take the extra width; each note spans all three columns on
    // the row below its box.
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(DataLabel, 0, 0);
    grid->addWidget(DataCb, 0, 1);
    grid->addWidget(SetDataBn, 0, 2);
    grid->addWidget(DataMemo, 1, 0, 1, 3);
    grid->addWidget(UserLabel, 2, 0);
    grid->addWidget(UserCb, 2, 1);
    grid->addWidget(SetUserBn, 2, 2);
    grid->addWidget(UserMemo, 3, 0, 1, 3);
    grid->addWidget(ExeTitle, 4, 0);
    grid->addWidget(ExeLabel, 4, 1, 1, 2);
    grid->addWidget(ExeMemo, 5, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PromptTitle);
    layout->addWidget(PromptLabel);
    layout->addSpacing(8);
    layout->addLayout(grid);

    // Chains the tab order pairwise through TabOrder: data box, its button, user box, its button.
    // Labels and notes are left out.
    const QList<QWidget*> order = TabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> TPathsPanel::TabOrder() const
{
    return {DataCb, SetDataBn, UserCb, SetUserBn};
}

QString TPathsPanel::Shown(const QString& text)
{
    // The copy is needed because replace works in place and text is const.
    QString lines = text;
    return lines.replace("\r\n", "\n");
}

QString TPathsPanel::PathOf(const QComboBox* box)
{
    // After btrim, only one trailing '/' is dropped: "C:/Data/" gives "C:/Data", while "C:/Data//"
    // keeps one slash.
    QString text = btrim(box->currentText());
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

void TPathsPanel::FillCombos(const TIniFiler& iniFiler)
{
    // The reference member binds to the settings' own lists without copying them; the array lives
    // only for the loop below.
    const struct
    {
        QComboBox* box;
        const QStringList& dirs;
    } boxes[] = {{DataCb, iniFiler.FSaveDataDirs}, {UserCb, iniFiler.FSaveUserDirs}};
    for (const auto& b : boxes) {
        // clear() also wipes the edit text, so it is saved first and restored after the items are
        // added.
        const QString text = b.box->currentText();
        b.box->clear();
        b.box->addItems(b.dirs);
        b.box->setEditText(text);
    }
}

void TPathsPanel::Browse(QComboBox* box, const QString& caption, bool appendToList,
                         const QString& fallback)
{
    TPickDirectory picker(this);
    if (!caption.isEmpty())
        picker.setWindowTitle(caption);
    const QString text = box->currentText();
    try {
        // Only the part before the first ';' seeds the picker. If that raises EVelloraError,
        // fallback is used, and an error from fallback is not caught here.
        picker.SetDirectory(btrim(text).section(u';', 0, 0));
    } catch (const EVelloraError&) {
        picker.SetDirectory(fallback);
    }
    if (picker.exec() != QDialog::Accepted)
        return;
    // Example: with appendToList, text "C:/A;" and a picked "D:/B" gives "C:/A;D:/B"; text "C:/A"
    // without the ';' is replaced by "D:/B".
    const bool append = appendToList && !text.isEmpty() && text.endsWith(u';');
    box->setEditText(append ? text + picker.Directory() : picker.Directory());
}

void TPathsPanel::ShowFailure(const QString& message, QComboBox* box)
{
    PromptLabel->setText(Shown(message));
    // Selecting the whole text lets the user retype the failed path at once.
    box->lineEdit()->selectAll();
    box->setFocus();
}
