#pragma once

#include "TKeyCommands.h"

#include <QString>
#include <QStringList>

// The program vellora-key: reads the command line, opens the data, runs one sub-command and
// writes its answer. Exit status 0 on success, 2 for a command line or data it cannot use,
// 1 for any other failure, or the command's own for an answer that reports a failure (a check
// that found errors); messages go to the error stream.
class TKeyTool
{
public:
    // Finds the run of a command of TKeyMediaCommands, in the program that holds them.
    using TMediaFind = const TKeyCommands::TRun& (*)(const QString& name);

    // media is null in the program that hands those commands to the one that holds them.
    static int Run(const QStringList& args, TMediaFind media);

private:
    static int run(const QStringList& args, TMediaFind media);
};
