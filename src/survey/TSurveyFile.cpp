/*
 * Creates, opens and writes a survey, an SQLite database marked with its own application id and
 * with a format number in user_version. Create builds the schema in a partial file beside the
 * target, renames it into place, and reopens it through Open. Open takes a lock file for write
 * access, then connects and checks the id, the format and the file's integrity. A file that cannot
 * be written or locked still opens, read-only, with FReadOnlyReason saying why. Every change goes
 * through Write, which refuses when read-only and runs the work in one transaction.
 */
#include "TSurveyFile.h"

#include "TSurveyText.h"
#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "platform/TSqliteConnection.h"
#include "platform/TSqliteError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// "VSRV": tells a survey from any other SQLite file.
constexpr int cApplicationId = 0x56535256;

const char* const cSchema[] = {
    "CREATE TABLE survey(id INTEGER PRIMARY KEY CHECK (id = 1), uid TEXT NOT NULL, "
    "name TEXT NOT NULL, kind INTEGER NOT NULL, description TEXT NOT NULL, "
    "examiners TEXT NOT NULL)",
    "CREATE TABLE sample(id INTEGER PRIMARY KEY, label TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, "
    "collected TEXT NOT NULL, state_map INTEGER NOT NULL, place INTEGER NOT NULL, "
    "place_name TEXT NOT NULL, latitude REAL, longitude REAL, collector TEXT NOT NULL, "
    "notes TEXT NOT NULL, planned INTEGER NOT NULL)",
    "CREATE TABLE hair(id INTEGER PRIMARY KEY, "
    "sample INTEGER NOT NULL REFERENCES sample(id) ON DELETE CASCADE, number INTEGER NOT NULL, "
    "criteria TEXT NOT NULL, grp TEXT NOT NULL, data_folder TEXT NOT NULL, "
    "fingerprint TEXT NOT NULL, in_play TEXT NOT NULL, conclusion INTEGER NOT NULL, "
    "reason TEXT NOT NULL, qualifier INTEGER NOT NULL, examiner TEXT NOT NULL, "
    "identified TEXT NOT NULL, remark TEXT NOT NULL, UNIQUE (sample, number))",
    "CREATE TABLE hair_species(hair INTEGER NOT NULL REFERENCES hair(id) ON DELETE CASCADE, "
    "species INTEGER NOT NULL, scientific TEXT NOT NULL, vernacular TEXT NOT NULL, "
    "PRIMARY KEY (hair, species))",
    "CREATE TABLE hair_image(hair INTEGER NOT NULL REFERENCES hair(id) ON DELETE CASCADE, "
    "position INTEGER NOT NULL, path TEXT NOT NULL, measurements TEXT NOT NULL, "
    "PRIMARY KEY (hair, position))",
    "CREATE TABLE conclusion_change(id INTEGER PRIMARY KEY, "
    "hair INTEGER NOT NULL REFERENCES hair(id) ON DELETE CASCADE, changed TEXT NOT NULL, "
    "by TEXT NOT NULL, was TEXT NOT NULL, now TEXT NOT NULL)",
    "CREATE INDEX change_by_hair ON conclusion_change(hair)",
};

// Maps the primary result code, the low byte of an extended code, to advice the user can act on;
// other codes fall back to SQLite's message.
QString whyNotWritten(const TSqliteError& error)
{
    switch (error.code() & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return QStringLiteral("the disk is full or could not be written (%1). Free some space, "
                              "or copy the survey to another disk, and try again")
            .arg(error.message());
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        return QStringLiteral("the file or its folder cannot be written. Copy the survey to a "
                              "folder you can write and open it there");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("another program is using the file. Try again in a moment");
    default:
        return error.message();
    }
}

// Both the file and its folder must be writable, since SQLite writes its journal beside the file
// and the lock file is made there.
bool canWrite(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}
} // namespace

TSurveyFile::TSurveyFile(const QString& path, TAccess access) : FPath(path)
{
    // Only saRead sets a reason here; lock may set one for saWrite.
    if (access == saRead)
        FReadOnlyReason = QStringLiteral("it was opened for reading only");
}

TSurveyFile::~TSurveyFile() = default;

QString TSurveyFile::Folder(const QString& userDir)
{
    return QDir(userDir).filePath(QStringLiteral("Surveys"));
}

