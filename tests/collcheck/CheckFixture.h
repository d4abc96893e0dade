#pragma once

#include "ServerFixture.h"
#include "collcheck/TCheckFinding.h"

#include <QList>
#include <functional>

class TTable;

// What a finding of the fixture is, without its words: the species by id.
struct TExpectedFinding
{
    TCheckSeverity Severity;
    TCheckKind Kind;
    QList<int> Ids;
    // A part of the message that names what is wrong.
    const char* Says;
};

// A data folder of eight species, each fault of the collection check put in by hand:
//   2      a Latin name of one word;
//   1      and 65000 share a common name, written with other letter case and blanks;
//   65000  the highest id, fewer than a thousand from the last;
//   3, 4   the same states: told apart by nothing, in either matching;
//   7, 8   told apart by their cross-sections, unless the variation of 7 counts (fuzzy);
//   5      medulla and hair tip unknown, no maximum diameter, no medulla pictures, a
//          cross-section whose state has no picture, no map, and notes without a word in them.
// Every other species is whole, with pictures on every page, a map and notes.
class CheckFixture : public ServerFixture
{
protected:
    void SetUp() override;

    // The findings the check must report, errors first, then by kind and first species.
    static QList<TExpectedFinding> Expected();
    // The species' ids of a finding.
    static QList<int> IdsOf(const TCheckFinding& finding);
    // Runs change on the reference species table of the fixture, as another program would.
    void ChangeSpecies(const std::function<void(TTable& species)>& change) const;
};
