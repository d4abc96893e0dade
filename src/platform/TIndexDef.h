#pragma once

#include <QString>
#include <QStringList>

// One index of a table. A table has at most one primary index; its fields give the order in
// which a table cursor walks the records.
struct TIndexDef
{
    QString Name;
    QStringList Fields;
    bool Primary = false;
    bool Unique = false;

    bool operator==(const TIndexDef&) const = default;
};
