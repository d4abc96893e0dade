/*
 * Starts the data services on the built sample data in the order the main window does: the
 * settings first, then the definition server linked back to them, the user tables and the species
 * lists, and the search last, since it is given both. AllSpecies and Visible read the species
 * table directly, so tests can compare it with what the server's match keeps. The destructor
 * closes the search's data sets.
 */
#include "SampleServices.h"
#include "TestFolders.h"

#include "TestMain.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TQuery.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");
} // namespace

void TQuietMainForm::ShowError(const QString& text)
{
    ADD_FAILURE() << text.toStdString();
}

TSampleServices::~TSampleServices()
{
    FSearch.CloseDataSets();
}

bool TSampleServices::Start(TMode mode, const QString& dataDir)
{
    // Only species.dat is checked, and its absence fails the test instead of starting on an empty
    // folder.
    if (!QFileInfo::exists(cDataDir + QStringLiteral("/Hierarchy/species.dat"))) {
        ADD_FAILURE() << "build the sample data first";
        return false;
    }
    // The user folder under the test home is reused from run to run, and mkpath leaves existing
    // folders as they are.
    const QString userDir = testHome() + QStringLiteral("/SampleUser");
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        QDir().mkpath(userDir + QLatin1Char('/') + QLatin1String(sub));

    FIniFiler.initialise(&FMainForm);
    FIniFiler.FDataDir = dataDir.isEmpty() ? cDataDir : dataDir;
    FIniFiler.FUserDir = userDir;
    FIniFiler.FMode = mode;
    FDefnServer.initialise(&FMainForm, &FIniFiler);
    FIniFiler.SetSpecListService(&FDefnServer);
    FIniFiler.UpdateSpecListFile(false);
    FDefnServer.CheckUserDataTables();
    FDefnServer.ResetSelectSpecies();
    FDefnServer.ResetMatchSpecies();
    FSearch.initialise(&FMainForm, &FIniFiler, &FDefnServer);
    return true;
}

QList<int> TSampleServices::AllSpecies()
{
    TQuery query(FDefnServer.GetServer()->Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetSQL(QStringLiteral("SELECT id FROM species ORDER BY id"));
    query.Open();
    QList<int> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

QList<int> TSampleServices::Visible()
{
    QList<int> ids;
    // The ids come in AllSpecies order, so the result stays in id order and keeps only those the
    // species lists show.
    for (int id : AllSpecies())
        if (FDefnServer.GetServer()->SpeciesLists()->IsVisible(id))
            ids << id;
    return ids;
}
