#pragma once

#include "TKeyCommands.h"
#include "TKeyOptions.h"

#include <QString>

// The texts the key shows about itself: the whole help, from which its manual page is made,
// each command's own help, and the version.
class TKeyHelp
{
public:
    static QString Text();
    // The command's synopsis and the options it takes.
    static QString CommandText(const TKeyCommands::TCommand& command);
    static QString VersionText();

    // Whether the command takes the option.
    static bool Applies(const TKeyOptions::TOption& option, const TKeyCommands::TCommand& command);
};
