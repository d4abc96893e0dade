#pragma once

#include "TKeyCommands.h"

#include <QString>

// The commands that read rich-text notes or write pictures, documents and packages: differences,
// describe, export-sdd, export-package, export-web, and the spreadsheet and SDD commands. Linked
// only into the program that runs them, whose libraries (Qt's rich text and pictures, libzip) an
// answer from the key alone never loads.
class TKeyMediaCommands
{
public:
    // The run of the command of that name among them.
    static const TKeyCommands::TRun& Find(const QString& name);
};
