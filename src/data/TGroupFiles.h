#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class TIniFiler;

// The species groups of the user directory: one list file "<name>.ids" per group in the
// settings' group folder.
class TGroupFiles
{
public:
    // The names of the group files, in alphabetical order whatever the letter case. A file
    // whose name begins with "." is not a group.
    static QStringList Names(const TIniFiler& iniFiler);
    static QString PathOf(const TIniFiler& iniFiler, const QString& name);
    static bool Exists(const TIniFiler& iniFiler, const QString& name);
    // "Default", in any letter case and with any surrounding spaces.
    static bool IsDefault(const QString& name);
    // The longest group name: its file name, and the name of the new file written beside it
    // while the group is saved, stay within the 255 bytes a file name may have, whatever the
    // characters (up to four bytes each).
    static constexpr int cMaxNameLength = 60;

    // Why a name that CheckValidName accepts still cannot name a group: a group is listed by
    // the part of its file name before the first ".", so a name holding one would come back
    // under another name, or not at all; a control character or a name too long for a file
    // name would only fail when the group is saved. Empty when the name can be used.
    static QString NameProblem(const QString& name);
    // Adds the ids the group does not list yet, each on a line of its own; every line already in
    // the file stays as it is. A group without a file gets one. Raises naming `who` when the
    // file cannot be read or written, which then stays as it was.
    static void Add(const TIniFiler& iniFiler, const QString& name, const QList<int32_t>& ids,
                    const QString& who);
    // Gives the group's file the new name, replacing a group of that name. A group never saved
    // has no file and needs nothing done. Raises with the system's reason when it fails.
    static void Rename(const TIniFiler& iniFiler, const QString& from, const QString& to);
};
