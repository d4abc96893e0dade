/*
 * Tests CheckValidName through the message box it shows. A 10 ms timer, started before the check,
 * records each modal QMessageBox's text, icon and button count, then accepts the box so the check
 * can return.
 */
#include "core/Common.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct ShownBox
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
};

// Runs the check; any message box it opens is recorded and closed.
bool checkAndRecord(const QString& name, QList<ShownBox>& shown)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.append({box->text(), box->icon(), box->buttons().size()});
        box->accept();
    });
    // The timer fires only while an event loop runs, such as the one a modal box runs, so a check
    // that shows no box returns with shown still empty.
    closer.start(10);
    return CheckValidName(name);
}

} // namespace

TEST(CheckValidName, RefusesEmptyAndForbiddenNamesWithTheErrorBox)
{
    for (const QString& name : {QString(), QString("a*b"), QString("x/y")}) {
        QList<ShownBox> shown;
        EXPECT_FALSE(checkAndRecord(name, shown)) << name.toStdString();
        ASSERT_EQ(shown.size(), 1) << name.toStdString();
        EXPECT_EQ(shown[0].text, InvalidNameMessage(name));
        EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        EXPECT_EQ(shown[0].buttons, 1);
    }
}

TEST(CheckValidName, RefusesAControlCharacterNamingIt)
{
    const QString name = QStringLiteral("My group\x1b[31m");
    QList<ShownBox> shown;
    EXPECT_FALSE(checkAndRecord(name, shown));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, ControlCharProblem(QStringLiteral("name"), name));
    EXPECT_TRUE(shown[0].text.contains(QLatin1String("\\u001b"))) << shown[0].text.toStdString();
}

TEST(CheckValidName, AcceptsAGoodNameSilently)
{
    QList<ShownBox> shown;
    // Surrounding spaces alone do not make a name invalid.
    EXPECT_TRUE(checkAndRecord(" My group 2 ", shown));
    EXPECT_TRUE(shown.isEmpty());
}
