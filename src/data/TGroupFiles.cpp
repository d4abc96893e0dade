/*
 * Keeps species groups as list files in the settings' group folder, with the group name as each
 * file's stem. Names reads the groups back from the directory, PathOf builds each path, and Add
 * and Rename change one file at a time. NameProblem holds back names that would not survive that
 * round trip, so it belongs before PathOf for a new name.
 */
#include "TGroupFiles.h"

#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/TGroupFile.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

QStringList TGroupFiles::Names(const TIniFiler& iniFiler)
{
    QStringList names;
    const QDir dir(iniFiler.GetSpecListDir());
    // Hidden and system files are listed too; names starting with "." are then dropped, and
    // "A.ids" and "A.bak" give the one name "A".
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.startsWith(u'.'))
            continue;
        const QString name = entry.section(u'.', 0, 0);
        if (!names.contains(name))
            names << name;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString TGroupFiles::PathOf(const TIniFiler& iniFiler, const QString& name)
{
    return iniFiler.GetSpecListDir() + u'/' + name + cIds;
}

bool TGroupFiles::Exists(const TIniFiler& iniFiler, const QString& name)
{
    return QFileInfo(PathOf(iniFiler, name)).isFile();
}

bool TGroupFiles::IsDefault(const QString& name)
{
    return equals(name, cDefault);
}

// A name with a line break would be shown quoted across lines, so the control characters are
// named without the name.
QString TGroupFiles::NameProblem(const QString& name)
{
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return "That group name cannot be used.\r\nA group name may not contain line breaks, "
               "tabs or other control characters.";
    const QString refused = "The group name \"" + name + "\" cannot be used.\r\n";
    if (name.contains(u'.'))
        return refused + "A group name may not contain a full stop (\".\").";
    // size counts UTF-16 units, so a character outside the Basic Multilingual Plane uses two of
    // the 60.
    if (name.size() > cMaxNameLength)
        return refused +
               QString("A group name may have at most %1 characters.").arg(cMaxNameLength);
    return {};
}

void TGroupFiles::Add(const TIniFiler& iniFiler, const QString& name, const QList<int32_t>& ids,
                      const QString& who)
{
    // The file is read before the ids are added so that its existing lines are written back with
    // them.
    TGroupFile file(PathOf(iniFiler, name));
    file.Read(who);
    file.Add(ids);
    file.Write(who);
}

// rename(2) rather than QFile::rename: it replaces the target in one step, so the user's answer
// to "overwrite?" never leaves both groups gone.
void TGroupFiles::Rename(const TIniFiler& iniFiler, const QString& from, const QString& to)
{
    const QString oldPath = PathOf(iniFiler, from);
    if (!QFileInfo::exists(oldPath))
        return;
    const QString newPath = PathOf(iniFiler, to);
    // encodeName turns each path into the local 8-bit file-name encoding that std::rename takes.
    if (std::rename(QFile::encodeName(oldPath).constData(),
                    QFile::encodeName(newPath).constData()) != 0)
        throw EVelloraError("TSelectSppForm.RenameBnClick: Unable to rename the group " + from +
                            " to " + to + ":\r\n" + QString::fromLocal8Bit(std::strerror(errno)));
}
