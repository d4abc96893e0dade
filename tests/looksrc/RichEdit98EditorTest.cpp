/*
 * Tests a rich-text editor form by working its controls as a user would: the style, alignment and
 * bullet buttons, the font and size lists, the tab order, and the toolbar's look. Each test starts
 * from a shown, active form with the editor focused. It drives a control by mouse click, key press
 * or an emitted activated signal, then reads back the document's character or block formats and
 * the buttons' checked states or the lists' texts. Controls are found by object name, so these
 * names must match the ones the form gives its widgets.
 */
#include "looksrc/TRichEdit98Editor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class RichEdit98EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FForm.resize(640, 300);
        FForm.show();
        FForm.activateWindow();
        // Key presses and focus checks need an active window, so the test stops here if the window
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
        // The toolbar lays its tools out once the events of the showing have run.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return FForm.findChild<QToolButton*>("BulletBtn")->isVisible(); }));
        FEditor = FForm.Editor();
        FEditor->setFocus();
    }
    // Looks the control up by object name anywhere among the form's descendants.
    QToolButton* Button(const char* name) { return FForm.findChild<QToolButton*>(name); }
    QComboBox* Combo(const char* name) { return FForm.findChild<QComboBox*>(name); }
    // Selects the characters [from, to) of the editor.
    void Select(int from, int to)
    {
        QTextCursor cursor(FEditor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        FEditor->setTextCursor(cursor);
    }
    // Returns the format of the character that starts at position.
    QTextCharFormat FormatAt(int position)
    {
        QTextCursor cursor(FEditor->document());
        // QTextCursor::charFormat gives the format of the character before the cursor, so stepping
        // one past reads the character at position. For example, FormatAt(4) in "one two three"
        // reads the "t" of "two".
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    TRichEdit98Editor FForm;
    QTextEdit* FEditor = nullptr;
};

} // namespace

