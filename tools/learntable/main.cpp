// Builds the "Learn" table: every page and picture under the learn directory, keyed as the
// viewer looks them up, so Learn mode can be served from the table.
//   vellora_learntable <learn dir>
#include "core/EVelloraError.h"
#include "core/Vocabulary.h"
#include "data/TTableLayouts.h"
#include "learnsrc/LearnKey.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {
// Only files matching these patterns go into the table; anything else under the learn directory is
// skipped.
const QStringList cContent = {"*.htm", "*.html", "*.png", "*.jpg", "*.jpeg", "*.gif", "*.css"};

// Sorted, so the same pages always give the same table.
QStringList contentFiles(const QString& learnDir)
{
    QStringList files;
    // QDir::Files with Subdirectories walks the whole tree below learnDir and yields the full path
    // of each matching file.
    QDirIterator it(learnDir, cContent, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EVelloraError("vellora_learntable: cannot read " + path);
    return f.readAll();
}

void buildTable(const QString& learnDir)
{
    const QString target = learnDir + "/Learn.dat";
    // Any existing Learn.dat in the learn directory is deleted before the table is created;
    // QFile::remove just returns false when there is none.
    QFile::remove(target);
    TSession session;
    // The session's private directory is a QTemporaryDir, removed when it goes out of scope at the
    // end of buildTable.
    QTemporaryDir scratch;
    session.SetPrivateDir(scratch.path());
    session.Open();
    TDatabase database(session);
    database.SetDatabaseName(cLearnDataDb);
    database.SetDirectory(learnDir);
    database.Open();
    TTable table(session, cLearnDataDb, "Learn");
    TTableLayouts::CreateTable(table, TTableLayouts::Learn());
    table.Open();
    // All rows go in under one transaction, committed only after the last file; a file that cannot
    // be read throws before Commit is reached.
    table.StartTransaction();
    for (const QString& file : contentFiles(learnDir)) {
        table.Insert();
        // Each row keys the file by LearnKey's value for it and stores its raw bytes in "html",
        // whatever the file type.
        table.FieldByName("fname").SetAsString(LearnKey(file, learnDir));
        table.FieldByName("html").SetAsBytes(readFile(file));
        table.Post();
    }
    table.Commit();
    table.Close();
    database.Close();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: vellora_learntable <learn dir>\n", stderr);
        return 2;
    }
    try {
        // The argument is made absolute first, so a relative learn directory gives the same paths
        // and keys as an absolute one.
        buildTable(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellora_learntable: %s\n", e.what());
        return 1;
    }
    return 0;
}
