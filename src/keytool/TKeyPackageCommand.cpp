/*
 * Runs export-package. It refuses "-" as a target and checks the file name. It then chooses the
 * species ids, from the names given or else from the whole group, and writes them through
 * TPackageWriter with progress on a terminal. The answer gives the file's absolute path and the
 * ids written.
 */
#include "TKeyPackageCommand.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyProgress.h"
#include "TKeyTarget.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "refdata/TPackageWriter.h"
#include "refdata/TTaskProgress.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {
const QString cCommand = QStringLiteral("export-package");

// The species named after the file, or else every species of the group.
QList<int> ChosenIds(const TKeyContext& c)
{
    // The first argument is the package file, so the species names start at the second.
    const QStringList names = c.FOptions.Arguments().mid(1);
    if (!names.isEmpty() && c.FOptions.Has(QStringLiteral("group")))
        throw EKeyUsage(QStringLiteral("%1 takes --group or the species, not both").arg(cCommand));
    QList<int> ids;
    for (const QString& name : names)
        ids << c.FData.FindSpecies(name).FId;
    const TSpeciesList& group = c.FData.Species();
    // The whole group is taken only when no names were given, in the list's own order.
    for (int i = 0; names.isEmpty() && i < group.Count(); ++i)
        ids << group.GetId(i);
    // This can only be reached with no names and an empty group, since each name adds one id.
    if (ids.isEmpty())
        throw EKeyUsage(
            QStringLiteral("the group %1 holds no species to export").arg(c.FData.Group()));
    return ids;
}
} // namespace

void TKeyPackageCommand::Run(const TKeyContext& c, TKeyOutput& out)
{
    const QString fileName = c.FOptions.Arguments().first();
    // A package is written as a file, so the standard-output convention "-" is refused before
    // anything is read.
    if (fileName == QLatin1String("-"))
        throw EKeyUsage(QStringLiteral("%1 writes a file, not the standard output; name the "
                                       "package")
                            .arg(cCommand));
    // The target is checked before any species is looked up, so a bad target fails first.
    TKeyTarget::Check(cCommand, fileName, c.FData.IniFiler().FDataDir);
    const QList<int> ids = ChosenIds(c);
    TKeyProgress shown;
    // TTaskProgress reports a percentage, which is shown as "N of 100".
    TTaskProgress progress(
        [&shown](int percent) { shown.Step(QStringLiteral("Writing the package"), percent, 100); });
    TPackageWriter(c.FData.DefnServer()).Write(fileName, ids, progress);
    // The progress line is cleared before the answer is written.
    shown.Finish();
    QJsonArray written;
    for (int id : ids)
        written.append(id);
    out.Json()[QStringLiteral("file")] = QFileInfo(fileName).absoluteFilePath();
    out.Json()[QStringLiteral("species")] = written;
    out.Line(QStringLiteral("Wrote %1 species to %2").arg(ids.size()).arg(fileName));
}
