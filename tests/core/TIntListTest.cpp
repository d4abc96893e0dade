/*
 * Exercises TIntList, an int list that is either sorted and free of duplicates or kept in
 * insertion order, together with its one-number-per-line file format and the
 * three-numbers-per-line TInt3List reader. The helpers build lists by adding numbers one at a time
 * and copy entries back out through GetInt, so every check goes through the public accessors. The
 * ListFile fixture writes raw bytes into a temporary directory, so line ends, byte order marks and
 * stray text reach the reader exactly as given.
 */
#include "core/TIntList.h"
#include "ReadOnlyDir.h"
#include "core/EVelloraError.h"
#include "core/TInt3List.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Reads every entry through GetInt in index order, so a sorted list comes back ascending and an
// unsorted one in insertion order.
std::vector<int32_t> entries(const TIntList& list)
{
    std::vector<int32_t> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list.GetInt(i));
    return result;
}

// Sorting is switched on before any number is added, so a sorted list places each number as it
// arrives.
TIntList listOf(std::initializer_list<int32_t> numbers, bool sorted)
{
    TIntList list;
    list.SetSorted(sorted);
    for (int32_t n : numbers)
        list.AddInt(n);
    return list;
}

class ListFile : public ::testing::Test
{
protected:
    // Writes the bytes unchanged and returns the path; the QFile closes when the call returns,
    // before the test reads the file.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QByteArray read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // Removed with its contents when the fixture is destroyed, so each test starts from an empty
    // directory.
    QTemporaryDir FDir;
};

} // namespace

TEST(IntList, SortedListIsAscendingAndUniqueUnsortedKeepsInsertionOrder)
{
    TIntList sorted;
    sorted.SetSorted(true);
    TIntList unsorted;
    // AddInt returns the count after the call; the repeated 5 leaves it at 2 in both modes, so a
    // duplicate is refused whether or not the list is sorted.
    const int counts[] = {1, 2, 2, 3, 4};
    int i = 0;
    for (int32_t n : {5, 3, 5, 9, 1}) {
        EXPECT_EQ(sorted.AddInt(n), counts[i]);
        EXPECT_EQ(unsorted.AddInt(n), counts[i]);
        ++i;
    }
    EXPECT_EQ(entries(sorted), (std::vector<int32_t>{1, 3, 5, 9}));
    EXPECT_EQ(entries(unsorted), (std::vector<int32_t>{5, 3, 9, 1}));

    // Switching sorting on orders the entries already held, and later additions, here 4 and -7, go
    // to their places.
    unsorted.SetSorted(true);
    EXPECT_EQ(entries(unsorted), (std::vector<int32_t>{1, 3, 5, 9}));
    unsorted.AddInt(4);
    unsorted.AddInt(-7);
    EXPECT_EQ(entries(unsorted), (std::vector<int32_t>{-7, 1, 3, 4, 5, 9}));
}

TEST(IntList, FindsTheIndexOfANumber)
{
    // Misses before the first entry, between entries and after the last all give -1, in both
    // modes.
    for (bool sorted : {true, false}) {
        const TIntList list = listOf({1, 3, 5, 9}, sorted);
        EXPECT_EQ(list.InList(4), -1) << sorted;
        EXPECT_EQ(list.InList(5), 2) << sorted;
        EXPECT_EQ(list.InList(1), 0) << sorted;
        EXPECT_EQ(list.InList(9), 3) << sorted;
        EXPECT_EQ(list.InList(10), -1) << sorted;
        EXPECT_EQ(list.InList(0), -1) << sorted;
    }
    EXPECT_EQ(listOf({5, 3, 9}, false).InList(9), 2);
}

TEST(IntList, AddNewAppendsOrPlacesWithoutSearching)
{
    TIntList unsorted;
    TIntList sorted;
    sorted.SetSorted(true);
    // AddNew gets distinct numbers only here; the sorted list still ends ascending.
    for (int32_t n : {8, 2, 5}) {
        unsorted.AddNew(n);
        sorted.AddNew(n);
    }
    EXPECT_EQ(entries(unsorted), (std::vector<int32_t>{8, 2, 5}));
    EXPECT_EQ(entries(sorted), (std::vector<int32_t>{2, 5, 8}));
}

