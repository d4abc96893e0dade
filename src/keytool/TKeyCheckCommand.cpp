#include "TKeyCheckCommand.h"

#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyOutput.h"
#include "TKeyProgress.h"
#include "collcheck/TCheckReport.h"
#include "collcheck/TCollectionCheck.h"

void TKeyCheckCommand::Run(const TKeyContext& c, TKeyOutput& out)
{
    TKeyProgress progress;
    TCollectionCheck check(c.FData.DefnServer());
    check.SetProgress([&progress](int done, int total) {
        progress.Step(QStringLiteral("Checking species"), done, total);
        return true;
    });
    const TCheckFindings findings = check.Run(c.FData.IniFiler().FLocStateMap);
    progress.Finish();
    // A large collection's report runs to hundreds of megabytes: only the form asked for is made.
    if (out.IsJson())
        out.Json() = TCheckReport::Json(check.SpeciesCount(), findings);
    else
        out.Text(TCheckReport::Text(check.SpeciesCount(), findings));
    if (TCollectionCheck::ErrorCount(findings) > 0)
        out.SetStatus(cErrorsFound);
}
