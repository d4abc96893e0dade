#include "Common.h"
#include "ErrorDlg.h"

bool CheckValidName(const QString& name)
{
    if (!name.isEmpty() && CheckValidFileName(name))
        return true;
    ErrorDlg(InvalidNameMessage(name));
    return false;
}
