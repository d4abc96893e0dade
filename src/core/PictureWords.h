#pragma once

#include <QString>

// The one wording for a file or stored picture that cannot be shown, wherever it is met: what
// it is, then why, when that is known.
inline QString NotAPicture(const QString& what, const QString& reason = QString())
{
    const QString words = QStringLiteral("%1 is not a picture Vellora can read").arg(what);
    return reason.isEmpty() ? words + '.' : words + QStringLiteral(" (") + reason + ").";
}
