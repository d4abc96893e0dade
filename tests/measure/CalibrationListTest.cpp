#include "../core/ReadOnlyDir.h"
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "measure/TCalibrationList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class CalibrationListTest : public ::testing::Test
{
protected:
    QString FileName() const { return TCalibrationList::DefaultFileName(FDir.path()); }
    static QStringList Names(const TCalibrationList& list)
    {
        QStringList names;
        for (const TCalibration& calibration : list.Items())
            names << calibration.Name;
        return names;
    }

    QTemporaryDir FDir;
};
} // namespace

// Every change is on disk at once: a new list on the same file (the program started again)
// sees the calibrations, their scales and the current one.
TEST_F(CalibrationListTest, ChangesSurviveARestart)
{
    {
        TCalibrationList list(FileName());
        EXPECT_TRUE(list.Items().isEmpty());
        EXPECT_FALSE(list.Current().IsValid());
        list.Add({"40x objective, camera A", 0.25});
        list.Add({"10x", 1.0 / 3});
        list.Add({"100x oil", 0.1});
        list.Rename("10X", "10x objective");
        list.Delete("100x oil");
        list.SetCurrent("40X OBJECTIVE, CAMERA A");
    }
    const TCalibrationList again(FileName());
    EXPECT_EQ(Names(again), (QStringList{"40x objective, camera A", "10x objective"}));
    EXPECT_EQ(again.Items()[1].UmPerPixel, 1.0 / 3);
    EXPECT_EQ(again.Current(), (TCalibration{"40x objective, camera A", 0.25}));
}

TEST_F(CalibrationListTest, AddingReplacesByNameAndMakesCurrent)
{
    TCalibrationList list(FileName());
    list.Add({"A", 0.5});
    list.Add({"B", 0.2});
    EXPECT_EQ(list.CurrentName(), "B");
    list.Add({" a ", 0.4});
    EXPECT_EQ(Names(list), (QStringList{"a", "B"}));
    EXPECT_EQ(list.Current(), (TCalibration{"a", 0.4}));
    // Renaming the current one keeps it current; deleting it leaves none.
    list.Rename("a", "C");
    EXPECT_EQ(list.CurrentName(), "C");
    list.Delete("c");
    EXPECT_FALSE(list.Current().IsValid());
    EXPECT_FALSE(TCalibrationList(FileName()).Current().IsValid());
}

// A refused change names the reason and changes nothing, in memory or on disk.
TEST_F(CalibrationListTest, RefusedChangesLeaveTheListAsItWas)
{
    TCalibrationList list(FileName());
    list.Add({"A", 0.5});
    list.Add({"B", 0.2});
    const QByteArray before = readFile(FileName());
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {"add without a name",
         [&] {
             list.Add({" ", 0.5});
         },
         "no name"},
        {"add without a scale",
         [&] {
             list.Add({"C", 0});
         },
         "no scale"},
        {"rename onto another", [&] { list.Rename("A", "b"); }, "already"},
        {"rename to nothing", [&] { list.Rename("A", ""); }, "empty"},
        {"rename an unknown one", [&] { list.Rename("Z", "Y"); }, "no calibration \"Z\""},
        {"delete an unknown one", [&] { list.Delete("Z"); }, "no calibration"},
        {"choose an unknown one", [&] { list.SetCurrent("Z"); }, "no calibration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.change();
            ADD_FAILURE() << "no error";
        } catch (const EVelloraError& e) {
            EXPECT_TRUE(e.message().startsWith("TCalibrationList.")) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
        }
        EXPECT_EQ(Names(list), (QStringList{"A", "B"}));
        EXPECT_EQ(list.CurrentName(), "B");
        EXPECT_EQ(readFile(FileName()), before);
    }
}

// A save that fails (the disk full, the folder read-only) keeps the old list in the file and in
// memory, and says so.
TEST_F(CalibrationListTest, AFailedSaveLosesNothing)
{
    TCalibrationList list(FileName());
    list.Add({"A", 0.5});
    const QByteArray before = readFile(FileName());
    {
        FileSizeLimit limit(16);
        EXPECT_THROW(list.Add({"B", 0.2}), EVelloraError);
    }
    {
        ReadOnlyDir readOnly(FDir.path());
        if (readOnly.isReadOnly()) {
            EXPECT_THROW(list.Rename("A", "C"), EVelloraError);
        }
    }
    EXPECT_EQ(Names(list), QStringList{"A"});
    EXPECT_EQ(readFile(FileName()), before);
    EXPECT_EQ(Names(TCalibrationList(FileName())), QStringList{"A"});
}

