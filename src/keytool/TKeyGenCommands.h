#pragma once

class TKeyOutput;
struct TKeyContext;

// The commands that generate keys on paper from the species in play: "diagnose", what tells
// one species from the others, and "key", a dichotomous key as text, HTML or JSON.
class TKeyGenCommands
{
public:
    static void Diagnose(const TKeyContext& c, TKeyOutput& out);
    static void Key(const TKeyContext& c, TKeyOutput& out);
};
