#pragma once

#include <functional>

class TDefnServer;
class TSpeciesRecord;

// Every reference species record in the order of the ids, without its taxa: the species table
// and the tables of notes, pictures and maps are walked side by side, each opened once, so that
// reading every species costs one pass over each table. One record is held at a time.
class TRecordWalk
{
public:
    // False ends the walk.
    using TVisit = std::function<bool(const TSpeciesRecord& record)>;

    static void Walk(TDefnServer& defnServer, const TVisit& visit);
};
