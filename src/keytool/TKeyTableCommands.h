#pragma once

class TKeyOutput;
struct TKeyContext;

// The commands that bring species in and send them out: "import-table" and "export-table" (a
// spreadsheet, CSV, in one layout both ways) and "import-sdd" (an SDD 1.1 document).
class TKeyTableCommands
{
public:
    static void Import(const TKeyContext& c, TKeyOutput& out);
    static void Export(const TKeyContext& c, TKeyOutput& out);
    static void ImportSdd(const TKeyContext& c, TKeyOutput& out);
};
