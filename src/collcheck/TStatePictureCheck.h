#pragma once

#include "TCheckFinding.h"

#include <vector>

class TSession;
class TSpeciesItem;

// The states species show as usual whose definition holds neither a photograph nor a drawing:
// the key's page of that feature shows a blank where the species' state should be.
class TStatePictureCheck
{
public:
    // One finding per such state, naming the species that show it, in the order of the features.
    static TCheckFindings Findings(TSession& session,
                                   const std::vector<const TSpeciesItem*>& species);
};
