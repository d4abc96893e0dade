#include "TPackageWriter.h"

#include "TSpeciesTables.h"
#include "TTaskProgress.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "platform/TTableFiles.h"
#include "platform/TWorkFolder.h"
#include "platform/TZipWriter.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString cPackageDb = QStringLiteral("PackageDb");
// Writing the tables is most of the work; packing them the rest.
constexpr int cTablesShare = 80;
// The package in the work folder, before it goes into place.
const QString cPacked = QStringLiteral("package.vpk");

int Packed(TLevelType level, int id)
{
    return TIniFiler::PackLevelId(level, id);
}

bool IsSpecies(int levelId)
{
    TLevelType level = ltNone;
    int id = 0;
    TIniFiler::UnPackLevelId(levelId, level, id);
    return level == ltSpecies;
}

// Copies the fields of the layout that the source record has, as they are.
void CopyRecord(const TTable& source, TTable& target, const TTableLayout& layout)
{
    target.Insert();
    for (const TFieldDef& def : layout.Fields)
        if (const TField* from = source.FindField(def.Name))
            target.FieldByName(def.Name).Assign(*from);
    target.Post();
}
} // namespace

TPackageWriter::TPackageWriter(TDefnServer& defnServer) : FDefnServer(defnServer) {}

bool TPackageWriter::Write(const QString& path, const QList<int>& ids, TTaskProgress& progress)
{
    if (ids.isEmpty())
        throw EVelloraError(QStringLiteral("Choose the species to export: a package needs one "
                                           "at least."));
    QList<int> unique;
    for (int id : ids)
        if (!unique.contains(id))
            unique << id;
    // Beside the package: the user's folders stay untouched, and there is room where the
    // package goes. An export killed before left its own folder there, which goes now.
    const QFileInfo target(path);
    TWorkFolder work(path, QStringLiteral("tables"));
    if (!work.isValid())
        throw EVelloraError(
            QStringLiteral("TPackageWriter: cannot write a package into %1: %2")
                .arg(QDir::toNativeSeparators(target.absolutePath()), work.errorString()));
    progress.Report(0);
    if (!WriteTables(work.path(), unique, progress))
        return false;
    return Pack(work, path, progress);
}

// Packed in the work folder too, so that what a killed packing leaves goes with it; the whole
// package is then renamed into place.
bool TPackageWriter::Pack(const TWorkFolder& work, const QString& path, TTaskProgress& progress)
{
    const QStringList files =
        QDir(work.path())
            .entryList({QStringLiteral("*") + TTableFiles::Extension()}, QDir::Files, QDir::Name);
    const QString packed = work.filePath(cPacked);
    bool written = false;
    try {
        written = TZipWriter::WriteFolder(work.path(), files, packed, [&](double share) {
            progress.Report(cTablesShare + int(share * (100 - cTablesShare)));
            return !progress.Cancelled();
        });
    } catch (const EVelloraError& error) {
        throw EVelloraError(
            QString(error.message())
                .replace(QDir::toNativeSeparators(packed),
                         QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    }
    if (!written)
        return false;
    const QString reason = work.MoveToPlace(cPacked, path);
    if (!reason.isEmpty())
        throw EVelloraError(QStringLiteral("TPackageWriter: cannot write %1: %2")
                                .arg(QDir::toNativeSeparators(path), reason));
    progress.Report(100);
    return true;
}

QList<QList<int>> TPackageWriter::Keys(const QList<int>& ids) const
{
    const TDefn& words = TDefn::Words();
    TTable species(FDefnServer.GetServer()->Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    QList<int> levels[3];
    QList<int> packedSpecies;
    QList<int> notes;
    for (int id : ids) {
        if (!species.FindKey({id}))
            throw EVelloraError(QStringLiteral("There is no species with id %1.").arg(id));
        for (TLevelType level : {ltSubClass, ltOrder, ltFamily}) {
            const int taxon = species.FieldByName(words.LevelToName(level)).AsInteger();
            if (!levels[level - ltSubClass].contains(taxon))
                levels[level - ltSubClass] << taxon;
        }
        packedSpecies << Packed(ltSpecies, id);
    }
    // The families' notes go with their species: the import adds them where they are missing.
    notes << packedSpecies;
    for (int family : levels[ltFamily - ltSubClass])
        notes << Packed(ltFamily, family);
    // In the order of the package's tables; the picture tables and the map come last and are
    // keyed by the species.
    QList<QList<int>> keys{ids, levels[0], levels[1], levels[2], notes};
    while (keys.size() < TSpeciesTables::Package().size())
        keys << packedSpecies;
    return keys;
}

bool TPackageWriter::WriteTables(const QString& folder, const QList<int>& ids,
                                 TTaskProgress& progress)
{
    const QList<TTableLayout> layouts = TSpeciesTables::Package();
    const QList<QList<int>> keys = Keys(ids);
    int total = 0;
    for (const QList<int>& tableKeys : keys)
        total += int(tableKeys.size());
    TSession session;
    session.Open();
    TDatabase database(session);
    database.SetDatabaseName(cPackageDb);
    database.SetDirectory(folder);
    database.Open();
    int done = 0;
    for (int t = 0; t < layouts.size(); ++t) {
        if (!WriteTable(session, layouts[t], keys[t], [&] {
                progress.Report(cTablesShare * ++done / total);
                return !progress.Cancelled();
            }))
            return false;
    }
    database.Close();
    return true;
}

bool TPackageWriter::WriteTable(TSession& session, const TTableLayout& layout,
                                const QList<int>& keys, const std::function<bool()>& step) const
{
    TTable source(FDefnServer.GetServer()->Session(), layout.Database, layout.Name);
    source.Open();
    const bool isNotes = layout.Name == TTableLayouts::Notes().Name;
    // The import refuses an empty map table, but does without one.
    if (layout.Name == TTableLayouts::LocationImage().Name &&
        std::none_of(keys.begin(), keys.end(), [&](int key) { return source.FindKey({key}); }))
        return true;
    TTable target(session, cPackageDb, layout.Name);
    TTableLayouts::CreateTable(target, layout);
    target.Open();
    // One transaction for the table: far quicker than one per record, and the folder is
    // thrown away on any failure anyway.
    target.StartTransaction();
    for (int key : keys) {
        if (source.FindKey({key}))
            CopyRecord(source, target, layout);
        // Every species has a notes record in the reference data; the import needs one too.
        else if (isNotes && IsSpecies(key))
            target.InsertRecord({key});
        if (!step())
            return false;
    }
    target.Commit();
    return true;
}
