/*
 * Runs the collection check in a fixed order: it loads every reference species item, then walks
 * the full records for per-record problems and shared names, then finds the sets that exact and
 * fuzzy matching cannot separate, then the states without pictures, then the ids. The loaded items
 * in FItems feed the separation, picture and id checks, and their count sets the progress total,
 * so they are read first. A progress callback can stop the run between species or between the two
 * matchings, and Run then returns no findings.
 */
#include "TCollectionCheck.h"

#include "TInseparableSets.h"
#include "TRecordCheck.h"
#include "TRecordWalk.h"
#include "TStatePictureCheck.h"
#include "core/TSpeciesItem.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "keygen/TAcceptedStates.h"
#include "refdata/TSpeciesRecord.h"
#include "refdata/TSpeciesValidator.h"
#include "refdata/TSpeciesWriter.h"

#include <QHash>
#include <algorithm>
#include <tuple>

// Only the reference is kept, so the server must outlive the check.
TCollectionCheck::TCollectionCheck(TDefnServer& defnServer) : FDefnServer(defnServer) {}

TCollectionCheck::~TCollectionCheck() = default;

int TCollectionCheck::ErrorCount(const TCheckFindings& findings)
{
    return int(std::count_if(findings.begin(), findings.end(),
                             [](const TCheckFinding& f) { return f.Severity == csError; }));
}

TCheckFindings TCollectionCheck::Run(bool stateMap)
{
    // A stop from an earlier run is cleared here; once set, FStopped stays set until the next Run.
    FStopped = false;
    ReadSpecies();
    TCheckFindings findings;
    CheckRecords(findings);
    // A stop during the records makes the first Tell here fail at once, so the separation is
    // skipped and the run ends empty rather than partial.
    CheckSeparation(stateMap, findings);
    if (FStopped)
        return {};
    findings << TStatePictureCheck::Findings(FDefnServer.GetServer()->Session(), Species());
    CheckIds(findings);
    // Findings without species, such as the warning on ids in use, sort as id 0.
    const auto firstId = [](const TCheckFinding& f) {
        return f.Species.isEmpty() ? 0 : f.Species.front().Id;
    };
    // Ascending by severity value, then kind value, then first species id; the stable sort keeps
    // ties, such as several findings on one species, in the order the checks added them.
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const TCheckFinding& a, const TCheckFinding& b) {
                         return std::tuple(a.Severity, a.Kind, firstId(a)) <
                                std::tuple(b.Severity, b.Kind, firstId(b));
                     });
    return findings;
}

bool TCollectionCheck::Tell(int done)
{
    // The species, then exact and fuzzy matching.
    const int total = int(FItems.size()) + 2;
    // For 150 species the total is 152: the records report 0 to 149, exact matching 150 and fuzzy
    // 151. Once stopped, the callback is not called again.
    if (!FStopped && FProgress && !FProgress(done, total))
        FStopped = true;
    return !FStopped;
}

void TCollectionCheck::ReadSpecies()
{
    FItems.clear();
    TSpeciesLoad load;
    load.ReferenceTable = true;
    FDefnServer.WalkReferenceSpecies(load, [this](const TSpeciesItem& item) {
        // Each item handed over is copied into one FItems owns, since Species() hands out pointers
        // to them after the walk.
        FItems.push_back(std::make_unique<TSpeciesItem>(item));
    });
}

TCheckSpecies TCollectionCheck::SpeciesOf(const TSpeciesItem& item) const
{
    return {item.FId, item.FLatin.trimmed(), item.FCommon.trimmed()};
}

void TCollectionCheck::CheckRecords(TCheckFindings& findings)
{
    // Grows by one per record, so its size is also the step reported to Tell.
    QList<TCheckSpecies> named;
    TRecordWalk::Walk(FDefnServer, [&](const TSpeciesRecord& record) {
        if (!Tell(int(named.size())))
            return false;
        findings << TRecordCheck::Findings(record);
        named << TRecordCheck::SpeciesOf(record);
        return true;
    });
    CheckSharedNames(named, findings);
}

