#pragma once

#include "TNameLookup.h"
#include "core/Vocabulary.h"

#include <QString>
#include <vector>

class TBaseDefnServer;
class TDefn;

// The words of the key as its command line uses them: each feature's option name and display
// name, and the states a criterion may name, read from the definition tables of the data.
class TKeyVocabulary
{
public:
    struct TState
    {
        int FCode = 0;
        QString FName;
    };
    struct TFeature
    {
        TDiagFeature FFeature = dfNone;
        // The option that sets its criterion, also its key in JSON.
        QString FOption;
        QString FName;
        // Empty for the measurements.
        QString FUnit;
        // The states a criterion may name; empty for the measurements.
        std::vector<TState> FStates;
        // Finds a state by its name or code.
        TNameLookup FLookup{QString()};
        // The location's states stand on the state map, its regions on the region map.
        bool FStateMap = false;
    };

    // Reads the states of every picture feature through server, and the location names.
    void Read(TBaseDefnServer& server, TDefn& defn);

    const std::vector<TFeature>& Features() const { return FFeatures; }
    // The feature whose criterion the option sets, or nullptr.
    const TFeature* ByOption(const QString& option) const;
    // The feature that describes df; the location by the map in use.
    const TFeature& ByFeature(TDiagFeature df, bool stateMap) const;
    // Option names in the order of the features.
    static QStringList OptionNames();

private:
    void addLocation(TDefn& defn, bool stateMap);

    std::vector<TFeature> FFeatures;
};
