#pragma once

#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The program's named databases, each bound to its own folder of a temporary directory.
class DataFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    QString Dir(const QString& database) const
    {
        return FTemp.path() + QLatin1Char('/') + database;
    }
    // The values of one field of every row, in cursor order, as integers.
    static QList<int> Ints(TDataSet& dataSet, const QString& field);

    QTemporaryDir FTemp;
    TSession FSession;
    std::vector<std::unique_ptr<TDatabase>> FDatabases;
};
