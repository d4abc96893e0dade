/*
 * Runs export-web: the target folder is checked to be named and outside the data directory,
 * TWebSite writes the key for the current group while progress is shown, then the folder, group
 * and counts go out as JSON and as a line of text.
 */
#include "TKeyWebCommand.h"

#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyProgress.h"
#include "TKeyTarget.h"
#include "refdata/TTaskProgress.h"
#include "webkey/TWebKeyData.h"
#include "webkey/TWebSite.h"

#include <QFileInfo>

void TKeyWebCommand::Run(const TKeyContext& c, TKeyOutput& out)
{
    const QString folder = c.FOptions.Arguments().first();
    TKeyTarget::Check(QStringLiteral("export-web"), folder, c.FData.IniFiler().FDataDir);
    TKeyData& data = c.FData;
    TWebKeyData key(data, data.IniFiler(), data.DefnServer(), data.Search());
    TWebSite site(key);
    TKeyProgress shown;
    // The site reports percent done, shown as a step out of 100.
    TTaskProgress progress([&shown](int percent) {
        shown.Step(QStringLiteral("Writing the web site"), percent, 100);
    });
    site.Write(folder, data.Group(), progress);
    shown.Finish();
    // The folder may be given relative; the JSON holds it absolute.
    out.Json()[QStringLiteral("folder")] = QFileInfo(folder).absoluteFilePath();
    out.Json()[QStringLiteral("group")] = data.Group();
    out.Json()[QStringLiteral("species")] = site.Species();
    out.Json()[QStringLiteral("pictures")] = site.Pictures();
    out.Line(QStringLiteral("Wrote the key to %1 species of group %2 as a web site in %3; open "
                            "index.html there in a browser")
                 .arg(site.Species())
                 .arg(data.Group(), folder));
}
