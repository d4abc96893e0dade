// Every road that changes a group file (a new species, the groups an import or the editor adds
// species to, a delete) changes only the lines of its own ids: what the user wrote by hand stays
// byte for byte.
#include "RefDataFixture.h"
#include "TestFiles.h"
#include "data/TGroupFiles.h"
#include "refdata/TSpeciesRemover.h"
#include "refdata/TSpeciesWriter.h"

namespace {

// A group as the user may have written it; "@" stands for the species the test adds or deletes,
// and `without` is the file once that species' lines are gone.
struct HandWritten
{
    const char* name;
    QByteArray text;
    QByteArray without;
};

const HandWritten cGroups[] = {
    {"plain ids", "1\r\n@\r\n2\r\n", "1\r\n2\r\n"},
    {"a note after an id and a number that is none", "1\r\n@ my field note\r\n1.5e3\r\n",
     "1\r\n1.5e3\r\n"},
    {"blank lines", "\r\n@\r\n\r\n  \r\n3\r\n", "\r\n\r\n  \r\n3\r\n"},
    {"LF line ends and no final line end", "3\n@", "3\n"},
    {"bytes that are not UTF-8", "\xff\xfe mine\r\n@ caf\xe9\r\n", "\xff\xfe mine\r\n"},
    {"the id twice", "@\r\n2\r\n@ again\r\n", "2\r\n"},
};

QByteArray With(QByteArray text, int id)
{
    return text.replace('@', QByteArray::number(id));
}

class GroupWriters : public RefDataFixture, public ::testing::WithParamInterface<HandWritten>
{
protected:
    QString Put(const QString& group, const QByteArray& bytes) const
    {
        const QString path = GroupFile(group);
        writeFile(path, bytes);
        return path;
    }
};

} // namespace

TEST_P(GroupWriters, DeleteTakesOutOnlyTheLinesOfTheSpecies)
{
    const HandWritten& c = GetParam();
    const int id = SampleId(QStringLiteral("Dasyurus hallucatus"));
    const QString mine = Put(QStringLiteral("Mine"), With(c.text, id));
    const QString other = Put(QStringLiteral("Other"), With(c.without, id));
    FServices->CloseDataSets();
    TSpeciesRemover(FServices->FDefnServer, FServices->FIniFiler).Delete(id);
    EXPECT_EQ(readFile(mine), With(c.without, id));
    EXPECT_EQ(readFile(other), With(c.without, id));
}

// The group an import or the editor adds a new species to, and the "Default" group, which a new
// species joins as it is saved.
TEST_P(GroupWriters, AddingASpeciesAddsOneLineAndKeepsTheRest)
{
    const HandWritten& c = GetParam();
    const int present = SampleId(QStringLiteral("Dasyurus hallucatus"));
    const QByteArray before = With(c.text, present);
    const QString mine = Put(QStringLiteral("Mine"), before);
    // "Default" lists every species already; the hand-written lines follow its own.
    const QString all = GroupFile(cDefault);
    const QByteArray defaultText = readFile(all) + before;
    writeFile(all, defaultText);

    FServices->CloseDataSets();
    TSpeciesRecord record = NewRecord();
    const int id = TSpeciesWriter(FServices->FDefnServer, FServices->FIniFiler).Save(record);
    TGroupFiles::Add(FServices->FIniFiler, QStringLiteral("Mine"), {present, id}, "test");

    const QByteArray ended = before.endsWith('\n') ? before : before + "\r\n";
    EXPECT_EQ(readFile(mine), ended + QByteArray::number(id) + "\r\n");
    const QByteArray defaultEnded = defaultText.endsWith('\n') ? defaultText : defaultText + "\r\n";
    EXPECT_EQ(readFile(all), defaultEnded + QByteArray::number(id) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(, GroupWriters, ::testing::ValuesIn(cGroups), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});
