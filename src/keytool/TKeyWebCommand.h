#pragma once

class TKeyOutput;
struct TKeyContext;

// The command "export-web": the key published as a static web site in a folder, for the
// species of the group.
class TKeyWebCommand
{
public:
    static void Run(const TKeyContext& c, TKeyOutput& out);
};