// A name two species share is refused by the editor for either of them.
void TCollectionCheck::CheckSharedNames(const QList<TCheckSpecies>& species,
                                        TCheckFindings& findings) const
{
    // Latin names first, then common names, each pass grouping on its own.
    for (const bool latin : {true, false}) {
        QHash<QString, QList<TCheckSpecies>> byName;
        QStringList order;
        for (const TCheckSpecies& one : species) {
            const QString& name = latin ? one.Latin : one.Common;
            if (name.trimmed().isEmpty())
                continue;
            // Names are grouped by the validator's key, so spellings it counts as one land
            // together.
            const QString key = TSpeciesValidator::NameKey(name);
            // QHash iterates in no fixed order; order keeps each key's first appearance so
            // findings follow the walk.
            if (!byName.contains(key))
                order << key;
            byName[key] << one;
        }
        for (const QString& key : order) {
            const QList<TCheckSpecies>& sharing = byName[key];
            // Three species with one Latin key give a single error listing all three and quoting
            // the first one's Latin name.
            if (sharing.size() < 2)
                continue;
            const TCheckSpecies& first = sharing.front();
            findings << TCheckFinding{
                csError, ckNames, sharing,
                QStringLiteral("%1 species share the %2 name \"%3\"; each needs a name of its own.")
                    .arg(sharing.size())
                    .arg(latin ? QStringLiteral("Latin") : QStringLiteral("common"),
                         latin ? first.Latin : first.Common)};
        }
    }
}

std::vector<const TSpeciesItem*> TCollectionCheck::Species() const
{
    // Pointers into FItems, valid until the next ReadSpecies clears it.
    std::vector<const TSpeciesItem*> species;
    for (const auto& item : FItems)
        species.push_back(item.get());
    return species;
}

void TCollectionCheck::CheckSeparation(bool stateMap, TCheckFindings& findings)
{
    const std::vector<const TSpeciesItem*> species = Species();
    // Named once each: a species may stand in many sets, which then share its names.
    QList<TCheckSpecies> names;
    for (const TSpeciesItem* item : species)
        names << SpeciesOf(*item);
    for (const bool fuzzy : {false, true}) {
        // Exact matching is step species.size() and fuzzy the next, so a cancel between them
        // leaves out the fuzzy sets.
        if (!Tell(int(species.size()) + (fuzzy ? 1 : 0)))
            return;
        const TAcceptedStates states(species, fuzzy, stateMap);
        // Sets hold indices into species, the list TAcceptedStates was built from, and names
        // follows it index for index.
        for (const std::vector<int>& set : TInseparableSets::Of(states)) {
            QList<TCheckSpecies> named;
            named.reserve(qsizetype(set.size()));
            for (int s : set)
                named << names[s];
            findings << TCheckFinding{
                csWarning, fuzzy ? ckFuzzySets : ckExactSets, named,
                QStringLiteral("No recorded feature tells these %1 species apart when matching "
                               "is %2.")
                    .arg(set.size())
                    .arg(fuzzy ? QStringLiteral("fuzzy") : QStringLiteral("exact"))};
        }
    }
}

// New species take the id above the highest, then the gaps below it; the tables hold ids up to
// TSpeciesWriter::cMaxSpeciesId.
void TCollectionCheck::CheckIds(TCheckFindings& findings) const
{
    const int limit = TSpeciesWriter::cMaxSpeciesId;
    const TSpeciesItem* highest = nullptr;
    // Ids outside 1 to the limit give one error each and never count as the highest.
    for (const auto& item : FItems) {
        if (item->FId > limit || item->FId < 1)
            findings << TCheckFinding{csError,
                                      ckIds,
                                      {SpeciesOf(*item)},
                                      QStringLiteral("The id %1 is outside 1 to %2, the ids the "
                                                     "tables hold.")
                                          .arg(item->FId)
                                          .arg(limit)};
        else if (!highest || item->FId > highest->FId)
            highest = item.get();
    }
    // Counts every item, out-of-range ones included.
    const int left = limit - int(FItems.size());
    // At most one of the two warnings is given, the count left in all taking precedence: 1500 ids
    // left in all but 400 above the highest gives the second; 900 left in all gives the first.
    if (left < cIdMargin)
        findings << TCheckFinding{csWarning,
                                  ckIds,
                                  {},
                                  QStringLiteral("%1 of the %2 species ids are in use; %3 more "
                                                 "species fit.")
                                      .arg(FItems.size())
                                      .arg(limit)
                                      .arg(left)};
    else if (highest && limit - highest->FId < cIdMargin)
        findings << TCheckFinding{csWarning,
                                  ckIds,
                                  {SpeciesOf(*highest)},
                                  QStringLiteral("The highest id is %1; ids end at %2, so %3 more "
                                                 "species take new ids before the gaps below "
                                                 "are used.")
                                      .arg(highest->FId)
                                      .arg(limit)
                                      .arg(limit - highest->FId)};
}
