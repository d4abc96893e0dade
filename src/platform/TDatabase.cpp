/*
 * Tracks one named database of a session: it registers with the session on construction and leaves
 * it on destruction, and keeps a list of the data sets opened on it. Name and directory change
 * only while closed. Open checks the name, its uniqueness among the session's connected databases
 * and the directory before opening the session. Close first closes every listed data set.
 */
#include "TDatabase.h"

#include "TDataSet.h"
#include "TSession.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QFileInfo>

TDatabase::TDatabase(TSession& session) : FSession(&session)
{
    FSession->AddDatabase(this);
}

TDatabase::~TDatabase()
{
    Close();
    if (FSession)
        FSession->RemoveDatabase(this);
}

void TDatabase::Fail(const char* operation, const QString& detail) const
{
    throw EVelloraError(QStringLiteral("TDatabase.%1: database \"%2\": %3")
                            .arg(QLatin1String(operation), FName, detail));
}

void TDatabase::SetDatabaseName(const QString& name)
{
    if (FConnected)
        Fail("SetDatabaseName", QStringLiteral("the database is open"));
    FName = name;
}

void TDatabase::SetDirectory(const QString& directory)
{
    if (FConnected)
        Fail("SetDirectory", QStringLiteral("the database is open"));
    QString dir = directory;
    // Trailing slashes and backslashes are dropped, but a lone separator stays: "data//" becomes
    // "data" and "/" stays "/".
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    FDirectory = dir;
}

void TDatabase::Open()
{
    if (FConnected)
        return;
    if (!FSession)
        Fail("Open", QStringLiteral("its session is gone"));
    if (FName.trimmed().isEmpty())
        Fail("Open", QStringLiteral("the database has no name"));
    const TDatabase* other = FSession->FindDatabase(FName);
    // The search may find this very database, so only another connected one is refused.
    if (other && other != this && other->Connected())
        Fail("Open", QStringLiteral("another database of this name is open"));
    if (FDirectory.isEmpty() || !QFileInfo(FDirectory).isDir())
        Fail("Open", QStringLiteral("the directory \"%1\" does not exist").arg(FDirectory));
    FSession->Open();
    FConnected = true;
}

void TDatabase::Close()
{
    CloseDataSets();
    FConnected = false;
}

void TDatabase::CloseDataSets()
{
    // The loop ends only as each Close takes its data set off the list.
    while (!FDataSets.isEmpty())
        FDataSets.last()->Close();
}

void TDatabase::RefreshDataSets()
{
    // Walks a copy, so the list can change during a refresh without disturbing the loop.
    const QList<TDataSet*> dataSets = FDataSets;
    for (TDataSet* dataSet : dataSets)
        dataSet->Refresh();
}

void TDatabase::AddDataSet(TDataSet* dataSet)
{
    FDataSets << dataSet;
}

void TDatabase::RemoveDataSet(TDataSet* dataSet)
{
    FDataSets.removeAll(dataSet);
}
