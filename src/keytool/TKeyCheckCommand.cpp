/*
 * Runs the collection check on the reference data, showing its progress as it goes through the
 * species, then writes every finding, as a JSON array of entries or as lines of the report. The
 * exit status is set to cErrorsFound when any finding counts as an error.
 */
#include "TKeyCheckCommand.h"

#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyOutput.h"
#include "TKeyProgress.h"
#include "TUtf8Buffer.h"
#include "collcheck/TCheckReport.h"
#include "collcheck/TCollectionCheck.h"

#include <memory>

void TKeyCheckCommand::Run(const TKeyContext& c, TKeyOutput& out)
{
    TKeyProgress progress;
    TCollectionCheck check(c.FData.DefnServer());
    // The callback always returns true, so the check is never cancelled from here.
    check.SetProgress([&progress](int done, int total) {
        progress.Step(QStringLiteral("Checking species"), done, total);
        return true;
    });
    // Kept until the answer is written, a line at a time: a large collection's report runs to
    // hundreds of megabytes, which are never held whole.
    const auto findings =
        std::make_shared<const TCheckFindings>(check.Run(c.FData.IniFiler().FLocStateMap));
    progress.Finish();
    const int speciesCount = check.SpeciesCount();
    if (out.IsJson()) {
        out.Json() = TCheckReport::JsonCounts(speciesCount, *findings);
        // Entries are indented to sit inside the answer's object: no findings give "[]", two give
        // "[", each entry on its own line after eight spaces, separated by commas, and "]" on a
        // line indented four.
        out.JsonText(QStringLiteral("findings"), [findings](TUtf8Buffer& json) {
            json.Raw("[");
            for (qsizetype i = 0; i < findings->size(); ++i) {
                json.Raw(i == 0 ? "\n        " : ",\n        ");
                TKeyOutput::JsonEntry(json, TCheckReport::JsonFinding((*findings)[i]));
                json.EntryDone();
            }
            json.Raw(findings->isEmpty() ? "]" : "\n    ]");
        });
    } else {
        // The text lines capture the shared findings and the count by value, so they can be
        // written after Run returns.
        out.Lines([findings, speciesCount](TUtf8Buffer& text) {
            TCheckReport::EachLine(speciesCount, *findings, [&text](const QString& line) {
                text.Text(line);
                text.Raw("\n");
                text.EntryDone();
            });
        });
    }
    // The status depends only on the error count, in JSON and text alike.
    if (TCollectionCheck::ErrorCount(*findings) > 0)
        out.SetStatus(cErrorsFound);
}
