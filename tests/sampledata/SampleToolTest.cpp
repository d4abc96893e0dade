// The sample-data tool as the build runs it: it names each table as it begins it, and a stop
// (Ctrl+C, or the build's own) ends it with an error, its staging folder gone and the Data
// folder and the package as they were.
#include "TestFiles.h"
#include "TestFolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {
const QString cSourceDir = QStringLiteral(VELLORA_SOURCE_DIR);

TEST(SampleTool, NamesEachTableAndAStopLeavesTheDataAsItWas)
{
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString data = temp.filePath("Data");
        const QString package = temp.filePath("User/Import/sample.vpk");
        writeFile(data + "/Hierarchy/species.dat", "before");
        writeFile(package, "old package");

        QProcess tool;
        tool.start(VELLORA_SAMPLEDATA_TOOL, {cSourceDir + "/data", data, package});
        ASSERT_TRUE(tool.waitForStarted());
        QByteArray out;
        while (!out.contains("HairDefn/") && tool.state() == QProcess::Running) {
            tool.waitForReadyRead(100);
            out += tool.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("HairDefn/")) << out.toStdString();
        ::kill(pid_t(tool.processId()), stop);
        ASSERT_TRUE(tool.waitForFinished(120000));
        out += tool.readAllStandardOutput();

        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 1);
        EXPECT_TRUE(tool.readAllStandardError().contains("interrupted"));
        EXPECT_TRUE(out.contains("Hierarchy/species\n")) << out.toStdString();
        EXPECT_FALSE(out.contains("installing")) << out.toStdString();
        const QRegularExpressionMatch staging =
            QRegularExpression("staging in (.*)\n").match(QString::fromLocal8Bit(out));
        ASSERT_TRUE(staging.hasMatch()) << out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(staging.captured(1)));
        EXPECT_EQ(readFile(data + "/Hierarchy/species.dat"), QByteArray("before"));
        EXPECT_EQ(readFile(package), QByteArray("old package"));
    }
}
} // namespace
