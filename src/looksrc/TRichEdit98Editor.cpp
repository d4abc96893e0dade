/*
 * Builds a small rich-text note editor: a toolbar with a font box, a size box and eight checkable
 * tool buttons above a QTextEdit. EditorSelectionChange copies the format at the cursor into the
 * tools while their signals are blocked. Each tool's handler applies its setting to the selection
 * and then calls EditorSelectionChange again, so the tools show the result. The tool keys are not
 * Qt shortcuts: AddButton records them in FKeys, and event and keyPressEvent turn a matching key
 * into the button's click. A flag set by an event filter on the size popup lets the size box tell
 * a pick from the list apart from typing.
 */
#include "TRichEdit98Editor.h"

#include "core/Vocabulary.h"
#include "platform/TProgramPictures.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// Pictures of the "BUTTONS" strip, left to right.
enum TButtonPicture
{
    // The values index the list returned by TProgramPictures::Strip, so their order must match the
    // pictures in the strip.
    bpBold,
    bpItalic,
    bpUnderline,
    bpLeft,
    bpCenter,
    bpRight,
    bpJustify,
    bpBullet
};
} // namespace

// A function-local static, built once on first use and shared by every editor.
const QStringList& TRichEdit98Editor::Sizes()
{
    static const QStringList sizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "28", "32", "36", "48", "72"};
    return sizes;
}

TRichEdit98Editor::TRichEdit98Editor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TRichEdit98Editor"));
    setProperty("helpContext", cHelpLook);
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing keep the toolbar flush against the editor.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setIconSize(QSize(16, 16));
    layout->addWidget(FToolBar);

    FFontList = new QComboBox(FToolBar);
    FFontList->setObjectName(QStringLiteral("FontList"));
    FFontList->setToolTip(tr("Font"));
    FFontList->setFocusPolicy(Qt::StrongFocus);
    // The box reserves room for about 16 characters instead of growing to the longest family name.
    FFontList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FFontList->setMinimumContentsLength(16);
    FToolBar->addWidget(FFontList);

    FSizeList = new QComboBox(FToolBar);
    FSizeList->setObjectName(QStringLiteral("SizeList"));
    FSizeList->setToolTip(tr("Size"));
    FSizeList->setEditable(true);
    // NoInsert keeps typed sizes out of the list. The filter on the popup view lets eventFilter
    // notice when the list drops down.
    FSizeList->setInsertPolicy(QComboBox::NoInsert);
    FSizeList->view()->installEventFilter(this);
    FSizeList->addItems(Sizes());
    // This is only a starting value; EditorSelectionChange at the end of the constructor replaces
    // it with the document's size.
    FSizeList->setCurrentText(QStringLiteral("10"));
    FSizeList->setMinimumContentsLength(3);
    FToolBar->addWidget(FSizeList);
    FToolBar->addSeparator();

    // QList::value gives a null pixmap for any index beyond the strip, so a short strip leaves
    // buttons without icons rather than failing.
    const QList<QPixmap> pictures = TProgramPictures::Strip(QStringLiteral("BUTTONS"));
    const auto add = [&](const char* name, const QString& hint, TButtonPicture picture,
                         const QKeySequence& shortcut) {
        return AddButton(QLatin1String(name), hint, pictures.value(picture), shortcut);
    };
    FBoldBtn = add("BoldBtn", tr("Bold"), bpBold, QKeySequence::Bold);
    FItalicBtn = add("ItalicBtn", tr("Italic"), bpItalic, QKeySequence::Italic);
    FUnderlineBtn = add("UnderlineBtn", tr("Underline"), bpUnderline, QKeySequence::Underline);
    FToolBar->addSeparator();
    // Passing the key text through tr lets a translation change these keys.
    FLeftBtn = add("LeftBtn", tr("Left"), bpLeft, QKeySequence(tr("Ctrl+L")));
    FCenterBtn = add("CenterBtn", tr("Center"), bpCenter, QKeySequence(tr("Ctrl+E")));
    FRightBtn = add("RightBtn", tr("Right"), bpRight, QKeySequence(tr("Ctrl+R")));
    FJustifyBtn = add("JustifyBtn", tr("Justify"), bpJustify, QKeySequence(tr("Ctrl+J")));
    FToolBar->addSeparator();
    FBulletBtn = add("BulletBtn", tr("Bullet"), bpBullet, QKeySequence(tr("Shift+F12")));

    // The selection keeps one of them down; no exclusive group, so Tab reaches every one.
    FAlignButtons = {{FLeftBtn, Qt::AlignLeft},
                     {FCenterBtn, Qt::AlignHCenter},
                     {FRightBtn, Qt::AlignRight},
                     {FJustifyBtn, Qt::AlignJustify}};

    FEditor = new QTextEdit(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    FEditor->setAcceptRichText(true);
    FEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, so the keyboard can leave the editor.
    FEditor->setTabChangesFocus(true);
    layout->addWidget(FEditor, 1);

    setTabOrder(FFontList, FSizeList);
    QWidget* previous = FSizeList;
    // Tab order runs font box, size box, the eight buttons in toolbar order, then the editor.
    for (QToolButton* button : {FBoldBtn, FItalicBtn, FUnderlineBtn, FLeftBtn, FCenterBtn,
                                FRightBtn, FJustifyBtn, FBulletBtn}) {
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, FEditor);

    for (QToolButton* button : {FBoldBtn, FItalicBtn, FUnderlineBtn})
        connect(button, &QToolButton::clicked, this, &TRichEdit98Editor::StyleBtnClick);
    for (const auto& [button, align] : FAlignButtons)
        connect(button, &QToolButton::clicked, this, [this, a = align] { AlignBtnClick(a); });
    connect(FBulletBtn, &QToolButton::clicked, this, &TRichEdit98Editor::BulletBtnClick);
    connect(FFontList, &QComboBox::activated, this, &TRichEdit98Editor::FontListChange);
    // A size picked from the dropped-down list applies at once; a typed one when Enter is
    // pressed (the box reports other keys, Tab among them, as picks too).
    connect(FSizeList, &QComboBox::activated, this, [this] {
        // std::exchange reads the flag and clears it. For example, picking "14" from the open list
        // applies once, while pressing Tab after typing "13" also emits activated but finds the
        // flag clear and changes nothing.
        if (std::exchange(FSizeDropped, false))
            ApplySize();
    });
    connect(FSizeList->lineEdit(), &QLineEdit::returnPressed, this, &TRichEdit98Editor::ApplySize);
    // Both signals refresh the tools. currentCharFormatChanged also covers format changes made
    // without moving the cursor.
    connect(FEditor, &QTextEdit::cursorPositionChanged, this,
            &TRichEdit98Editor::EditorSelectionChange);
    connect(FEditor, &QTextEdit::currentCharFormatChanged, this,
            &TRichEdit98Editor::EditorSelectionChange);

    // The font list is filled before the first sync so that findText can match the document's
    // family.
    FillFontList();
    EditorSelectionChange();
}

