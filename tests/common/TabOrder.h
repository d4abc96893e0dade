#pragma once

#include <QList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Walks the window's focus with Tab from order's first widget to its last, then back with
// Shift+Tab, expecting each step to land on the next widget of the list. The first widget must
// have the focus already; a list that ends where it starts checks the wrap-around too.
inline void ExpectTabOrder(QWidget* window, const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), order[i]) << "Tab step " << i;
    }
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(window->focusWidget(), order[i]) << "Shift+Tab step " << i;
    }
}
