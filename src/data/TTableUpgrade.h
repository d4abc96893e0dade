#pragma once

#include "TTableLayout.h"

#include <QStringList>

class TTable;

// Brings a table made by an earlier version of the program up to its layout: the optional fields
// of the layout that the table lacks are added after its own, and every record is kept. A table
// that cannot be written is left as it is (its missing fields read as empty).
class TTableUpgrade
{
public:
    // The table is bound to its database and closed; it is left closed. Returns the fields added.
    static QStringList AddMissingFields(TTable& table, const TTableLayout& layout);
};
