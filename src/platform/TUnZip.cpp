/*
 * Unpacks chosen entries of a ZIP package into a work folder with libzip, after checking the whole
 * archive first. DoUnZip opens the archive read-only, reads each entry's stat and passes it
 * through EntryProblem, which applies NameProblem and then refuses links, encryption and extreme
 * compression. It also keeps a running total of sizes, capped at cMaxTotalSize. Only when all
 * entries have passed are the wanted ones handed to Extract, so a failed check anywhere means
 * nothing is written. Refuse turns each failed check into an EVelloraError naming the file.
 */
#include "TUnZip.h"

#include "core/EVelloraError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {
// Uses zip_discard because the archive is opened read-only, so there are no changes to write back.
struct TArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TEntryCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveCloser>;
using TEntry = std::unique_ptr<zip_file_t, TEntryCloser>;

[[noreturn]] void Refuse(const QString& path, const QString& reason)
{
    throw EVelloraError("The Vellora data file " + path + " cannot be imported: " + reason);
}

// ZIP_CHECKCONS asks libzip for extra consistency checks on open. On failure the numeric code is
// turned into libzip's text through a temporary zip_error_t, set up and torn down around the one
// strerror call.
TArchive OpenArchive(const QString& path)
{
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive)
        return TArchive(archive);
    zip_error_t zerror;
    zip_error_init_with_code(&zerror, error);
    const QString reason = QString::fromUtf8(zip_error_strerror(&zerror));
    zip_error_fini(&zerror);
    Refuse(path, "it is not a readable ZIP archive (" + reason + ").");
}

// In an entry made on Unix, the upper 16 bits of the external attributes hold the file mode, and
// its type bits (S_IFMT) equal S_IFLNK for a link. Entries from other systems, or whose attributes
// cannot be read, count as no link.
bool IsLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

QString EntryProblem(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat)
{
    const QString name = QString::fromUtf8(stat.name);
    if (const QString problem = TUnZip::NameProblem(name); !problem.isEmpty())
        return problem;
    if (IsLink(archive, index))
        return "the entry \"" + name + "\" is a symbolic link.";
    if (stat.encryption_method != ZIP_EM_NONE)
        return "the entry \"" + name + "\" is encrypted.";
    // The ratio is tested only above cRatioFloor, and a compressed size of 0 counts as 1 so
    // nothing divides by zero. For example, 300 MiB from 1 MiB gives 300, above cMaxRatio, and is
    // refused; a 900 KiB entry is never tested.
    const qint64 size = qint64(stat.size);
    if (size > TUnZip::cRatioFloor &&
        size / qMax<qint64>(1, qint64(stat.comp_size)) > TUnZip::cMaxRatio)
        return "the entry \"" + name + "\" expands far more than any table does.";
    return {};
}

void Extract(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const QString& file,
             const QString& path)
{
    // QSaveFile writes to a temporary file and puts it in place only at commit, so any throw below
    // leaves nothing partial under file's name.
    const TEntry entry(zip_fopen_index(archive, index, 0));
    QSaveFile out(file);
    if (!entry || !out.open(QIODevice::WriteOnly))
        throw EVelloraError("Unable to expand the Vellora data file " + path);
    char buffer[1 << 16];
    qint64 total = 0;
    // Reads 64 KiB at a time; zip_fread returns 0 at the end and a negative value on a read or
    // decompression error.
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0)
            Refuse(path,
                   "the archive is damaged (" +
                       QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry.get()))) +
                       ").");
        if (read == 0)
            break;
        total += read;
        // The size in the directory may lie: never write more than it promised.
        if (total > qint64(stat.size))
            Refuse(path,
                   "the entry \"" + QString::fromUtf8(stat.name) + "\" is larger than it says.");
        if (out.write(buffer, read) != read)
            throw EVelloraError("Unable to expand the Vellora data file " + path + ": " +
                                out.errorString());
    }
    if (!out.commit())
        throw EVelloraError("Unable to expand the Vellora data file " + path + ": " +
                            out.errorString());
}
} // namespace

void TUnZip::CheckLibrary()
{
    // Major versions must match and the run-time minor must be at least the one built against.
    // Built for 1.9, a run-time 1.10 passes, but 1.8 or 2.0 do not.
    const QString version = QString::fromLatin1(zip_libzip_version());
    const QStringList parts = version.split(u'.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    if (major != LIBZIP_VERSION_MAJOR || minor < LIBZIP_VERSION_MINOR)
        throw EVelloraError("libzip " + version +
                            " has the wrong version number.\nInsure that you have the correct "
                            "libraries installed.");
}

QString TUnZip::NameProblem(const QString& name)
{
    // The checks run in order, so a name gets the first problem found. ".." is refused only as a
    // whole path part, so a name such as "a..b" passes.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const QString quoted = "the entry \"" + name + "\" ";
    if (name.isEmpty())
        return "an entry has no name.";
    if (name.startsWith(u'/'))
        return quoted + "has an absolute path.";
    if (name.contains(u'\\'))
        return quoted + "holds a backslash.";
    if (drive.match(name).hasMatch())
        return quoted + "names a drive.";
    if (name.split(u'/').contains(QStringLiteral("..")))
        return quoted + "leads out of its folder.";
    return {};
}

void TUnZip::initialise(const QString& workDir)
{
    CheckLibrary();
    FWorkDir = workDir;
}

void TUnZip::DoUnZip(const QString& path, const QStringList& wanted)
{
    FImpName = path.trimmed();
    if (FImpName.isEmpty())
        return;
    const TArchive archive = OpenArchive(FImpName);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QList<zip_uint64_t> chosen;
    QList<zip_stat_t> stats;
    qint64 total = 0;
    // The size total counts every entry, wanted or not, so a package over 2 GiB is refused even
    // when only small entries are asked for.
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
            Refuse(FImpName, "the archive is damaged.");
        if (const QString problem = EntryProblem(archive.get(), index, stat); !problem.isEmpty())
            Refuse(FImpName, problem);
        total += qint64(stat.size);
        if (total > cMaxTotalSize)
            Refuse(FImpName, "it would expand to more than 2 GiB.");
        // The whole entry name, folders included, is compared without regard to case. index and
        // stat are kept side by side, so Extract sees the same sizes the checks saw.
        if (wanted.contains(QString::fromUtf8(stat.name), Qt::CaseInsensitive)) {
            chosen << index;
            stats << stat;
        }
    }
    for (int i = 0; i < chosen.size(); ++i)
        Extract(archive.get(), chosen[i], stats[i],
                QDir(FWorkDir).filePath(QString::fromUtf8(stats[i].name)), FImpName);
}
