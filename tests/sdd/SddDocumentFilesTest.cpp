#include "ChildProcess.h"
#include "TestFiles.h"
#include "sdd/TSddDocumentFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <iostream>

// Exports of a small document and its pictures, cut off by kills: the document on disk and the
// pictures it names always come from one export, and the next export clears away what a killed
// one left, and nothing of the user's.
namespace {
constexpr int cPictures = 12;

// The export's pictures, each naming the export, and then its document: the export's number,
// then the reference to each picture.
void Export(const QString& document, int number)
{
    TSddDocumentFiles files(document);
    files.Begin();
    QByteArray text = "export " + QByteArray::number(number) + "\n";
    for (int i = 0; i < cPictures; ++i) {
        const QByteArray bytes =
            ("export " + QByteArray::number(number) + " picture " + QByteArray::number(i))
                .leftJustified(16 * 1024, '.');
        text += files.AddPicture(QStringLiteral("d%1-xct-0.jpg").arg(i), bytes).toUtf8() + "\n";
    }
    files.Commit(text);
}

// The export the document and all its pictures come from; -1 when there is no document, or
// what is wrong.
int ExportOnDisk(const QString& document, std::string& wrong)
{
    const QByteArray text = readFile(document);
    if (text.isEmpty())
        return -1;
    QList<QByteArray> lines = text.trimmed().split('\n');
    const int number = lines.takeFirst().mid(7).toInt();
    if (lines.size() != cPictures)
        wrong = "the document names " + std::to_string(lines.size()) + " pictures";
    for (const QByteArray& line : lines) {
        const QString file =
            QUrl::fromLocalFile(document).resolved(QUrl(QString::fromUtf8(line))).toLocalFile();
        const QByteArray picture = readFile(file);
        if (!picture.startsWith("export " + QByteArray::number(number) + " picture"))
            wrong = "export " + std::to_string(number) + " names " + line.toStdString() +
                    ", which holds " + picture.left(20).toStdString();
    }
    return number;
}

QStringList Below(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    found.sort();
    return found;
}

// What a whole export leaves beside the user's files: the document, the folder of pictures and
// one set of pictures in it.
std::string Strays(const QString& dir, const QStringList& users)
{
    QStringList found = Below(dir);
    for (const QString& mine : users)
        found.removeAll(mine);
    found.removeAll(QStringLiteral("key.sdd.xml"));
    found.removeAll(QStringLiteral("key.sdd.media"));
    QStringList sets;
    for (const QString& path : found)
        if (path.count(QLatin1Char('/')) == 1)
            sets << path;
    if (sets.size() != 1)
        return "sets: " + sets.join(' ').toStdString();
    found.removeAll(sets.first());
    found.removeAll(sets.first() + QStringLiteral("/.vellora-pictures"));
    for (int i = 0; i < cPictures; ++i)
        found.removeAll(sets.first() + QStringLiteral("/d%1-xct-0.jpg").arg(i));
    return found.join(' ').toStdString();
}
} // namespace

TEST(SddDocumentFiles, AKilledExportLeavesTheWholeOldOrNewExportAndTheNextClearsUp)
{
    // In memory where there is such a file system: a kill cuts off the process, not the disk, and
    // the flushes to a disk would make each export many times slower.
    QTemporaryDir temp(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                           ? QStringLiteral("/dev/shm/sdd-files-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/sdd-files-XXXXXX"));
    const QString dir = temp.filePath(QStringLiteral("export"));
    const QString document = dir + QStringLiteral("/key.sdd.xml");
    // The user's own files: in the folder of pictures, an earlier version's picture and notes;
    // beside the document, folders named as earlier versions named their work folders.
    const QStringList files{QStringLiteral("key.sdd.media/d3-xct-0.jpg"),
                            QStringLiteral("key.sdd.media/notes.txt"),
                            QStringLiteral(".key.sdd.media-mine01/photo.jpg"),
                            QStringLiteral(".key.sdd.xml-Ab12Cd/photo.jpg")};
    QStringList users = files;
    for (const QString& file : files) {
        writeFile(dir + QLatin1Char('/') + file, "the user's own");
        users << file.section(QLatin1Char('/'), 0, 0);
    }
    users.removeDuplicates();
    users.removeAll(QStringLiteral("key.sdd.media"));
    int next = 1;
    Export(document, next);
    const qint64 wholeUs = TimeWholeRunInChild([] {}, [&] { Export(document, ++next + 1000); });
    ASSERT_GT(wholeUs, 0);
    Export(document, ++next);

    constexpr int cKills = 320;
    int oldLeft = 0;
    int newLeft = 0;
    KillAtRandomMoments(
        cKills, 47, wholeUs, [] {}, [&] { Export(document, next + 1); },
        [&](qint64 delay) {
            std::string wrong;
            const int onDisk = ExportOnDisk(document, wrong);
            EXPECT_EQ(wrong, "") << "killed after " << delay << " of " << wholeUs << " us";
            EXPECT_TRUE(onDisk == next || onDisk == next + 1)
                << onDisk << " killed after " << delay << " us";
            (onDisk == next ? oldLeft : newLeft)++;
            next += 2;
            Export(document, next);
            EXPECT_EQ(ExportOnDisk(document, wrong), next);
            EXPECT_EQ(Strays(dir, users), "") << "killed after " << delay << " us";
        },
        0.5);
    std::cout << cKills << " kills left the old export " << oldLeft << " times, the new one "
              << newLeft << " times\n";
    for (const QString& file : files)
        EXPECT_EQ(readFile(dir + QLatin1Char('/') + file), "the user's own") << file.toStdString();
}