TEST_F(RichEdit98EditorTest, StylesApplyToTheSelectionByButtonAndKey)
{
    const struct
    {
        const char* button;
        QKeySequence key;
        std::function<bool(const QTextCharFormat&)> has;
    } cases[] = {
        {"BoldBtn", QKeySequence::Bold, [](auto& f) { return f.fontWeight() == QFont::Bold; }},
        {"ItalicBtn", QKeySequence::Italic, [](auto& f) { return f.fontItalic(); }},
        {"UnderlineBtn", QKeySequence::Underline, [](auto& f) { return f.fontUnderline(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        FEditor->setPlainText(QStringLiteral("one two three"));
        // Selects "two": characters 4 to 6, with the spaces at 3 and 7 outside.
        Select(4, 7);
        EXPECT_FALSE(Button(c.button)->isChecked());
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        EXPECT_TRUE(c.has(FormatAt(4)) && c.has(FormatAt(6)));
        // Position 0 is the "o" of "one" and 8 is the "t" of "three", both outside the selection.
        EXPECT_FALSE(c.has(FormatAt(0)) || c.has(FormatAt(8)));
        // The button follows the cursor into and out of the styled word.
        Select(1, 1);
        EXPECT_FALSE(Button(c.button)->isChecked());
        // At position 5 the character before the cursor is the "w" of "two", which is styled; at 1
        // it is the unstyled "o".
        Select(5, 5);
        EXPECT_TRUE(Button(c.button)->isChecked());
        // The key undoes it again.
        Select(4, 7);
        // The whole selection is already styled, so the shortcut turns the style off again.
        QTest::keySequence(FEditor, c.key);
        EXPECT_FALSE(c.has(FormatAt(5)));
        EXPECT_FALSE(Button(c.button)->isChecked());
    }
}

TEST_F(RichEdit98EditorTest, AlignmentsAndBulletsApplyToTheParagraph)
{
    // Block 0 covers positions 0 to 5 and block 1 covers 6 to 12, so position 8 lies in "second".
    FEditor->setPlainText(QStringLiteral("first\nsecond\nthird"));
    EXPECT_TRUE(Button("LeftBtn")->isChecked());
    const struct
    {
        const char* button;
        Qt::Alignment align;
    } cases[] = {{"CenterBtn", Qt::AlignHCenter},
                 {"RightBtn", Qt::AlignRight},
                 {"JustifyBtn", Qt::AlignJustify},
                 {"LeftBtn", Qt::AlignLeft}};
    for (const auto& c : cases) {
        Select(8, 8);
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        EXPECT_EQ(FEditor->document()->findBlockByNumber(1).blockFormat().alignment(), c.align);
        if (c.align != Qt::AlignLeft) {
            // Left is block 0's alignment from the start, so only the other alignments must leave
            // it unchanged.
            EXPECT_NE(FEditor->document()->findBlockByNumber(0).blockFormat().alignment(), c.align);
        }
        // Moving away and back makes the button show the block's stored format, not just the state
        // left by the click.
        Select(0, 0);
        Select(8, 8);
        EXPECT_TRUE(Button(c.button)->isChecked()) << c.button;
    }

    // Bullets on the second and third paragraphs, then off again on the second.
    Select(8, 15);
    QTest::mouseClick(Button("BulletBtn"), Qt::LeftButton);
    const QTextDocument* document = FEditor->document();
    EXPECT_FALSE(document->findBlockByNumber(0).textList());
    EXPECT_TRUE(document->findBlockByNumber(1).textList());
    // Both paragraphs belong to one list, not two separate lists.
    EXPECT_EQ(document->findBlockByNumber(1).textList(), document->findBlockByNumber(2).textList());
    Select(1, 1);
    EXPECT_FALSE(Button("BulletBtn")->isChecked());
    Select(9, 9);
    EXPECT_TRUE(Button("BulletBtn")->isChecked());
    QTest::mouseClick(Button("BulletBtn"), Qt::LeftButton);
    EXPECT_FALSE(document->findBlockByNumber(1).textList());
    EXPECT_TRUE(document->findBlockByNumber(2).textList());
    // Bullets are block formatting only and add no characters to the text.
    EXPECT_EQ(FEditor->toPlainText(), QStringLiteral("first\nsecond\nthird"));
}

TEST_F(RichEdit98EditorTest, FontAndSizeListsFollowTheCursorAndApply)
{
    QComboBox* fonts = Combo("FontList");
    QComboBox* sizes = Combo("SizeList");
    ASSERT_GE(fonts->count(), 2) << "the system offers fewer than two font families";
    // Every family of the system once, sorted.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    QStringList listed;
    for (int i = 0; i < fonts->count(); ++i)
        listed << fonts->itemText(i);
    EXPECT_EQ(listed, families);
    EXPECT_EQ(sizes->count(), 16);

    FEditor->setPlainText(QStringLiteral("alpha beta"));
    // The check above ensures a second family exists to pick.
    const QString other = fonts->itemText(1);
    Select(6, 10);
    fonts->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which is the signal for a user's pick, so the test
    // emits it itself.
    emit fonts->activated(1);
    EXPECT_EQ(FormatAt(7).fontFamilies().toStringList().value(0), other);
    EXPECT_EQ(QApplication::focusWidget(), FEditor) << "the focus returns to the text";

    // A size picked from the dropped-down list applies at once.
    Select(0, 5);
    sizes->showPopup();
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("24")));
    emit sizes->activated(sizes->currentIndex());
    sizes->hidePopup();
    // Position 2 is the "p" of "alpha".
    EXPECT_EQ(FormatAt(2).fontPointSize(), 24);
    // A typed size applies on Enter; what is not a size changes nothing.
    const struct
    {
        const char* typed;
        double size;
    } typed[] = {{"13", 13}, {"big", 13}, {"0", 13}};
    for (const auto& t : typed) {
        Select(0, 5);
        sizes->lineEdit()->setFocus();
        sizes->lineEdit()->selectAll();
        QTest::keyClicks(sizes->lineEdit(), QLatin1String(t.typed));
        QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(FormatAt(2).fontPointSize(), t.size) << t.typed;
        EXPECT_EQ(sizes->currentText(), QStringLiteral("13")) << t.typed;
    }

    // The lists show the format where the cursor is.
    Select(8, 8);
    EXPECT_EQ(fonts->currentText(), other);
    // "beta" never had a size set, so the box shows the document's default point size.
    EXPECT_EQ(sizes->currentText(),
              QString::number(FEditor->document()->defaultFont().pointSizeF()));
    Select(2, 2);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("13"));
}

