/*
 * Accepts a typed name or shows why not; a control character is reported before forbidden
 * characters.
 */
#include "Common.h"
#include "ErrorDlg.h"

bool CheckValidName(const QString& name)
{
    const QString controlProblem = ControlCharProblem(QStringLiteral("name"), name);
    if (!name.isEmpty() && CheckValidFileName(name) && controlProblem.isEmpty())
        return true;
    ErrorDlg(controlProblem.isEmpty() ? InvalidNameMessage(name) : controlProblem);
    return false;
}
