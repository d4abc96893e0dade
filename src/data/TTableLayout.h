#pragma once

#include "platform/TFieldDef.h"
#include "platform/TIndexDef.h"

#include <QList>
#include <QString>
#include <QStringList>

// The layout of one table of the program's databases: the database it normally lives in, its
// fields in order, its indexes, and the fields a table may lack (read as 0).
struct TTableLayout
{
    QString Database;
    QString Name;
    QList<TFieldDef> Fields;
    QList<TIndexDef> Indexes;
    QStringList OptionalFields;

    bool IsOptional(const QString& field) const
    {
        return OptionalFields.contains(field, Qt::CaseInsensitive);
    }
};
