#include "CompareFixture.h"

#include "looksrc/TLookForm.h"
#include "searchsrc/TSearchForm.h"
#include "twainsrc/TCaptureForm.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TSearchTwainTabForm.h"
#include "twainsrc/TTwainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QTest>

#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {
// The recorded-image commands: toolbar button and caption, key and the item's mnemonic.
const struct
{
    const char* button;
    const char* caption;
    QKeyCombination keys;
    Qt::Key mnemonic;
} cCommands[] = {
    {"CapBn", "Record", Qt::CTRL | Qt::SHIFT | Qt::Key_R, Qt::Key_R},
    {"EdTwainBn", "Edit", Qt::CTRL | Qt::SHIFT | Qt::Key_E, Qt::Key_E},
    {"IdTwainBn", "Identify", Qt::CTRL | Qt::SHIFT | Qt::Key_I, Qt::Key_I},
    {"PrevBn", "Prev", Qt::CTRL | Qt::SHIFT | Qt::Key_P, Qt::Key_P},
    {"NextBn", "Next", Qt::CTRL | Qt::SHIFT | Qt::Key_N, Qt::Key_N},
    {"DelTwainBn", "Delete", Qt::CTRL | Qt::SHIFT | Qt::Key_D, Qt::Key_D},
};

class RecordedImageKeys : public CompareFixture
{
protected:
    void Activate()
    {
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }

    QMenu* Menu() const { return FForm->menu("TwainMu"); }

    static QKeyCombination KeysOf(const char* button)
    {
        for (const auto& command : cCommands)
            if (qstrcmp(command.button, button) == 0)
                return command.keys;
        ADD_FAILURE() << button;
        return {};
    }

    // Presses the command's key where the focus is, as the user does.
    void Press(const char* button)
    {
        ASSERT_NO_FATAL_FAILURE(Activate()); // a closed dialog leaves no window active
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : FForm.get();
        QTest::keyClick(target, KeysOf(button).key(), KeysOf(button).keyboardModifiers());
        Settle();
    }

    void OpenMenu()
    {
        ASSERT_NO_FATAL_FAILURE(Activate());
        QTest::keyClick(FForm.get(), Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(RunLoop(1000, [this] { return Menu()->isVisible(); }));
    }

    // Opens the menu with its mnemonic and picks the item by its own.
    void Pick(Qt::Key item)
    {
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        QTest::keyClick(Menu(), item);
        Settle();
    }

    // The window with the open menu drawn over it, for a look at both.
    void Shoot(const QString& name) const
    {
        const QString shots = qEnvironmentVariable("VELLORA_SHOTS_DIR");
        if (shots.isEmpty())
            return;
        QPixmap shot = FForm->grab();
        QPainter painter(&shot);
        painter.drawPixmap(FForm->mapFromGlobal(Menu()->pos()), Menu()->grab());
        painter.end();
        shot.save(shots + "/" + name + ".png");
    }

    // Whether the user can run the command from the menu: the menu and its item enabled.
    bool Offered(const char* button) const
    {
        return Menu()->menuAction()->isEnabled() && FForm->action(button)->isEnabled() &&
               Menu()->actions().contains(FForm->action(button));
    }

    // Whether the user can click the command's toolbar button.
    bool Clickable(const char* button) const
    {
        return FForm->TwainTBar->isVisible() && Button(button)->isEnabled();
    }

    void ExpectMenuFollowsToolbar(const char* when) const
    {
        for (const auto& command : cCommands)
            EXPECT_EQ(Offered(command.button), Clickable(command.button))
                << when << ": " << command.button;
    }

    // Every key sequence of the window's actions and shortcuts, with who holds it.
    QList<std::pair<QKeySequence, QString>> WindowKeys() const
    {
        QList<std::pair<QKeySequence, QString>> keys;
        for (const QAction* action : FForm->findChildren<QAction*>())
            for (const QKeySequence& key : action->shortcuts())
                keys.append({key, action->objectName() + " " + action->text()});
        // A control's own shortcut counts while the control is in view.
        for (const QShortcut* shortcut : FForm->findChildren<QShortcut*>())
            if (qobject_cast<QWidget*>(shortcut->parent())->isVisible())
                keys.append({shortcut->key(), shortcut->parent()->objectName()});
        return keys;
    }

    // The Alt+letter mnemonics in reach: the menu bar's menus and the shown controls' captions.
    QList<std::pair<QKeySequence, QString>> WindowMnemonics() const
    {
        QList<std::pair<QKeySequence, QString>> keys;
        const auto add = [&keys](const QString& text) {
            if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty())
                keys.append({key, text});
        };
        for (const QAction* menu : FForm->menuBar()->actions())
            if (menu->isVisible())
                add(menu->text());
        for (const QAbstractButton* button : FForm->findChildren<QAbstractButton*>())
            if (button->isVisible())
                add(button->text());
        for (const QLabel* label : FForm->findChildren<QLabel*>())
            if (label->isVisible() && label->buddy())
                add(label->text());
        return keys;
    }

    static void ExpectDistinct(const QList<std::pair<QKeySequence, QString>>& keys)
    {
        for (int i = 0; i < keys.size(); ++i)
            for (int j = i + 1; j < keys.size(); ++j)
                EXPECT_NE(keys[i].first, keys[j].first)
                    << keys[i].first.toString().toStdString() << ": "
                    << keys[i].second.toStdString() << " and " << keys[j].second.toStdString();
    }
};
} // namespace