TEST_F(RichEdit98EditorTest, TabReachesEveryControlInOrder)
{
    const QStringList order = {"FontList",     "SizeList",  "BoldBtn",   "ItalicBtn",
                               "UnderlineBtn", "LeftBtn",   "CenterBtn", "RightBtn",
                               "JustifyBtn",   "BulletBtn", "Editor"};
    Combo("FontList")->setFocus();
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        // The size box's line edit stands for the box.
        if (qobject_cast<QLineEdit*>(focus) && focus->parentWidget() == Combo("SizeList"))
            focus = focus->parentWidget();
        visited << focus->objectName();
        // Tab goes to the widget that has focus, so the loop moves through the chain one control
        // at a time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited.join(' ').toStdString(), order.join(' ').toStdString());
    // Shift+Tab leaves the editor backwards.
    FEditor->setFocus();
    // Shift+Tab moves focus out of the editor back to the last tool, rather than being typed into
    // the text.
    QTest::keyClick(FEditor, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BulletBtn"));
    // Space on a focused button acts on it.
    FEditor->setPlainText(QStringLiteral("word"));
    Select(0, 4);
    Button("BoldBtn")->setFocus();
    QTest::keyClick(Button("BoldBtn"), Qt::Key_Space);
    EXPECT_EQ(FormatAt(1).fontWeight(), QFont::Bold);
}

// Every tool shows its picture and its hint, and none is pushed off the toolbar at a usual size.
TEST_F(RichEdit98EditorTest, ToolbarShowsEveryToolWithItsPictureAndHint)
{
    FEditor->setHtml(
        QStringLiteral("<p>Found near <b>Kuranda</b>, <i>hair from a fence</i>.</p>"
                       "<ul><li>Check the <u>medulla</u></li><li>Compare cuticle scales</li></ul>"
                       "<p align=center style='font-size:16pt; color:navy'>Centred</p>"));
    // Position 12 falls just after the first letter of the bold word, so the bold button should be
    // checked.
    Select(12, 12);
    const struct
    {
        const char* name;
        const char* hint;
    } tools[] = {{"BoldBtn", "Bold"},       {"ItalicBtn", "Italic"}, {"UnderlineBtn", "Underline"},
                 {"LeftBtn", "Left"},       {"CenterBtn", "Center"}, {"RightBtn", "Right"},
                 {"JustifyBtn", "Justify"}, {"BulletBtn", "Bullet"}};
    QList<QImage> pictures;
    for (const auto& t : tools) {
        QToolButton* button = Button(t.name);
        ASSERT_TRUE(button) << t.name;
        EXPECT_EQ(button->toolTip(), QString(t.hint));
        EXPECT_TRUE(button->isVisible()) << t.name;
        // The button's bottom-right corner, mapped into the form, must lie inside the form at 640
        // by 300; otherwise the toolbar has cut the button off.
        EXPECT_TRUE(FForm.rect().contains(button->mapTo(&FForm, button->rect().bottomRight())))
            << t.name;
        // Pixmaps that compare equal mean two tools share one icon.
        const QImage picture = button->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(picture.isNull()) << t.name;
        EXPECT_FALSE(pictures.contains(picture)) << t.name << " looks like another tool";
        pictures << picture;
    }
    EXPECT_TRUE(Button("BoldBtn")->isChecked()) << "the cursor is in the bold word";
    // A screenshot is saved only when the variable names a folder; if it is unset or empty,
    // nothing is written.
    const QString shots = qEnvironmentVariable("VELLORA_SHOTS_DIR");
    if (!shots.isEmpty())
        FForm.grab().save(shots + QStringLiteral("/richedit98editor.png"));
}
