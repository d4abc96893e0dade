#pragma once

#include "TCheckFinding.h"

#include <functional>
#include <memory>
#include <vector>

class TDefnServer;
class TSpeciesItem;

// Examines every species of the reference data and tells what the key cannot use or cannot
// decide: species it cannot tell apart, features left unknown, pages without pictures, states
// shown without a picture, species without a map or notes, names that break the editor's rules,
// measurements missing or out of order, and ids running out. Reads the tables and changes nothing.
class TCollectionCheck
{
public:
    // Fewer ids left than this, above the highest or in all, is a warning.
    static constexpr int cIdMargin = 1000;

    // Told how far the check has got: a step per species read, then one for each matching
    // whose sets are found. False stops the check.
    using TProgress = std::function<bool(int done, int total)>;

    explicit TCollectionCheck(TDefnServer& defnServer);
    ~TCollectionCheck();

    void SetProgress(TProgress progress) { FProgress = std::move(progress); }
    // stateMap: whether exact matching looks at the states or at the habitat regions. Errors
    // first, then by kind in the order of TCheckKind, then by the species' ids. None when the
    // progress stopped the check.
    TCheckFindings Run(bool stateMap);
    int SpeciesCount() const { return int(FItems.size()); }
    bool Stopped() const { return FStopped; }

    static int ErrorCount(const TCheckFindings& findings);

private:
    void ReadSpecies();
    // Whether the check goes on after telling how far it has got.
    bool Tell(int done);
    void CheckRecords(TCheckFindings& findings);
    void CheckSeparation(bool stateMap, TCheckFindings& findings);
    void CheckSharedNames(const QList<TCheckSpecies>& species, TCheckFindings& findings) const;
    void CheckIds(TCheckFindings& findings) const;
    TCheckSpecies SpeciesOf(const TSpeciesItem& item) const;
    std::vector<const TSpeciesItem*> Species() const;

    TDefnServer& FDefnServer;
    TProgress FProgress;
    bool FStopped = false;
    std::vector<std::unique_ptr<TSpeciesItem>> FItems;
};
