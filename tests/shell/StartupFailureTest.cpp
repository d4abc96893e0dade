#include "shell/TOndrelMainForm.h"

#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void makeDirs(const QString& root, const QStringList& subs)
{
    for (const QString& sub : subs)
        ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
}

} // namespace

// A data directory that passes the folder check but holds no tables: building the objects fails,
// the user is told why, and the failure reaches the main block so the program ends.
TEST(StartupFailure, InitialiseReportsTheErrorAndPassesItOn)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("Data");
    const QString user = dir.filePath("User");
    makeDirs(data, {"Hierarchy", "HairDefn", "HairData", "Learn"});
    writeFile(data + "/Learn/Vellora.htm", "<html><body>Start</body></html>");
    makeDirs(user, {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"});
    writeFile(user + "/userprofile.ini", ("[PATHS]\nData=" + data + "\n").toUtf8());
    qputenv("VELLORAUSER", user.toUtf8());

    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    poll.start(20);

    TOndrelMainForm form;
    EXPECT_ANY_THROW(form.initialise());
    poll.stop();

    EXPECT_TRUE(shown.startsWith("TOndrelMainForm.initialise\r\nError: ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\r\nClosing application")) << shown.toStdString();
    EXPECT_EQ(form.FIniFiler, nullptr);
    EXPECT_EQ(form.FSearchTree, nullptr);
    EXPECT_FALSE(form.isVisible());
    qunsetenv("VELLORAUSER");
}
