#pragma once

#include "KeyRun.h"
#include "ServerFixture.h"

// The hand-checked key of four species (FixtureKeyRows.h) written as reference tables in a
// temporary data directory, with a user directory beside it, for vellora-key to read. Species
// id n is called "Species n" and "Common n"; the states are labelled "L1", "L2" and so on.
class KeyFixture : public ServerFixture
{
protected:
    void SetUp() override;

    // Runs vellora-key on the fixture's directories.
    TKeyRun Run(const QStringList& args) { return RunKey(DataDir(), UserDir(), args); }

    // The values each species adds to its row before the tables are written.
    virtual TRecord Extra(int /*id*/) const { return {}; }
};
