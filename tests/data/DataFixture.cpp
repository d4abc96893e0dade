/*
 * Gives every named database its own folder under the temporary directory and opens it against one
 * shared session. Each database stays alive in FDatabases until the fixture ends. Ints walks a
 * dataset from its first row to Eof.
 */
#include "DataFixture.h"

#include "core/Vocabulary.h"

#include <QDir>

void DataFixture::SetUp()
{
    ASSERT_TRUE(FTemp.isValid());
    FSession.SetPrivateDir(FTemp.path() + QStringLiteral("/PrivateDir/"));
    for (const QString& name :
         {cHierarchyDb, cHairDefnDb, cUserDataDb, cHairDataDb, cLearnDataDb}) {
        ASSERT_TRUE(QDir().mkpath(Dir(name)));
        auto database = std::make_unique<TDatabase>(FSession);
        database->SetDatabaseName(name);
        database->SetDirectory(Dir(name));
        database->Open();
        FDatabases.push_back(std::move(database));
    }
}

QList<int> DataFixture::Ints(TDataSet& dataSet, const QString& field)
{
    QList<int> values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values << dataSet.FieldByName(field).AsInteger();
    return values;
}
