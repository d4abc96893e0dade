/*
 * Builds the Learn finder panel and runs its searches. Go adds the combo's text to the remembered
 * list, then asks either the tree for the next topic or the Learn form for the next match in the
 * page, as FIniFiler->FFindTopic says. The list is loaded from FFindString split on "|", and
 * GetFindString joins it back for the settings. The event filter and ComboBox2Change complete
 * typed text from the list, and FComplete stops completion after a deletion. initialise must run
 * before any search, since the settings, tree and form are reached through the pointers it stores.
 */
#include "TLearnFindForm.h"

#include "TLearnForm.h"
#include "TLearnTreeView.h"
#include "core/ShowMessage.h"
#include "core/Vocabulary.h"
#include "globalsrc/THintMenu.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
const char* const cFinderHint =
    "The Learn Finder provides a quick way to search for the occurrence of keywords in the "
    "Vellora reference material. \r\nTo find a key word, type its name into the finder.or select "
    "from previously searched words from the drop down list.\r\nIf Search in 'Topics' is "
    "selected then clicking on the 'Go' button will locate the next instance of the word in the "
    "Learn explorer.\r\nOtehrwise, if Search in 'Current page' is selected then clicking on the "
    "'Go' button will locate the next instance of the word in the currently open reference "
    "page.\r\n";
} // namespace

TLearnFindForm::TLearnFindForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LearnFindForm");
    setProperty("helpContext", cHelpLearn);
    TopPanel = new QFrame(this);
    TopPanel->setObjectName("TopPanel");
    Label1 = new QLabel(tr("Search in:"), TopPanel);
    Label1->setObjectName("Label1");
    TopicRb = new QRadioButton(tr("&Topics"), TopPanel);
    TopicRb->setObjectName("TopicRb");
    TopicRb->setChecked(true);
    PageRb = new QRadioButton(tr("Current &page"), TopPanel);
    PageRb->setObjectName("PageRb");
    ComboBox2 = new QComboBox(TopPanel);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setEditable(true);
    // Items are added only by rememberText, which keeps them sorted, and the built-in completer is
    // off, so ComboBox2Change is the only completion.
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->setCompleter(nullptr);
    ComboBox2->setToolTip(tr("Search for a keyword in topics or pages"));
    GoBn = new QPushButton(tr("&Go"), TopPanel);
    GoBn->setObjectName("GoBn");
    GoBn->setToolTip(tr("Search for the next instance of the chosen keyword"));
    Label1->setBuddy(ComboBox2);

    auto* grid = new QGridLayout(TopPanel);
    grid->setContentsMargins(4, 4, fontMetrics().horizontalAdvance('w'), 4);
    // One control a row: the pane is narrow.
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(TopicRb, 1, 0, 1, 2);
    grid->addWidget(PageRb, 2, 0, 1, 2);
    grid->addWidget(ComboBox2, 3, 0);
    grid->addWidget(GoBn, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setVerticalSpacing(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TopPanel);
    setTabOrder(TopicRb, PageRb);
    setTabOrder(PageRb, ComboBox2);
    setTabOrder(ComboBox2, GoBn);

    // Typed keys reach the box, which hands them to its edit without filters; keys sent to the
    // edit alone pass its own filter.
    ComboBox2->installEventFilter(this);
    ComboBox2->lineEdit()->installEventFilter(this);
    // textEdited fires on user edits only, so the setText in ComboBox2Change does not call it
    // again.
    connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, this, &TLearnFindForm::ComboBox2Change);
    connect(GoBn, &QPushButton::clicked, this, &TLearnFindForm::GoBnClick);
    connect(TopicRb, &QRadioButton::toggled, this, &TLearnFindForm::RadioClick);
}

void TLearnFindForm::initialise(TLearnForm* learnForm, TIniFiler* iniFiler,
                                TLearnTreeView* treeView)
{
    FLearnForm = learnForm;
    FIniFiler = iniFiler;
    FTreeView = treeView;
    THintMenu::Offer(GoBn, [this](const QPoint&) { GoBnMouseDown(); });
    FillFindCombo();
    (FIniFiler->FFindTopic ? TopicRb : PageRb)->setChecked(true);
}

