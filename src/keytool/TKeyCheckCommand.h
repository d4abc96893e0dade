#pragma once

class TKeyOutput;
struct TKeyContext;

// The command "check": the collection report on the reference data, every finding with its
// species; the exit status tells a script whether errors were found.
class TKeyCheckCommand
{
public:
    // The exit status of a check that found errors.
    static constexpr int cErrorsFound = 3;

    static void Run(const TKeyContext& c, TKeyOutput& out);
};