// Keys alone in Search mode: nothing happens while the compare side is closed, Record opens
// the record dialog once it is open, Next and Prev step through the images and stop at the
// ends as their buttons do.
TEST_F(RecordedImageKeys, SearchKeysRecordAndStepOnlyWhileTheCompareSideIsOpen)
{
    Open(mdSearch);
    ShowPage(TSearchForm::cXctTab);
    ASSERT_NO_FATAL_FAILURE(Activate());
    ASSERT_FALSE(FForm->TwainTBar->isVisible());
    ExpectMenuFollowsToolbar("closed");
    Press("CapBn"); // the modal guard fails the test should the record dialog open

    Click("SearchTwainBn");
    ASSERT_TRUE(FForm->TwainTBar->isVisible());
    ExpectMenuFollowsToolbar("empty");
    TTwainForm* panel = SearchPage(TSearchForm::cXctTab)->Twain();
    Record({PictureFile("one.jpg", 60, 40), PictureFile("two.jpg", 50, 30)}, 0,
           [this] { Press("CapBn"); });
    ASSERT_TRUE(panel->HasImage());
    EXPECT_EQ(Shown(panel), "Sample number 1, Image number 1");
    ExpectMenuFollowsToolbar("first image");

    const struct
    {
        const char* button;
        const char* shown;
    } steps[] = {
        {"NextBn", "Sample number 1, Image number 2"},
        {"NextBn", "Sample number 1, Image number 2"}, // the last image: Next is disabled
        {"PrevBn", "Sample number 1, Image number 1"},
        {"PrevBn", "Sample number 1, Image number 1"},
        {"NextBn", "Sample number 1, Image number 2"},
    };
    for (const auto& step : steps) {
        Press(step.button);
        EXPECT_EQ(Shown(panel), step.shown) << step.button;
        ExpectMenuFollowsToolbar(step.shown);
    }
    EXPECT_FALSE(FForm->action("NextBn")->isEnabled());
    EXPECT_FALSE(FForm->action("IdTwainBn")->isEnabled()); // Search mode identifies nothing

    // Closed again, the keys leave the images alone though Prev would be enabled.
    Click("SearchTwainBn");
    ASSERT_FALSE(FForm->TwainTBar->isVisible());
    ExpectMenuFollowsToolbar("closed again");
    Press("PrevBn");
    EXPECT_EQ(Shown(panel), "Sample number 1, Image number 2");
}

// The menu by its mnemonics in Look mode: Record through it, then Identify names the species
// shown, and the toolbar keeps its captions.
TEST_F(RecordedImageKeys, LookMenuRecordsAndIdentifiesByMnemonics)
{
    Open(mdLook);
    const int32_t species = NthOf(ltSpecies);
    Select(species);
    ShowLookPage(TLookForm::cXctTab);
    Click("LookTwainBn");
    ASSERT_TRUE(FForm->TwainTBar->isVisible());
    ASSERT_NO_FATAL_FAILURE(Activate());
    TTwainForm* panel = LookPage(TLookForm::cXctTab)->Twain();
    Record({PictureFile("look.jpg", 40, 30)}, 0, [this] { Pick(Qt::Key_R); });
    ASSERT_TRUE(panel->HasImage());
    ExpectMenuFollowsToolbar("recorded");
    ASSERT_TRUE(FForm->action("IdTwainBn")->isEnabled());
    EXPECT_TRUE(Identification(panel).isEmpty());

    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Shoot("recorded-images-menu");
    QTest::keyClick(Menu(), Qt::Key_I);
    Settle();
    EXPECT_FALSE(Identification(panel).isEmpty());
    EXPECT_TRUE(
        Identification(panel).contains(SpeciesNames(TPackedInt::fromInt(species).low).value(0)))
        << Identification(panel).toStdString();
    for (const auto& command : cCommands) {
        EXPECT_EQ(Button(command.button)->text(), command.caption);
        EXPECT_EQ(QKeySequence::mnemonic(FForm->action(command.button)->text()),
                  QKeySequence(Qt::ALT | command.mnemonic))
            << command.button;
    }
}

// No two commands of the window answer the same key, nor two captions the same Alt+letter, in
// either mode with the compare side open.
TEST_F(RecordedImageKeys, NoTwoCommandsShareAKey)
{
    const struct
    {
        TMode mode;
        const char* compare;
    } cases[] = {{mdSearch, "SearchTwainBn"}, {mdLook, "LookTwainBn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compare);
        Open(c.mode);
        if (c.mode == mdLook) {
            Select(NthOf(ltSpecies));
            ShowLookPage(TLookForm::cXctTab);
        }
        Click(c.compare);
        ASSERT_TRUE(FForm->TwainTBar->isVisible());
        const auto keys = WindowKeys();
        for (const auto& command : cCommands)
            EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&command](const auto& key) {
                return key.first == QKeySequence(command.keys);
            })) << command.button;
        ExpectDistinct(keys);
        ExpectDistinct(WindowMnemonics());
        QList<std::pair<QKeySequence, QString>> items;
        for (const QAction* item : Menu()->actions())
            items.append({QKeySequence::mnemonic(item->text()), item->text()});
        ExpectDistinct(items);
        FForm.reset();
    }
}
