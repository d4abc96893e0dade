#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The installation log. Lines are kept in memory until the destination is known; OpenLog then
// writes "install.log" there with a header and everything collected so far, and every later
// line goes straight to the file, flushed, so the log of an interrupted run is still readable.
class TInstallLog
{
public:
    static inline const QString cLogFileName = QStringLiteral("install.log");

    void Log(const QString& text);
    // Raises EVelloraError when the log file cannot be created.
    void OpenLog(const QString& folder);
    void CloseLog(bool succeeded);
    // Closes the log file and removes it; later lines are kept in memory only.
    void DiscardLog();

    bool IsOpen() const { return FLogOpen; }
    QString FileName() const { return FLogFile.fileName(); }
    // Every line logged so far, in order, whether or not it reached the file.
    const QStringList& Lines() const { return FLines; }

private:
    void writeLine(const QString& text);

    QFile FLogFile;
    QStringList FLogList;
    QStringList FLines;
    bool FLogOpen = false;
};
