#pragma once

#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <vector>

class TKeyData;
class TKeyOptions;
class TKeyOutput;
class TKeyVocabulary;
class TSpeciesItem;

// What a command works on: the data with its group loaded and the search set, the words of the
// key and the command line.
struct TKeyContext
{
    TKeyData& FData;
    const TKeyVocabulary& FVocabulary;
    const TKeyOptions& FOptions;
};

// The sub-commands of the key, each answering into an output from the program's own services.
// Those that read rich-text notes or write pictures, documents or packages are run by a program
// of their own (TKeyMediaCommands), so that an answer from the key alone loads none of the
// libraries they need.
class TKeyCommands
{
public:
    using TRun = std::function<void(const TKeyContext&, TKeyOutput&)>;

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
        // Empty for the command that shows the help, which reads no data, and for those of
        // FMedia.
        TRun FRun;
        // Answers from the match alone and names only the species in play, so that each
        // species is read no further than that needs.
        bool FListOnly = false;
        // Names the places of species without matching on them: --state or --region only
        // chooses the map.
        bool FPlaces = false;
        // Run by the program that holds TKeyMediaCommands.
        bool FMedia = false;
        // Works on a file named in its arguments instead of the reference data, which it
        // neither opens nor needs.
        std::function<void(const TKeyOptions&, TKeyOutput&)> FRunOnFile = nullptr;
    };

    static const std::vector<TCommand>& Commands();
    // Raises EKeyUsage naming the nearest commands when there is no such command.
    static const TCommand& Find(const QString& name);

    // The words every answer names a species with: {"id", "latin", "common"}, "Latin (Common)".
    static QJsonObject SpeciesJson(const TSpeciesItem& item);
    static QString SpeciesWords(const TSpeciesItem& item);
    // "1 species", "3 mismatches".
    static QString Plural(int count, const char* one, const char* many);
};
