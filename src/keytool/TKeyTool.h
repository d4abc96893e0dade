#pragma once

#include <QString>
#include <QStringList>

// The program vellora-key: reads the command line, opens the data, runs one sub-command and
// writes its answer. Exit status 0 on success, 2 for a command line or data it cannot use,
// 1 for any other failure, or the command's own for an answer that reports a failure (a check
// that found errors); messages go to the error stream.
class TKeyTool
{
public:
    static int Run(const QStringList& args);

private:
    static int run(const QStringList& args);
};