void TLearnFindForm::FillFindCombo()
{
    ComboBox2->clear();
    ComboBox2->clearEditText();
    for (const QString& piece : FIniFiler->FFindString.split('|')) {
        const QString word = piece.trimmed();
        // The first empty piece ends the list: "cat||dog" loads only "cat", and an empty setting
        // loads nothing.
        if (word.isEmpty())
            break;
        rememberText(word);
    }
}

QString TLearnFindForm::GetFindString() const
{
    QStringList words;
    for (int i = 0; i < ComboBox2->count(); ++i)
        words << ComboBox2->itemText(i);
    return words.join('|');
}

// The list stays sorted, so its first entry is the alphabetically first word.
void TLearnFindForm::rememberText(const QString& text)
{
    // MatchFixedString compares without letter case, so "Hair" is not added beside "hair".
    if (ComboBox2->findText(text, Qt::MatchFixedString) >= 0)
        return;
    // Once more than cMaxFindCount words are held, the first is dropped before each new one.
    if (ComboBox2->count() > cMaxFindCount)
        ComboBox2->removeItem(0);
    int at = 0;
    while (at < ComboBox2->count() &&
           ComboBox2->itemText(at).compare(text, Qt::CaseInsensitive) < 0)
        ++at;
    // Inserting into an empty editable box can replace its edit text with the item, so the typed
    // text is put back.
    const QString typed = ComboBox2->currentText();
    ComboBox2->insertItem(at, text);
    ComboBox2->setEditText(typed);
}

void TLearnFindForm::GoBnClick()
{
    const QString text = ComboBox2->currentText();
    if (text.isEmpty())
        return;
    rememberText(text);
    // A negative index from FindNextNode means no further topic matches.
    if (FIniFiler->FFindTopic) {
        if (FTreeView->FindNextNode(text) < 0)
            ShowMessage(tr("No other topic has \"%1\" in its name.").arg(text));
    } else if (!FLearnForm->Find(text)) {
        ShowMessage(tr("The page shown does not contain \"%1\".").arg(text));
    }
}

// The letters typed stay as typed; only the rest of the entry is added.
void TLearnFindForm::ComboBox2Change(const QString& typed)
{
    // FComplete is false after Backspace or Delete, so deleting does not bring the completion
    // back.
    if (!FComplete || typed.isEmpty())
        return;
    for (int i = 0; i < ComboBox2->count(); ++i) {
        const QString entry = ComboBox2->itemText(i);
        // This is a case-insensitive prefix match, and the first entry in list order wins.
        if (!entry.startsWith(typed, Qt::CaseInsensitive))
            continue;
        QLineEdit* edit = ComboBox2->lineEdit();
        edit->setText(typed + entry.mid(typed.size()));
        // A negative length selects backwards: typed "ha" and entry "Hair" give "hair" with "ir"
        // selected and the caret after "ha", so the next key replaces the added tail.
        edit->setSelection(int(entry.size()), int(typed.size() - entry.size()));
        return;
    }
}

bool TLearnFindForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched != ComboBox2 && watched != ComboBox2->lineEdit()) ||
        event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    QLineEdit* edit = ComboBox2->lineEdit();
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        FComplete = false;
        // Without a selection reaching the end nothing was completed, so the key is left to the
        // edit.
        if (!edit->hasSelectedText() || edit->selectionEnd() != edit->text().size())
            return false;
        // Only the completed part goes.
        edit->setText(edit->text().left(edit->selectionStart()));
        // Returning true swallows the key, so the edit does not also delete a typed letter.
        edit->end(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FComplete = true;
        // Completion is redone from the typed part only, so the edit holds the full entry that
        // GoBnClick searches for; the key is swallowed, so the box adds nothing itself.
        ComboBox2Change(edit->hasSelectedText() ? edit->text().left(edit->selectionStart())
                                                : edit->text());
        GoBnClick();
        return true;
    default:
        // Any other key turns completion back on and passes through.
        FComplete = true;
        return false;
    }
}

void TLearnFindForm::RadioClick()
{
    // The choice goes straight to the settings, which GoBnClick reads.
    FIniFiler->FFindTopic = TopicRb->isChecked();
}

void TLearnFindForm::GoBnMouseDown()
{
    // Fills the global hint caption and text for the hint menu offered on the Go button.
    gHintCaption = QStringLiteral("Learn Finder");
    gHintString = QString::fromUtf8(cFinderHint);
}