std::unique_ptr<TSurveyFile> TSurveyFile::Create(const QString& path, TSurveyInfo info)
{
    TSurveyText::Check(QStringLiteral("survey's name"), info.FName);
    if (info.FName.trimmed().isEmpty())
        throw EVelloraError(QStringLiteral("A survey needs a name."));
    // A dangling symbolic link is refused too, because exists follows the link and would report
    // nothing there.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw EVelloraError(QStringLiteral("The survey cannot be made at %1: a file of that name "
                                           "is there already. Choose another name.")
                                .arg(QDir::toNativeSeparators(path)));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw EVelloraError(QStringLiteral("The survey cannot be made: the folder %1 cannot be "
                                           "made. Choose another place.")
                                .arg(QDir::toNativeSeparators(folder)));
    // The process id keeps two copies making the same survey from sharing one partial file.
    const QString partial =
        QStringLiteral("%1.partial-%2").arg(path).arg(QCoreApplication::applicationPid());
    info.FId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A failure at any step removes the partial file and rethrows, so nothing is left beside the
    // target.
    try {
        std::unique_ptr<TSurveyFile> made(new TSurveyFile(partial, saWrite));
        made->connect(true);
        // Schema, application id and format are set in one transaction, so a failure leaves no
        // half schema.
        made->Write(QStringLiteral("The new survey"), [&made] {
            TSqliteConnection& db = made->Connection();
            for (const char* statement : cSchema)
                db.Exec(QLatin1String(statement));
            db.Exec(QStringLiteral("PRAGMA application_id = %1").arg(cApplicationId));
            db.Exec(QStringLiteral("PRAGMA user_version = %1").arg(cFormat));
        });
        made->SetInfo(info);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not overwrite, so a file that appeared at path in the meantime makes this
    // fail rather than be replaced.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw EVelloraError(QStringLiteral("The survey cannot be made at %1: the file cannot be "
                                           "put in place. Choose another place.")
                                .arg(QDir::toNativeSeparators(path)));
    }
    SyncToDisk(folder);
    // Reopening through Open gives the new survey the same lock and format checks as any other.
    return Open(path);
}

std::unique_ptr<TSurveyFile> TSurveyFile::Open(const QString& path, TAccess access)
{
    // A missing path and a folder both fail here.
    if (!QFileInfo(path).isFile())
        throw EVelloraError(
            QStringLiteral("There is no survey file %1.").arg(QDir::toNativeSeparators(path)));
    std::unique_ptr<TSurveyFile> file(new TSurveyFile(path, access));
    // lock must run before connect, because its outcome decides whether connect opens read-only.
    if (access == saWrite)
        file->lock();
    file->connect(false);
    file->checkFormat();
    return file;
}

// Never throws for a held lock or an unwritable file. It leaves FLock empty and records why in
// FReadOnlyReason, and the survey then opens read-only.
void TSurveyFile::lock()
{
    if (!canWrite(FPath)) {
        FReadOnlyReason = QStringLiteral("the file or its folder cannot be written");
        return;
    }
    FLock = std::make_unique<QLockFile>(FPath + QStringLiteral(".lock"));
    // A survey may stay open for days: only a lock whose program has gone is taken over.
    FLock->setStaleLockTime(0);
    // A timeout of 0 tries once and returns at once rather than waiting.
    if (FLock->tryLock(0))
        return;
    qint64 pid = 0;
    QString host;
    QString program;
    // The holder's process and host are read for the message; the lock object is then dropped, as
    // this copy does not hold the lock.
    const bool known = FLock->getLockInfo(&pid, &host, &program);
    FLock.reset();
    FReadOnlyReason =
        known ? QStringLiteral("it is open in another copy of Vellora (process %1 on %2); close "
                               "it there to change it here")
                    .arg(pid)
                    .arg(host)
              : QStringLiteral("its lock beside it cannot be made or read");
}

void TSurveyFile::connect(bool create)
{
    const auto mode = create       ? TSqliteConnection::omCreate
                      : ReadOnly() ? TSqliteConnection::omReadOnly
                                   : TSqliteConnection::omReadWrite;
    try {
        FConnection = std::make_unique<TSqliteConnection>(FPath, mode);
        // SQLite enforces foreign keys only on connections that turn them on, so this must follow
        // every open for the schema's cascades to run.
        FConnection->Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const TSqliteError& error) {
        // refuse always throws, so connect never returns without a connection.
        refuse(error.message());
    }
}

