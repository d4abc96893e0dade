#include "TShortcuts.h"

#include "SetupCommon.h"
#include "TInstallLog.h"
#include "core/AtomicWrite.h"
#include "core/Common.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString cGroup = QStringLiteral("applications/Vellora");
const QString cProgram = QStringLiteral("vellora");
const QString cIcon = QStringLiteral("vellora.svg");

struct TGroupLink
{
    const char* name;
    const char* target;
};
constexpr TGroupLink cGroupLinks[] = {{"/Vellora.desktop", "vellora"},
                                      {"/Vellora Help.desktop", "vellora-help.html"},
                                      {"/Vellora Manual.desktop", "manual.pdf"},
                                      {"/Read Me.desktop", "readme.txt"}};

// A value of a desktop entry keeps its characters literally only with these escaped.
QString escapeValue(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line, quoted so that no character of the path can end the argument,
// expand a variable or stand for a field code.
QString execArgument(const QString& path)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return escapeValue(quoted + u'"');
}

} // namespace

TShortcuts::TShortcuts(TInstallLog& log) : FLog(log) {}

QString TShortcuts::DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The system's menu folder is the first of the data folders shared by every user.
QString TShortcuts::ProgramsFolder(bool allUsers)
{
    if (!allUsers)
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + cGroup;
    const QStringList shared =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(1);
    if (shared.isEmpty() || !IsWriteable(shared.first()))
        return QString();
    return shared.first() + "/" + cGroup;
}

QStringList TShortcuts::ShortcutFolders()
{
    QStringList folders{DesktopFolder(), ProgramsFolder(false)};
    const QString common = ProgramsFolder(true);
    if (!common.isEmpty())
        folders << common;
    return folders;
}

QStringList TShortcuts::CreateShortcuts(const QString& targetFolder, bool addIcon, bool allUsers)
{
    QStringList made;
    if (addIcon) {
        // There is no desktop shared by all users: the shortcut goes on the user's own.
        const QString desktop = DesktopFolder();
        if (desktop.isEmpty()) {
            FLog.Log("Vellora failed to get desktop folder path.");
        } else {
            FLog.Log("Creating desktop shell links in " + desktop);
            QDir().mkpath(desktop);
            const QString name = QStringLiteral("/Vellora.desktop");
            link(desktop, targetFolder + "/" + cProgram, name, made);
            FLog.Log("Vellora icon placed on desktop  with TargetPath of " + targetFolder +
                     " and TargetName of " + name);
        }
    }
    const QString group = programsFolder(allUsers);
    Setup::EmptyFolder(group);
    QDir().mkpath(group);
    for (const TGroupLink& entry : cGroupLinks) {
        const QString target = targetFolder + "/" + entry.target;
        link(group, target, entry.name, made);
        FLog.Log("Program group " + QString(entry.name) + "created with target " + target);
    }
    return made;
}

QString TShortcuts::programsFolder(bool allUsers)
{
    const QString common = allUsers ? ProgramsFolder(true) : QString();
    if (!common.isEmpty())
        return common;
    if (allUsers)
        FLog.Log("Vellora failed to get special folder location for start programs.");
    return ProgramsFolder(false);
}

void TShortcuts::link(const QString& folder, const QString& target, const QString& name,
                      QStringList& made)
{
    if (CreateLink(folder, target, name))
        made << folder + name;
    else
        FLog.Log("Unable to create the shortcut " + folder + name);
}

bool TShortcuts::CreateLink(const QString& folder, const QString& target, const QString& name)
{
    const QString file = folder + name;
    QFile::remove(file);
    try {
        WriteFileAtomic(file, EntryText(target, name), QStringLiteral("TShortcuts.CreateLink"));
    } catch (const EVelloraError&) {
        return false;
    }
    // Desktops start only entries marked executable.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return true;
}

// Every entry is an application, so menus and application grids list them all: the program
// itself, or the desktop's own opener for a document, which picks the viewer by its type.
QByteArray TShortcuts::EntryText(const QString& target, const QString& name)
{
    const QFileInfo info(target);
    const bool program = info.fileName() == cProgram;
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += "Type=Application\n";
    text += "Name=" + escapeValue(QFileInfo(name).completeBaseName()) + "\n";
    text += "Exec=" + QString(program ? "" : "xdg-open ") + execArgument(info.absoluteFilePath()) +
            "\n";
    if (program)
        text += "Path=" + escapeValue(info.absolutePath()) + "\n";
    text += "Icon=" + escapeValue(info.absolutePath() + "/" + cIcon) + "\n";
    text += "Terminal=false\n";
    text += "Categories=Science;Biology;\n";
    return text.toUtf8();
}
