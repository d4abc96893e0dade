#pragma once

#include <QString>
#include <QStringList>

// The program that runs the commands of TKeyMediaCommands: beside vellora-key, as the build lays
// them out, or in ../libexec, as the package installs them.
class TKeyMediaProgram
{
public:
    // Its path; empty when it is in neither place.
    static QString Path();
    // Runs it with args in place of this process. Raises EVelloraError when it cannot be started.
    [[noreturn]] static void Exec(const QStringList& args);
};