// A file that is not a list is reported with its name and left for the user to look at.
TEST_F(CalibrationListTest, AnUnreadableFileIsReportedAndKept)
{
    for (const QByteArray& bytes :
         {QByteArray("{\"calibrations\": [{\"name\""), QByteArray("[1, 2]"),
          QByteArray("{\"calibrations\": [{\"name\": \"A\", \"umPerPixel\": -1}]}"),
          QByteArray("{\"calibrations\": [{\"name\": \"A\", \"umPerPixel\": 1},"
                     "{\"name\": \"a\", \"umPerPixel\": 2}]}")}) {
        writeFile(FileName(), bytes);
        try {
            TCalibrationList list(FileName());
            ADD_FAILURE() << "no error for " << bytes.constData();
        } catch (const EVelloraError& e) {
            EXPECT_TRUE(e.message().contains(FileName())) << e.what();
        }
        EXPECT_EQ(readFile(FileName()), bytes);
    }
}

// A program killed at any moment of a change leaves a list that reads whole: the one before the
// change or the one after it.
TEST_F(CalibrationListTest, AKillDuringAChangeLeavesAWholeList)
{
    {
        TCalibrationList list(FileName());
        for (int i = 0; i < 200; ++i)
            list.Add({QStringLiteral("Set-up %1 with a long name to make the file larger").arg(i),
                      0.1 + i / 1000.0});
    }
    for (int round = 0; round < 12; ++round) {
        const auto chooseOver = [this] {
            TCalibrationList list(FileName());
            for (int i = 0;; ++i)
                list.SetCurrent(list.Items()[i % list.Items().size()].Name);
        };
        ASSERT_NE(RunInChild(chooseOver, 2000 + round * 1500), -1);
        const TCalibrationList after(FileName());
        EXPECT_EQ(after.Items().size(), 200) << "round " << round;
        EXPECT_TRUE(after.Current().IsValid()) << "round " << round;
    }
}

// A file of another shape is not read as an empty list that the next change would write over:
// it is refused naming the file, and stays byte for byte as it was.
TEST_F(CalibrationListTest, AFileOfAnotherShapeIsRefusedAndKept)
{
    const struct
    {
        const char* bytes;
        const char* reason;
    } cases[] = {
        {R"({"list": [{"name": "A", "umPerPixel": 0.5}]})", "it has \"list\""},
        {R"({"calibrations": {"A": 0.5}})", "\"calibrations\" is not a list"},
        {R"({"current": "A"})", "\"calibrations\" is not a list"},
        {R"({"version": 2, "calibrations": []})", "it has \"version\""},
        {R"({"current": 1, "calibrations": []})", "\"current\" is not a name"},
        {R"({"calibrations": [["A", 0.5]]})", "calibration 1 is not a name and a scale"},
        {R"({"calibrations": [{"name": "A", "umPerPixel": "0.5"}]})", "calibration 1 is not"},
        {R"({"calibrations": [{"name": "A", "umPerPixel": 0.5, "objective": "40x"}]})",
         "calibration 1 is not"},
        {R"({"calibrations": [{"name": "A", "umPerPixel": 1e300}]})", "without a scale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeFile(FileName(), c.bytes);
        try {
            TCalibrationList list(FileName());
            ADD_FAILURE() << "read";
        } catch (const EVelloraError& e) {
            EXPECT_TRUE(e.message().contains(FileName())) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.what();
        }
        EXPECT_EQ(readFile(FileName()), QByteArray(c.bytes));
    }
}

// Many calibrations load whole, each name still found without regard to case, and the same name
// twice is still refused however far apart.
TEST_F(CalibrationListTest, ManyCalibrationsLoadAndANameTwiceIsRefused)
{
    constexpr int cCount = 20000;
    QJsonArray items;
    for (int i = 0; i < cCount; ++i)
        items << QJsonObject{{"name", QStringLiteral("Set-up %1").arg(i)}, {"umPerPixel", 0.25}};
    writeFile(
        FileName(),
        QJsonDocument(QJsonObject{{"current", "SET-UP 19999"}, {"calibrations", items}}).toJson());
    const TCalibrationList list(FileName());
    EXPECT_EQ(list.Items().size(), cCount);
    EXPECT_EQ(list.CurrentName(), "Set-up 19999");
    items << QJsonObject{{"name", "set-UP 3"}, {"umPerPixel", 0.5}};
    writeFile(FileName(), QJsonDocument(QJsonObject{{"calibrations", items}}).toJson());
    try {
        TCalibrationList twice(FileName());
        ADD_FAILURE() << "read";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().contains("\"set-UP 3\" twice")) << e.what();
    }
}