TEST(IntList, RemovesOnlyValidIndexes)
{
    TIntList list = listOf({5, 3, 9, 1}, false);
    // An index of 7, -1 or 4 on a list of four is ignored and the count of 4 comes back unchanged;
    // only index 1 removes an entry.
    EXPECT_EQ(list.RemoveIndex(7), 4);
    EXPECT_EQ(list.RemoveIndex(-1), 4);
    EXPECT_EQ(list.RemoveIndex(4), 4);
    EXPECT_EQ(list.RemoveIndex(1), 3);
    EXPECT_EQ(entries(list), (std::vector<int32_t>{5, 9, 1}));
    EXPECT_THROW(list.GetInt(3), EVelloraError);
    EXPECT_THROW(list.GetInt(-1), EVelloraError);
    list.ClearList();
    EXPECT_EQ(list.Count(), 0);
}

TEST(IntList, AssignCopiesEntriesAndSortingAndEqualsComparesEntries)
{
    const TIntList sorted = listOf({4, 2}, true);
    TIntList copy = listOf({7}, false);
    // assign takes over the sorted flag as well as the entries, so the next AddInt(3) lands
    // between 2 and 4.
    copy.assign(sorted);
    EXPECT_TRUE(copy.Sorted());
    EXPECT_TRUE(copy.equals(sorted));
    copy.AddInt(3);
    EXPECT_EQ(entries(copy), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_FALSE(copy.equals(sorted));

    // equals compares the entries in order and ignores the sorted flag: unsorted 2, 4 equals
    // sorted 2, 4, while 4, 2 does not.
    EXPECT_TRUE(listOf({2, 4}, false).equals(sorted));
    EXPECT_FALSE(listOf({4, 2}, false).equals(sorted));
    EXPECT_FALSE(listOf({2}, false).equals(sorted));
}

TEST_F(ListFile, ReadsOneNumberPerLineAsItComes)
{
    const QString path = write("group.ids", "12\r\n12\n7\r\n");
    for (bool sorted : {false, true}) {
        // Reading replaces the 99 already held, and a sorted list keeps both 12s from the file,
        // although AddInt refuses a repeat.
        TIntList list = listOf({99}, sorted);
        ASSERT_TRUE(list.ReadFromFile(path));
        EXPECT_EQ(entries(list),
                  sorted ? (std::vector<int32_t>{7, 12, 12}) : (std::vector<int32_t>{12, 12, 7}));
    }
}

// A blank after a number starts the user's note on it; the file is then not whole. A number run
// straight into other text is no species id.
TEST_F(ListFile, SkipsBlanksBeforeAndNotesAfterTheNumber)
{
    const QString path = write("g.ids", "  42 first\r\n\t-3\n\n+8;x\r\n   \r\n2147483647");
    TIntList list;
    // 42 and -3 stand after blanks, "+8;x" runs into text and is passed over, and the largest
    // int32 is read; the note and the skipped line set whole to false.
    bool whole = true;
    ASSERT_TRUE(list.ReadFromFile(path, &whole));
    EXPECT_EQ(entries(list), (std::vector<int32_t>{42, -3, 2147483647}));
    EXPECT_FALSE(whole);
}

// Every way of ending a line divides the numbers, and a byte order mark is not a line's text.
TEST_F(ListFile, ReadsAnyLineEndAndAByteOrderMarkAsWhole)
{
    const struct
    {
        const char* what;
        QByteArray text;
        bool whole;
    } cases[] = {
        {"CR LF", "1\r\n2\r\n3\r\n", true},
        {"LF", "1\n2\n3", true},
        {"CR alone", "1\r2\r3\r", true},
        {"mixed, blank lines, blanks around", " 1 \r\r\n2\t\n\n3\r", true},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1\r\n2\r\n3\r\n",
         true},
        {"text after a number", "1\r2 two\r3\r", false},
        {"text after the last number", "1\n2\n3 end", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIntList list;
        // Starting from the opposite value shows that the reader sets the flag in every case.
        bool whole = !c.whole;
        const QString path = write("g.ids", c.text);
        ASSERT_TRUE(list.ReadFromFile(path, &whole));
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(entries(list), (std::vector<int32_t>{1, 2, 3}));
    }
}

TEST_F(ListFile, MissingFileKeepsTheList)
{
    TIntList list = listOf({1, 2}, false);
    // A missing file, an empty path and a directory all fail and leave the two entries in place.
    EXPECT_FALSE(list.ReadFromFile(FDir.filePath("none.ids")));
    EXPECT_FALSE(list.ReadFromFile(QString()));
    EXPECT_FALSE(list.ReadFromFile(FDir.path()));
    EXPECT_EQ(entries(list), (std::vector<int32_t>{1, 2}));
}

// A line that lists no species is the user's own text: reading passes over it and goes on.
TEST_F(ListFile, ALineThatListsNoSpeciesIsPassedOver)
{
    // A sign parted from its digits, a value past the int32 range, a decimal and a number followed
    // directly by text are each skipped without ending the read.
    for (const QByteArray& other : {QByteArray("abc"), QByteArray("- 5"), QByteArray("2147483648"),
                                    QByteArray("1.5e3"), QByteArray("12;")}) {
        TIntList list = listOf({99}, true);
        bool whole = true;
        const QString path = write("other.ids", "3\r\n17\r\n" + other + "\r\n120\r\n");
        ASSERT_TRUE(list.ReadFromFile(path, &whole)) << other.constData();
        EXPECT_EQ(entries(list), (std::vector<int32_t>{3, 17, 120})) << other.constData();
        EXPECT_FALSE(whole) << other.constData();
    }
}

TEST_F(ListFile, WritesCrLfLinesAndReadsThemBack)
{
    const QString path = FDir.filePath("group.ids");
    listOf({3, 17, 120}, false).WriteToFile(path);
    EXPECT_EQ(read(path), "3\r\n17\r\n120\r\n");

    // Both int32 extremes survive the round trip through the text form.
    const TIntList written = listOf({-5, 0, 2147483647, -2147483647 - 1}, false);
    written.WriteToFile(path);
    TIntList back;
    ASSERT_TRUE(back.ReadFromFile(path));
    EXPECT_TRUE(back.equals(written));

    // An empty list still writes an empty file, and the directory listing shows no other file left
    // beside it.
    TIntList().WriteToFile(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(read(path), "");
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{"group.ids"});
}

TEST_F(ListFile, FailedWriteRaisesAndLeavesTheOldFile)
{
    // A file in a directory that does not exist cannot be written and raises.
    EXPECT_THROW(listOf({1}, false).WriteToFile(FDir.filePath("missing/group.ids")), EVelloraError);

    const QString sub = FDir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString path = write("locked/group.ids", "3\r\n17\r\n");
    ReadOnlyDir readOnly(sub);
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make a read-only directory here";
    try {
        listOf({4, 5, 6}, false).WriteToFile(path);
        ADD_FAILURE() << "no error writing into a read-only directory";
    } catch (const EVelloraError& e) {
        // The error message starts with the method and names the path.
        EXPECT_TRUE(e.message().startsWith("TIntList.WriteToFile: ")) << e.what();
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
    // The failed write leaves the old bytes in place.
    EXPECT_EQ(read(path), "3\r\n17\r\n");
}

TEST_F(ListFile, ReadsTriplesPerLine)
{
    // Text after the third number is ignored and the blank line is skipped, so three triples come
    // back in order as FSub, FOrd and FFam.
    const QString path = write("int3list.lst", "1 2 3\r\n  -4\t5   6 rest\n\n7 8 9");
    TInt3List list;
    ASSERT_TRUE(list.ReadFromFile(path));
    ASSERT_EQ(list.Count(), 3);
    const int32_t expected[3][3] = {{1, 2, 3}, {-4, 5, 6}, {7, 8, 9}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Get(i).FSub, expected[i][0]);
        EXPECT_EQ(list.Get(i).FOrd, expected[i][1]);
        EXPECT_EQ(list.Get(i).FFam, expected[i][2]);
    }
    EXPECT_THROW(list.Get(3), EVelloraError);

    // Unlike TIntList, a failed read of TInt3List empties the list, both for an empty path and for
    // a missing file after a good read.
    EXPECT_FALSE(list.ReadFromFile(QString()));
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(list.ReadFromFile(path));
    EXPECT_FALSE(list.ReadFromFile(FDir.filePath("none.lst")));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ListFile, ATripleLineMissingANumberRaises)
{
    // The second line holds only two numbers; the read raises there and keeps the triple read
    // before it.
    const QString path = write("int3list.lst", "1 2 3\n4 5\n6 7 8\n");
    TInt3List list;
    EXPECT_THROW(list.ReadFromFile(path), EVelloraError);
    EXPECT_EQ(list.Count(), 1);
}
