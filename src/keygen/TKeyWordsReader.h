#pragma once

#include "TKeyWords.h"

class TDefn;
class TSession;

// Reads the words and drawings of a written key from the definition tables of the data, and
// the names of the places on the map the key uses from the dictionary.
class TKeyWordsReader
{
public:
    static TKeyWords Read(TSession& session, TDefn& defn, bool stateMap);
};
