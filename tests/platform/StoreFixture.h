#pragma once

#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A session with one database "TestDb" in a temporary directory, and the test table "Taxa":
// id (integer, required, primary index "id"), Name (text 20), Count (integer), Notes (memo),
// Data (blob), with a secondary index on Name.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    QString DbDir() const { return FTemp.path() + QStringLiteral("/db"); }
    QString PrivateDir() const { return FTemp.path() + QStringLiteral("/private"); }
    QString TaxaFile() const { return DbDir() + QStringLiteral("/Taxa.dat"); }

    static QList<TFieldDef> TaxaFields();
    static QList<TIndexDef> TaxaIndexes();
    void CreateTable(const QString& name, const QList<TFieldDef>& fields,
                     const QList<TIndexDef>& indexes);
    // Adds records with these ids; Name "taxon <id>", Count id * 10, Data the id's bytes.
    void AddTaxa(const QList<int>& ids);

    // The values of one field of every record, in cursor order.
    static QVariantList Column(TDataSet& dataSet, const QString& field);
    // Every value of every record of a table, read by a fresh cursor.
    QList<QVariantList> Contents(const QString& table);

    QTemporaryDir FTemp;
    TSession FSession;
    std::unique_ptr<TDatabase> FDb;
};

// Runs SQL on a file with SQLite itself, as another program would write it.
void RawSql(const QString& file, const QString& sql);
// The same with the bytes of the SQL as given, which need not be valid UTF-8.
void RawSqlBytes(const QString& file, const QByteArray& sql);
// The result of SQLite's own integrity check of a file ("ok" when sound).
QString IntegrityCheck(const QString& file);
QByteArray FileBytes(const QString& path);
// Whole numbers as the store reads them back.
QVariantList ints(std::initializer_list<int> values);
// Expects body to throw an EVelloraError whose text holds every one of the parts.
void ExpectStoreError(const std::function<void()>& body, const QStringList& parts);
