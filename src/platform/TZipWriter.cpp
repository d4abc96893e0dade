/*
 * Builds a ZIP archive with libzip. AddFile only queues each named file; zip_close then reads,
 * compresses and writes them, while the progress and cancel callbacks share a TCallState. A
 * progress answer of false sets Cancelled, the cancel callback then stops zip_close, and
 * WriteFolder discards the archive and returns false. Any other failure raises through Fail.
 */
#include "TZipWriter.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QFile>
#include <zip.h>

namespace {
// 2000-01-01: a date that does not change with the day the archive is made.
constexpr time_t cFixedDate = 946684800;

struct TCallState
{
    const std::function<bool(double)>* Progress;
    bool Cancelled = false;
};

// An empty std::function means no progress is reported. This callback only records the cancel,
// which OnCancel hands to libzip as a nonzero return.
void OnProgress(zip_t*, double share, void* state)
{
    auto* call = static_cast<TCallState*>(state);
    if (*call->Progress && !(*call->Progress)(share))
        call->Cancelled = true;
}

int OnCancel(zip_t*, void* state)
{
    return static_cast<TCallState*>(state)->Cancelled ? 1 : 0;
}

[[noreturn]] void Fail(const QString& archive, const QString& reason)
{
    throw EVelloraError(QStringLiteral("TZipWriter: cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(archive), reason));
}

void AddFile(zip_t* zip, const QString& path, const QString& name, const QString& archive)
{
    zip_source_t* source = zip_source_file(zip, QFile::encodeName(path).constData(), 0, -1);
    const zip_int64_t index =
        source ? zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    // The source and the half-built archive are released before the throw, because the exception
    // leaves WriteFolder without reaching zip_close.
    if (index < 0) {
        const QString reason = QString::fromUtf8(zip_strerror(zip));
        zip_source_free(source);
        zip_discard(zip);
        Fail(archive, reason);
    }
    zip_file_set_mtime(zip, zip_uint64_t(index), cFixedDate, 0);
    // Nor with the file's permissions on this machine.
    zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(0100644) << 16);
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
}

// The rename made the archive whole; the sync makes it last.
void SyncFile(const QString& archive)
{
    const QString reason = SyncToDisk(archive);
    if (!reason.isEmpty())
        Fail(archive, reason);
}
} // namespace

bool TZipWriter::WriteFolder(const QString& folder, const QStringList& names,
                             const QString& archive, const std::function<bool(double)>& progress)
{
    int error = 0;
    zip_t* zip =
        zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        Fail(archive, text);
    }
    const QDir dir(folder);
    for (const QString& name : names)
        AddFile(zip, dir.filePath(name), name, archive);
    TCallState state{&progress};
    // With a precision of 0.01, libzip reports about once per hundredth of the work.
    zip_register_progress_callback_with_state(zip, 0.01, OnProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(zip, OnCancel, nullptr, &state);
    if (zip_close(zip) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        if (state.Cancelled)
            return false;
        Fail(archive, reason);
    }
    SyncFile(archive);
    return true;
}
