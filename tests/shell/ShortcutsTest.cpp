#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "TestFolders.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QPair>
#include <algorithm>
#include <bitset>

namespace {
class Shortcuts : public MainWindowFixture
{
};
} // namespace

namespace {
// The captions a command is known by: its menu text and its toolbar caption, without the
// mnemonic mark, the dots or the key shown after a tab.
QStringList NamesOf(const QAction* action)
{
    QStringList names;
    for (QString name : {action->text(), action->iconText()}) {
        name = name.section(u'\t', 0, 0).remove(u'&').remove(QStringLiteral("..."));
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    }
    return names;
}

// The words of an HTML page, each tag a space, "&gt;" a ">". Read by hand rather than with a
// regular expression, whose compiled matcher keeps a per-thread stack the leak checker cannot
// walk at exit.
QString TextOf(const QString& html)
{
    QString text;
    bool inTag = false;
    for (const QChar c : html) {
        if (c == u'<' || c == u'>') {
            inTag = c == u'<';
            text += u' ';
        } else if (!inTag) {
            text += c;
        }
    }
    return text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
}

// Each "Ctrl+", "Ctrl+Shift+" or "Ctrl+Alt+" and one letter or digit standing alone ("Ctrl+Tab"
// names no command of the window), with where it begins.
QList<QPair<qsizetype, QString>> KeysNamed(const QString& text)
{
    QList<QPair<qsizetype, QString>> keys;
    const QString ctrl = QStringLiteral("Ctrl+");
    for (qsizetype at = text.indexOf(ctrl); at >= 0; at = text.indexOf(ctrl, at + 1)) {
        qsizetype end = at + ctrl.size();
        for (const QString& modifier : {QStringLiteral("Shift+"), QStringLiteral("Alt+")})
            if (QStringView(text).mid(end).startsWith(modifier))
                end += modifier.size();
        const bool single = end < text.size() && (text[end].isUpper() || text[end].isDigit()) &&
                            (end + 1 == text.size() || !text[end + 1].isLetterOrNumber());
        if (single)
            keys.append({at, text.mid(at, end + 1 - at)});
    }
    return keys;
}

// "Ctrl+Shift+D" as a key combination, read without the key sequence parser.
int Combined(const QString& named)
{
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    if (named.contains(QStringLiteral("Shift+")))
        modifiers |= Qt::ShiftModifier;
    if (named.contains(QStringLiteral("Alt+")))
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, Qt::Key(named.back().unicode())).toCombined();
}

// A key one modifier away from another: Shift or Alt added, dropped or swapped for the other.
bool OneSlipApart(const QKeyCombination& a, const QKeyCombination& b)
{
    if (a.key() != b.key() || a == b)
        return false;
    const auto bits = [](Qt::KeyboardModifiers m) {
        return std::bitset<2>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::AltModifier ? 2 : 0));
    };
    const bool sameCtrl = (a.keyboardModifiers() & Qt::ControlModifier) ==
                          (b.keyboardModifiers() & Qt::ControlModifier);
    const size_t apart = (bits(a.keyboardModifiers()) ^ bits(b.keyboardModifiers())).count();
    return sameCtrl && (apart == 1 ||
                        bits(a.keyboardModifiers()).count() == bits(b.keyboardModifiers()).count());
}
} // namespace

// Each key the help names beside a command is the key that command has; no two commands share a
// key; and no key is one slip of a modifier from the key of a command that deletes or closes.
TEST_F(Shortcuts, TheKeysInTheHelpAreTheCommandsKeysAndNoneIsOneSlipFromADeletion)
{
    Open(mdLook);
    QMap<int, QAction*> byKey; // by QKeyCombination::toCombined()
    for (QAction* action : FForm->findChildren<QAction*>()) {
        if (action->shortcut().isEmpty())
            continue;
        const int key = action->shortcut()[0].toCombined();
        EXPECT_FALSE(byKey.contains(key)) << action->objectName().toStdString() << " and "
                                          << byKey.value(key)->objectName().toStdString();
        byKey.insert(key, action);
    }

    const QString help =
        TextOf(QString::fromUtf8(readFile(VELLORA_SOURCE_DIR "/data/docs/help/vellora.hlp")));
    int checked = 0;
    for (const auto& [at, named] : KeysNamed(help)) {
        QAction* action = byKey.value(Combined(named));
        ASSERT_NE(action, nullptr)
            << "the help names " << named.toStdString() << ", which no command has";
        const QString before =
            help.mid(std::max<qsizetype>(0, at - 60), std::min<qsizetype>(60, at));
        const QStringList names = NamesOf(action);
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const QString& n) { return before.contains(n); }))
            << named.toStdString() << " belongs to " << names.join('/').toStdString()
            << ", not to what the help names: " << before.simplified().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 15) << "the help names the keys of the menus and the images menu";

    for (const char* deletes : {"ExitMu", "DeleteSpeciesMu", "DelTwainBn"}) {
        const QAction* risky = FForm->action(deletes);
        ASSERT_NE(risky, nullptr) << deletes;
        if (risky->shortcut().isEmpty())
            continue;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            EXPECT_FALSE(
                OneSlipApart(risky->shortcut()[0], QKeyCombination::fromCombined(it.key())))
                << deletes << " is one slip from " << it.value()->objectName().toStdString();
    }
}
