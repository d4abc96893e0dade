/*
 * Collects installer log lines in memory until OpenLog names a folder. OpenLog then writes a
 * header and the held lines to a file, and every later line goes straight to that file. FLines
 * keeps every line whatever happens, so the whole log is still at hand after DiscardLog has
 * removed the file.
 */
#include "TInstallLog.h"

#include "core/EVelloraError.h"

#include <QDateTime>
#include <QSysInfo>

void TInstallLog::Log(const QString& text)
{
    FLines << text;
    // Until OpenLog runs, lines wait in FLogList; OpenLog writes them after the header and empties
    // the list.
    if (FLogOpen)
        writeLine(text);
    else
        FLogList << text;
}

void TInstallLog::OpenLog(const QString& folder)
{
    // Reopening first closes the earlier file with the success ending.
    if (FLogOpen)
        CloseLog(true);
    FLogFile.setFileName(folder + "/" + cLogFileName);
    if (!FLogFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EVelloraError("Unable to create the log file " + FLogFile.fileName() + ": " +
                            FLogFile.errorString());
    FLogOpen = true;
    const QDateTime now = QDateTime::currentDateTime();
    writeLine("Vellora 1.00 install log " + now.toString("dd/MM/yyyy") + " at " +
              now.toString("hh:mm:ss"));
    writeLine("Host system " + QSysInfo::prettyProductName() + " " + QSysInfo::kernelType() + " " +
              QSysInfo::kernelVersion());
    writeLine(QString());
    for (const QString& line : std::as_const(FLogList))
        writeLine(line);
    FLogList.clear();
}

void TInstallLog::CloseLog(bool succeeded)
{
    if (!FLogOpen)
        return;
    writeLine(QString());
    writeLine(succeeded
                  ? QStringLiteral("Finished successfully")
                  : QStringLiteral("WARNING! Vellora 1.00 installation has failed or aborted"));
    FLogFile.close();
    FLogOpen = false;
}

void TInstallLog::DiscardLog()
{
    if (!FLogOpen)
        return;
    FLogFile.close();
    FLogFile.remove();
    FLogOpen = false;
}

// Messages carry Windows line breaks; the file gets the platform's.
void TInstallLog::writeLine(const QString& text)
{
    QString line = text;
    // A lone \r also ends a line, so "a\r\nb\rc" is written as three lines.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FLogFile.write((line + "\n").toUtf8());
    FLogFile.flush();
}
