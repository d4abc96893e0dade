#pragma once

#include "TestFiles.h"
#include "platform/THelpViewer.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

// The program's help document as the help window finds it beside the program.
inline QString ProgramHelpFile()
{
    return THelpViewer::installedCopy(QCoreApplication::applicationDirPath() + "/vellora.hlp");
}

// Writes the program's help document with a heading "Topic <context>" at each context's anchor,
// each followed by more lines than a window holds, so that the topic opened stands at the top.
inline void WriteProgramHelp(const QList<int>& contexts)
{
    QString html = "<html><body>";
    for (int context : contexts)
        html += QString("<a name=\"%1\"></a><h1>Topic %1</h1>").arg(context) +
                QString(200, '.').replace(".", "<p>Filler</p>");
    writeFile(QCoreApplication::applicationDirPath() + "/vellora.hlp",
              (html + "</body></html>").toUtf8());
}

// The heading at the top of the help window; empty when the window is not showing.
inline QString TopicShown(const THelpViewer* viewer)
{
    if (!viewer || !viewer->isVisible())
        return QString();
    return viewer->browser()->cursorForPosition({10, 10}).block().text();
}

// Presses the key on the control, its window active as under the user's hands, and expects the
// help window at the topic of the context, the control's window still up beside it. The help
// window is closed again.
inline void ExpectHelpOnKey(QWidget* control, QKeyCombination key, int context)
{
    SCOPED_TRACE(control->objectName().toStdString() + " " +
                 QKeySequence(key).toString().toStdString());
    QWidget* window = control->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    control->setFocus();
    QTest::keyClick(control, key.key(), key.keyboardModifiers());
    // A button's mnemonic clicks it once its pressed look has shown.
    THelpViewer* viewer = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&viewer] { return (viewer = THelpViewer::Find(ProgramHelpFile())) != nullptr; }, 1000));
    // On a busy machine the window shows, and moves to its topic, a moment after it is made.
    const QString topic = QString("Topic %1").arg(context);
    if (!QTest::qWaitFor([&viewer, &topic] { return TopicShown(viewer) == topic; }, 2000)) {
        EXPECT_EQ(TopicShown(viewer), topic);
    }
    EXPECT_TRUE(window->isVisible());
    delete viewer;
}
