#pragma once

class TKeyOutput;
struct TKeyContext;

// The command "export-package": a package of reference species, in the form the program's
// import reads, of the species named or of those of the group.
class TKeyPackageCommand
{
public:
    static void Run(const TKeyContext& c, TKeyOutput& out);
};
