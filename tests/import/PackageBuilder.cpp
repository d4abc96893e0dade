/*
 * Writes test packages with libzip. AddTable creates a real table file in the builder's folder,
 * through a database alias pointing there, and remembers its file name. Write then packs every
 * remembered file, followed by any raw entries, into one ZIP.
 */
#include "PackageBuilder.h"

#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "platform/TTableFiles.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <zip.h>

void PackageBuilder::AddTable(const TTableLayout& layout, const QList<TValues>& records,
                              const QStringList& drop, const QList<TFieldDef>& extra)
{
    // drop is matched case-insensitively; the file name still comes from layout.Name, which the
    // copy keeps.
    TTableLayout shape = layout;
    shape.Fields.removeIf(
        [&](const TFieldDef& def) { return drop.contains(def.Name, Qt::CaseInsensitive); });
    shape.Fields << extra;
    TSession session;
    TDatabase database(session);
    database.SetDatabaseName(QStringLiteral("PackageDb"));
    database.SetDirectory(FFolder);
    database.Open();
    TTable table(session);
    table.SetDatabaseName(QStringLiteral("PackageDb"));
    shape.Database = QStringLiteral("PackageDb");
    TTableLayouts::CreateTable(table, shape);
    table.Open();
    // All records go in one transaction, which is committed before the file is listed for Write.
    table.StartTransaction();
    for (const TValues& record : records) {
        table.Insert();
        for (const auto& [field, value] : record)
            table.FieldByName(field).SetAsVariant(value);
        table.Post();
    }
    table.Commit();
    FFiles << layout.Name + TTableFiles::Extension();
}

bool PackageBuilder::Write(const QString& path, const QList<TEntry>& extra) const
{
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (const QString& file : FFiles) {
        zip_source_t* source = zip_source_file(
            archive, QFile::encodeName(QDir(FFolder).filePath(file)).constData(), 0, -1);
        // ok short-circuits, so after one failure no later file is added, though Write goes on and
        // still closes the archive.
        ok = ok && source && zip_file_add(archive, file.toUtf8().constData(), source, 0) >= 0;
    }
    for (const TEntry& entry : extra) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.Name.toUtf8().constData(), source, 0) : -1;
        ok = ok && index >= 0;
        // A Unix mode with S_IFLNK in the upper 16 bits of the external attributes marks the entry
        // as a symbolic link whose data is its target.
        if (ok && entry.Link)
            ok = zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                  zip_uint32_t(S_IFLNK | 0777) << 16) == 0;
        if (ok && entry.Encrypted)
            ok = zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret") ==
                 0;
    }
    // The buffers of the extra entries are read here, while the list still holds them.
    if (zip_close(archive) != 0) {
        // zip_discard frees the archive that zip_close failed to write.
        zip_discard(archive);
        return false;
    }
    return ok;
}