// A wrong application id refuses the file as not a survey. A format above cFormat gets its own
// message naming both numbers. quick_check reports damage with the first row it returns.
void TSurveyFile::checkFormat()
{
    try {
        TSqliteStatement id = FConnection->Prepare(QStringLiteral("PRAGMA application_id"));
        id.Step();
        if (id.Int64(0) != cApplicationId)
            refuse(QStringLiteral("it is not a Vellora survey"));
        TSqliteStatement format = FConnection->Prepare(QStringLiteral("PRAGMA user_version"));
        format.Step();
        // Only a newer format is refused; the current one and older ones pass.
        if (format.Int64(0) > cFormat)
            throw EVelloraError(
                QStringLiteral("The survey %1 was saved by a newer version of Vellora (survey "
                               "format %2; this version reads up to %3). Open it with that "
                               "version; it has not been changed.")
                    .arg(QDir::toNativeSeparators(FPath))
                    .arg(format.Int64(0))
                    .arg(cFormat));
        TSqliteStatement check = FConnection->Prepare(QStringLiteral("PRAGMA quick_check"));
        check.Step();
        if (check.Value(0).toString() != QLatin1String("ok"))
            refuse(QStringLiteral("it is damaged (%1)").arg(check.Value(0).toString()));
    } catch (const TSqliteError& error) {
        refuse(error.message());
    }
}

void TSurveyFile::refuse(const QString& why) const
{
    throw EVelloraError(QStringLiteral("The survey %1 cannot be opened: %2. It has not been "
                                       "changed; open a backup copy of it instead.")
                            .arg(QDir::toNativeSeparators(FPath), why));
}

// With no survey row yet, an empty TSurveyInfo comes back rather than an error. A stored kind
// outside 0..skTeaching is clamped to the nearest one. An empty examiners text gives no examiners,
// where split would give one empty name.
TSurveyInfo TSurveyFile::Info() const
{
    TSqliteStatement row = FConnection->Prepare(
        QStringLiteral("SELECT uid, name, kind, description, examiners FROM survey"));
    TSurveyInfo info;
    if (!row.Step())
        return info;
    info.FId = row.Value(0).toString();
    info.FName = row.Value(1).toString();
    info.FKind = TSurveyInfo::TKind(std::clamp<qint64>(row.Int64(2), 0, TSurveyInfo::skTeaching));
    info.FDescription = row.Value(3).toString();
    const QString examiners = row.Value(4).toString();
    info.FExaminers = examiners.isEmpty() ? QStringList() : examiners.split(QLatin1Char('\n'));
    return info;
}

// Examiners are stored as one text of lines, so a name holding a line break would read back as
// two.
void TSurveyFile::SetInfo(const TSurveyInfo& info)
{
    TSurveyText::Check(QStringLiteral("survey's name"), info.FName);
    TSurveyText::Check(QStringLiteral("description"), info.FDescription);
    for (const QString& examiner : info.FExaminers) {
        TSurveyText::Check(QStringLiteral("examiner's name"), examiner);
        if (examiner.contains(QLatin1Char('\n')))
            throw EVelloraError(QStringLiteral("Give each examiner's name on a line of its own."));
    }
    // The upsert leaves uid alone on update, so SetInfo cannot change a survey's id once the row
    // exists.
    Write(QStringLiteral("The survey's details"), [this, &info] {
        TSqliteStatement write = FConnection->Prepare(
            QStringLiteral("INSERT INTO survey(id, uid, name, kind, description, examiners) "
                           "VALUES (1, ?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET "
                           "name = ?2, kind = ?3, description = ?4, examiners = ?5"));
        write.Bind(1, info.FId);
        write.Bind(2, info.FName);
        write.Bind(3, int(info.FKind));
        write.Bind(4, info.FDescription);
        write.Bind(5, info.FExaminers.join(QLatin1Char('\n')));
        write.Step();
    });
}

// Only TSqliteError is turned into advice; an EVelloraError raised inside work passes out as it
// is.
void TSurveyFile::Write(const QString& what, const std::function<void()>& work)
{
    if (ReadOnly())
        throw EVelloraError(QStringLiteral("%1 was not saved: the survey %2 is read-only here, as "
                                           "%3.")
                                .arg(what, QDir::toNativeSeparators(FPath), FReadOnlyReason));
    try {
        FConnection->WriteTransaction(work);
    } catch (const TSqliteError& error) {
        throw EVelloraError(QStringLiteral("%1 was not saved to the survey %2: %3. The survey is "
                                           "as it was before.")
                                .arg(what, QDir::toNativeSeparators(FPath), whyNotWritten(error)));
    }
}
