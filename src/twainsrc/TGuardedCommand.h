#pragma once

#include <QString>
#include <functional>

// Runs a command of the user's on the image store. A failure (a locked or read-only user
// folder, a full disk) is shown in the error box under the name of the operation that met it,
// and the command's caller learns that it failed.
class TGuardedCommand
{
public:
    // who: "<class>.<operation>"; true when the command ran through.
    static bool Run(const QString& who, const std::function<void()>& command);
};
