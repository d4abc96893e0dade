// A group file changed by the program keeps every line it does not add or remove byte for byte:
// the user's notes, blank lines, line ends and text that lists no species.
#include "core/TGroupFile.h"
#include "core/TIntList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Edited
{
    const char* name;
    QByteArray before;
    QList<int32_t> ids;    // as read
    QByteArray added;      // after adding 2 and 500
    int32_t removed;       // an id the file lists
    QByteArray withoutOne; // after removing it
};

const Edited cFiles[] = {
    {"plain ids",
     "3\r\n17\r\n120\r\n",
     {3, 17, 120},
     "2\r\n3\r\n17\r\n120\r\n500\r\n",
     17,
     "3\r\n120\r\n"},
    {"notes and a number that is no id",
     "1\r\n146 my field note\r\n1.5e3\r\n",
     {1, 146},
     "1\r\n2\r\n146 my field note\r\n1.5e3\r\n500\r\n",
     146,
     "1\r\n1.5e3\r\n"},
    {"blank lines",
     "\r\n5\r\n\r\n  \t\r\n9\r\n\r\n",
     {5, 9},
     "\r\n2\r\n5\r\n\r\n  \t\r\n9\r\n\r\n500\r\n",
     5,
     "\r\n\r\n  \t\r\n9\r\n\r\n"},
    {"LF and CR alone", "1\n7 seen\r8\n", {1, 7, 8}, "1\n2\r\n7 seen\r8\n500\r\n", 7, "1\n8\n"},
    {"no final line end", "4\r\n8 last", {4, 8}, "2\r\n4\r\n8 last\r\n500\r\n", 8, "4\r\n"},
    {"bytes that are not UTF-8",
     "7 \xff\xfe caf\xe9\r\n\xc0\xc1\r\n600\r\n",
     {7, 600},
     "2\r\n7 \xff\xfe caf\xe9\r\n\xc0\xc1\r\n500\r\n600\r\n",
     7,
     "\xc0\xc1\r\n600\r\n"},
    {"an id twice",
     "5\r\n5 again\r\n6\r\n",
     {5, 5, 6},
     "2\r\n5\r\n5 again\r\n6\r\n500\r\n",
     5,
     "6\r\n"},
    {"byte order mark",
     "\xEF\xBB\xBF"
     "10\r\n",
     {10},
     "\xEF\xBB\xBF"
     "2\r\n10\r\n500\r\n",
     10,
     "\xEF\xBB\xBF"},
    {"only text", "my own list\r\n", {}, "my own list\r\n2\r\n500\r\n", 0, "my own list\r\n"},
};

class GroupFileEdits : public ::testing::TestWithParam<Edited>
{
protected:
    QString Put(const QByteArray& bytes)
    {
        const QString path = FDir.filePath("group.ids");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QByteArray Get() const
    {
        QFile file(FDir.filePath("group.ids"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    static TIntList ListOf(const QList<int32_t>& ids)
    {
        TIntList list;
        list.SetSorted(true);
        for (int32_t id : ids)
            list.AddInt(id);
        return list;
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_P(GroupFileEdits, ReadsTheIdsOfItsLines)
{
    const Edited& c = GetParam();
    TGroupFile file(Put(c.before));
    ASSERT_TRUE(file.Read("test"));
    EXPECT_EQ(file.Ids(), c.ids);
    EXPECT_EQ(file.Bytes(), c.before);
}

TEST_P(GroupFileEdits, AddingAndRemovingTouchOnlyThoseLines)
{
    const Edited& c = GetParam();
    TGroupFile file(Put(c.before));
    ASSERT_TRUE(file.Read("test"));
    file.Add({2, 500, 2});
    file.Write("test");
    EXPECT_EQ(Get(), c.added);

    // Removing an id no line lists leaves the file as it was.
    file = TGroupFile(Put(c.before));
    ASSERT_TRUE(file.Read("test"));
    EXPECT_EQ(file.Remove(c.removed), c.ids.contains(c.removed));
    file.Write("test");
    EXPECT_EQ(Get(), c.withoutOne);
}

// The list writer every group editor uses: the ids given are listed, nothing else changes.
TEST_P(GroupFileEdits, TheListWriterKeepsEveryOtherLine)
{
    const Edited& c = GetParam();
    const QString path = Put(c.before);
    QList<int32_t> more = c.ids;
    more << 2 << 500;
    ListOf(more).WriteToFile(path);
    EXPECT_EQ(Get(), c.added);

    Put(c.before);
    QList<int32_t> fewer = c.ids;
    fewer.removeAll(c.removed);
    ListOf(fewer).WriteToFile(path);
    EXPECT_EQ(Get(), c.withoutOne);

    // Writing back what was read changes nothing, whatever the file holds.
    Put(c.before);
    TIntList read;
    read.SetSorted(true);
    ASSERT_TRUE(read.ReadFromFile(path));
    read.WriteToFile(path);
    EXPECT_EQ(Get(), c.before);
}

INSTANTIATE_TEST_SUITE_P(, GroupFileEdits, ::testing::ValuesIn(cFiles), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(GroupFile, ANewFileListsTheIdsInTheOrderGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ids");
    TGroupFile file(path);
    EXPECT_FALSE(file.Read("test"));
    file.Add({9, 3, 9, 4});
    file.Write("test");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "9\r\n3\r\n4\r\n");
}

// Only lines without a species id count as the user's own; a note after an id does not make a
// line foreign.
TEST(GroupFile, FindsTheFirstLineThatListsNoSpecies)
{
    QTemporaryDir dir;
    const struct
    {
        QByteArray bytes;
        int foreign;
        bool bare;
    } cases[] = {
        {"1\r\n\r\n2\r\n", 0, true},
        {"1\r\n2 note\r\n", 0, false},
        {"1\r\n\r\n1.5e3\r\nabc\r\n", 3, false},
        {"\xEF\xBB\xBF\r\n7\r\n", 0, true},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("g.ids");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        TGroupFile file(path);
        ASSERT_TRUE(file.Read("test"));
        EXPECT_EQ(file.FirstForeignLine(), c.foreign) << c.bytes.constData();
        EXPECT_EQ(file.Bare(), c.bare) << c.bytes.constData();
    }
}
