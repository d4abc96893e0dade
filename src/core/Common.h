#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Text trimming and splitting, checks of names and paths typed by the user, and questions
// about the drive (the mounted file system) a path lives on. Only the space counts as white
// space here.

QString btrim(const QString& text);
// Cuts the first token off text: the part before the first delimiter, trimmed, with text left
// holding the part after it. Without a delimiter the token is all of text, untrimmed, and text
// becomes empty.
QString Parse(QChar delimiter, QString& text);
// Equal after trimming and ignoring letter case.
bool equals(const QString& text1, const QString& text2);
// The text as a finder compares it: lower case and without accents. Each character folds to one
// character, so a position in the folded text is the same position in the original.
QString FoldForFind(const QString& text);

// The nine characters no file or directory name may hold.
inline const QString cForbiddenNameChars = QStringLiteral("\\/:*?\"<>|");

// Not empty and free of forbidden and control characters; otherwise shows InvalidNameMessage (or
// ControlCharProblem) in the error box. Talks to the user, so it is built with the widgets.
bool CheckValidName(const QString& name);
QString InvalidNameMessage(const QString& name);
// Free of forbidden characters; the empty name passes.
bool CheckValidFileName(const QString& name);

// A C0 or C1 control character or DEL (U+0000-U+001F, U+007F-U+009F): a name may not hold one,
// and a terminal sent one would obey it rather than show it.
constexpr bool IsControlChar(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
// Why a name given for field ("Latin name") cannot be kept because of a control character in it;
// empty when it holds none.
QString ControlCharProblem(const QString& field, const QString& name);
// The escape that shows a control character: "\u001b", the form JSON uses.
QByteArray ControlCharEscape(char16_t c);
// The text with each control character written as its escape, so that a terminal shows it; with
// keepLineFeeds the line feeds that split the text into lines stay. A text without any is
// returned as it is, without a copy.
QString ShowControlChars(const QString& text, bool keepLineFeeds = false);
// Every component of the path passes validName (by default CheckValidFileName). With update the
// path is replaced by the same path with each component trimmed of spaces, when it is valid.
bool CheckValidPath(QString& path, bool update,
                    bool (*validName)(const QString&) = CheckValidFileName);

// The directory exists and a file can be created, written and deleted in it.
bool IsWriteable(const QString& dir);
// The path's drive is fixed or remote and the deepest existing directory of the path below the
// drive's root can be written; a path whose only existing directory is the root passes on the
// drive type alone.
bool IsFixedWriteableDrive(const QString& path);
// The folder where a user directory can be made: the user's data folder with a trailing "/"
// when it can be written, else empty.
QString FindWriteableDrive();
// The path's drive is a fixed disk or a CD-ROM.
bool IsLocalDrive(const QString& path);

// The drive of a path is the mount point of its deepest existing directory; only an absolute
// path has one.
enum TDriveType
{
    dtNone,    // no drive: relative or empty path
    dtUnknown, // a file system that keeps nothing on a disk: tmpfs, proc, ...
    dtFixed,
    dtRemote,
    dtCDRom
};

TDriveType DriveType(const QString& path);
TDriveType FileSystemDriveType(const QByteArray& fileSystemType, const QByteArray& device);