QToolButton* TRichEdit98Editor::AddButton(const QString& name, const QString& hint,
                                          const QPixmap& picture, const QKeySequence& shortcut)
{
    auto* button = new QToolButton(FToolBar);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoRaise(true);
    // TabFocus lets the keyboard reach the buttons while a mouse click on one leaves the focus in
    // the editor.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(QIcon(picture));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    FToolBar->addWidget(button);
    // Entries keep creation order, so if two buttons share a key, ButtonOfKey returns the first.
    FKeys.append({shortcut, button});
    return button;
}

QToolButton* TRichEdit98Editor::ButtonOfKey(const QKeyEvent* key) const
{
    // The pressed key and its modifiers are compared with single-key sequences. A standard key
    // such as QKeySequence::Bold holds only its first platform binding.
    const QKeySequence pressed(key->keyCombination());
    for (const auto& [shortcut, button] : FKeys)
        if (shortcut == pressed)
            return button;
    return nullptr;
}

// The keys of the tools are taken before the window's shortcuts see them: while the focus is
// in the editor form they act on the notes, even where the main window gives the same key to a
// menu item (Ctrl+L is also "Look" mode). Other windows keep their own keys.
bool TRichEdit98Editor::event(QEvent* event)
{
    // Accepting the override stops any window shortcut for this key from firing. The key then
    // arrives as an ordinary key press, which keyPressEvent turns into the button's click.
    if (event->type() == QEvent::ShortcutOverride && ButtonOfKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TRichEdit98Editor::keyPressEvent(QKeyEvent* event)
{
    if (QToolButton* button = ButtonOfKey(event)) {
        // click() toggles the checkable button and emits clicked, so a key takes the same path as
        // a mouse click.
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TRichEdit98Editor::FillFontList()
{
    QStringList families = QFontDatabase::families();
    // Families are sorted without regard to case; duplicates are then dropped.
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    for (const QString& family : families)
        FFontList->addItem(family, QFontDatabase::isScalable(family));
}

bool TRichEdit98Editor::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed, never consumed, so the popup still shows normally.
    if (watched == FSizeList->view() && event->type() == QEvent::Show)
        FSizeDropped = true;
    return QWidget::eventFilter(watched, event);
}

void TRichEdit98Editor::EditorSelectionChange()
{
    const QTextCursor cursor = FEditor->textCursor();
    const QTextCharFormat format = cursor.charFormat();
    const QFont font = format.font();
    const QStringList families = format.fontFamilies().toStringList();
    // A character format that names no family falls back to the document's default font.
    const QString family =
        families.isEmpty() ? FEditor->document()->defaultFont().family() : families.first();
    {
        // QSignalBlocker keeps the boxes from signalling while they are set from the selection, so
        // showing a format never applies it back.
        const QSignalBlocker block(FFontList);
        const int index = FFontList->findText(family);
        if (index >= 0)
            FFontList->setCurrentIndex(index);
        else
            FFontList->setEditText(family);
    }
    // Without an explicit point size, the document default is shown. QString::number writes 10.0
    // as "10" and 10.5 as "10.5".
    const double size = format.hasProperty(QTextFormat::FontPointSize)
                            ? format.fontPointSize()
                            : FEditor->document()->defaultFont().pointSizeF();
    {
        const QSignalBlocker block(FSizeList);
        FSizeList->setCurrentText(QString::number(size));
    }
    FBoldBtn->setChecked(font.bold());
    FItalicBtn->setChecked(font.italic());
    FUnderlineBtn->setChecked(font.underline());
    // Any horizontal alignment other than the four known ones, such as one carrying
    // Qt::AlignAbsolute, is shown with Left checked, so exactly one alignment button is always
    // down.
    const Qt::Alignment align = FEditor->alignment() & Qt::AlignHorizontal_Mask;
    const bool known = std::any_of(FAlignButtons.begin(), FAlignButtons.end(),
                                   [align](const auto& entry) { return entry.second == align; });
    for (const auto& [button, buttonAlign] : FAlignButtons)
        button->setChecked(buttonAlign == (known ? align : Qt::AlignLeft));
    // Bullet shows as checked whenever the cursor's paragraph belongs to any list, whatever its
    // style.
    FBulletBtn->setChecked(cursor.currentList() != nullptr);
}

void TRichEdit98Editor::MergeFormat(const QTextCharFormat& format)
{
    // Only the properties set in format change; other properties of the selection keep their
    // values.
    FEditor->mergeCurrentCharFormat(format);
    EditorSelectionChange();
}

void TRichEdit98Editor::StyleBtnClick()
{
    QTextCharFormat format;
    // All three styles are set from the buttons, so one click reapplies the other two as well. For
    // example, with Italic unchecked, clicking Bold over a partly italic selection also removes
    // that italic.
    format.setFontWeight(FBoldBtn->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(FItalicBtn->isChecked());
    format.setFontUnderline(FUnderlineBtn->isChecked());
    MergeFormat(format);
}

void TRichEdit98Editor::AlignBtnClick(Qt::Alignment align)
{
    // The alignment applies to every paragraph the selection touches.
    FEditor->setAlignment(align);
    EditorSelectionChange();
}

// on is the button's checked state after the click.
void TRichEdit98Editor::BulletBtnClick(bool on)
{
    QTextCursor cursor = FEditor->textCursor();
    // The edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    if (on) {
        // The selected paragraphs become one new disc list.
        cursor.createList(QTextListFormat::ListDisc);
    } else {
        // Every paragraph from the block at the selection start to the block at the selection end
        // leaves its list and loses its indent. The walk stops at that last block, or at the
        // document's end if it comes first.
        const QTextBlock last = FEditor->document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = FEditor->document()->findBlock(cursor.selectionStart());
             block.isValid(); block = block.next()) {
            if (QTextList* list = block.textList())
                list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            at.setBlockFormat(format);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
    EditorSelectionChange();
}

void TRichEdit98Editor::FontListChange()
{
    QTextCharFormat format;
    format.setFontFamilies({FFontList->currentText()});
    MergeFormat(format);
    // Focus returns to the editor so the user can go on typing after picking a font.
    FEditor->setFocus();
}

void TRichEdit98Editor::ApplySize()
{
    bool ok = false;
    const double size = FSizeList->currentText().toDouble(&ok);
    // Only a number greater than 0 and at most 1638 is applied. Text such as "abc" or "0" instead
    // restores the box from the selection.
    if (ok && size > 0 && size <= 1638) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        MergeFormat(format);
    } else {
        EditorSelectionChange();
    }
    FEditor->setFocus();
}
