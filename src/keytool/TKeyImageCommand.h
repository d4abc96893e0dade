#pragma once

#include <QString>

class TKeyOutput;
struct TKeyContext;

// "describe" of a recorded image, named image:FEATURE/SAMPLE/NUMBER (FEATURE one of
// cross-section, medulla, cuticle): what the program's compare panel says of it, its
// calibration and measurements, and the user's notes on it.
class TKeyImageCommand
{
public:
    // Whether the argument names a recorded image rather than a species.
    static bool Names(const QString& argument);
    static void Describe(const TKeyContext& c, TKeyOutput& out);
};
