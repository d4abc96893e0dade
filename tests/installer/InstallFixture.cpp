/*
 * Builds the fixture's medium and destination inside one temporary folder and gives tests helpers
 * to date files, read a run's log and describe folder trees. SetUp writes each medium file with
 * known contents and the medium date, points XDG_DATA_DIRS at a folder inside the temporary
 * folder, and makes a TInstallation initialised from the installer folder; TearDown removes the
 * desktop, programs and settings folders and puts the variable back. snapshot and treeState turn a
 * tree into sorted text or a sorted map, so two runs can be compared whole.
 */
#include "InstallFixture.h"

#include "TestFiles.h"
#include "installer/TShortcuts.h"
#include "settings/TIniFiler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

// The comctl32 library is on the medium so that tests can check it is not copied.
const QStringList InstallFixture::cMediumFiles{"vellora",
                                               "uninstall",
                                               "vellora.hlp",
                                               "vellora-help.html",
                                               "vellora.svg",
                                               "manual.pdf",
                                               "readme.txt",
                                               "Data/Hierarchy/species.dat",
                                               "Data/Learn/Vellora.htm",
                                               "Data/comctl32.dll",
                                               "User/userprofile.ini",
                                               "User/UserData/Twain.dat"};

void InstallFixture::SetUp()
{
    ASSERT_TRUE(FTemp.isValid());
    // The previous value is kept so that TearDown can put it back.
    FOldDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", (temp() + "/shared").toUtf8());
    QDir().mkpath(temp() + "/shared");
    for (const QString& file : cMediumFiles)
        writeDated(sourceRoot() + "/" + file, file.toUtf8() + " from the medium", mediumDate());
    // The profile is rewritten with a PATHS section whose Data entry is empty, in place of the
    // generic contents written above.
    writeDated(sourceRoot() + "/User/userprofile.ini", "[PATHS]\nData=\n", mediumDate());
    // The two programs get the owner's execute bit on top of their existing permissions.
    for (const char* program : {"/vellora", "/uninstall"})
        QFile::setPermissions(sourceRoot() + program,
                              QFile::permissions(sourceRoot() + program) | QFileDevice::ExeOwner);
    FInstallation = std::make_unique<TInstallation>();
    FInstallation->Initialise(installerDir());
}

// Shortcuts and settings live in the test run's home, shared by every test: each test leaves
// them as it found them.
void InstallFixture::TearDown()
{
    QDir(TShortcuts::DesktopFolder()).removeRecursively();
    QDir(TShortcuts::ProgramsFolder(false)).removeRecursively();
    QDir(TIniFiler::GetWindowsDir()).removeRecursively();
    qputenv("XDG_DATA_DIRS", FOldDataDirs);
}

// QFile sets a file time only on an open file, so the file is opened for reading and writing; a
// file that cannot be opened so fails the assertion.
void InstallFixture::setDate(const QString& file, const QDateTime& date)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

void InstallFixture::writeDated(const QString& file, const QByteArray& bytes, const QDateTime& date)
{
    writeFile(file, bytes);
    setDate(file, date);
}

QStringList InstallFixture::logLinesEndingIn(const QString& text) const
{
    QStringList found;
    // Matches only the end of each line, so the start of a line plays no part in the match.
    for (const QString& line : FInstallation->Log().Lines()) {
        if (line.endsWith(text))
            found << line;
    }
    return found;
}

std::string InstallFixture::snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        // Files show at most their first 40 characters; the list is sorted afterwards, so the
        // walk's order does not matter.
        entries << name + ": " +
                       (entry.isDir() ? QString("(folder)")
                                      : QString::fromUtf8(readFile(entry.filePath())).left(40));
    }
    entries.sort();
    return entries.join('\n').toStdString();
}

std::map<QString, QByteArray> InstallFixture::treeState(const QString& folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        // The map is ordered by relative name, and a file is described by the hex of its SHA-1
        // digest, so two trees compare equal only when names and bytes match.
        if (entry.isDir())
            entries[name] = "(folder)";
        else if (name == "install.log")
            entries[name] = "(log)";
        else
            entries[name] =
                QCryptographicHash::hash(readFile(entry.filePath()), QCryptographicHash::Sha1)
                    .toHex();
    }
    return entries;
}

QStringList InstallFixture::backups(const QString& folder)
{
    // Any entry whose name starts with .vellsetup- counts, hidden ones included.
    return QDir(folder).entryList({".vellsetup-*"}, QDir::AllEntries | QDir::Hidden);
}

void InstallFixture::updateMedium()
{
    for (const QString& file : cMediumFiles)
        writeDated(sourceRoot() + "/" + file, file.toUtf8() + " of the next release",
                   mediumDate().addDays(30));
}

void InstallFixture::installAgain(const QString& destination, bool toHardDrive)
{
    // A fresh TInstallation each time, so no state of an earlier run is carried over.
    FInstallation = std::make_unique<TInstallation>();
    FInstallation->Initialise(installerDir());
    FInstallation->Install(destination, toHardDrive);
    FInstallation->Finish(false, true, false);
}

QString InstallFixture::desktopFileProblems(const QString& file)
{
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {file});
    // waitForFinished fails when the program cannot be started or does not finish in time.
    if (!validate.waitForFinished())
        return "desktop-file-validate could not be run: " + validate.errorString();
    const QString output = QString::fromUtf8(validate.readAll()).trimmed();
    // A refusal without any output is reported as "refused", so the result is never empty when
    // validation fails.
    if (validate.exitStatus() != QProcess::NormalExit || validate.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("refused") : output;
    return output;
}
