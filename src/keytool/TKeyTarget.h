#pragma once

#include <QString>

// The file a command is asked to write: refused, with EKeyUsage, when it has no name or lies
// in the data directory, which is never written to.
class TKeyTarget
{
public:
    static void Check(const QString& command, const QString& fileName, const QString& dataDir);
    // Whether path lies in dir or below it, links resolved as far as they exist.
    static bool Inside(const QString& path, const QString& dir);
};
