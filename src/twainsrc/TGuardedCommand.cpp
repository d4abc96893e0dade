/*
 * Runs a command and turns an EVelloraError or a standard exception into one error box headed by
 * the caller's name; other exception types pass on to the caller.
 */
#include "TGuardedCommand.h"

#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"

bool TGuardedCommand::Run(const QString& who, const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return true;
    } catch (const EVelloraError& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    // Windows line ends become single newlines so the box shows no doubled breaks.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ErrorDlg(who + QStringLiteral("\nError: ") + message);
    return false;
}
