#pragma once

#include <QStringList>
#include <functional>
#include <vector>

class TKeyData;
class TKeyOptions;
class TKeyOutput;
class TKeyVocabulary;

// What a command works on: the data with its group loaded and the search set, the words of the
// key and the command line.
struct TKeyContext
{
    TKeyData& FData;
    const TKeyVocabulary& FVocabulary;
    const TKeyOptions& FOptions;
};

// The sub-commands of the key, each answering into an output from the program's own services.
class TKeyCommands
{
public:
    struct TCommand
    {
        const char* FName;
        const char* FArguments;
        const char* FHelp;
        int FMinArguments;
        int FMaxArguments;
        // Takes the search options.
        bool FCriteria;
        // Works on the species of a group.
        bool FSpecies;
        // Empty for the command that shows the help, which reads no data.
        std::function<void(const TKeyContext&, TKeyOutput&)> FRun;
        // Answers from the match alone and names only the species in play, so that each
        // species is read no further than that needs.
        bool FListOnly = false;
        // Works on a file named in its arguments instead of the reference data, which it
        // neither opens nor needs.
        std::function<void(const TKeyOptions&, TKeyOutput&)> FRunOnFile = nullptr;
    };

    static const std::vector<TCommand>& Commands();
    // Raises EKeyUsage naming the nearest commands when there is no such command.
    static const TCommand& Find(const QString& name);
};
