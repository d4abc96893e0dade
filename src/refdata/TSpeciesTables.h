#pragma once

#include "data/TTableLayout.h"

#include <QList>
#include <memory>

class TJointTransaction;
class TSession;
class TTable;

// The tables that hold part of a reference species, in the order a package lists them, and
// their opening inside one joint transaction.
class TSpeciesTables
{
public:
    // "species", "SubClass", "Order", "Family", "Notes", the four picture tables and
    // "LocationImage": what a package carries and the import merges.
    static QList<TTableLayout> Package();
    // The tables that hold records keyed by the species: those of the package but the levels.
    static QList<TTableLayout> Keyed();
    // Adds the tables to a transaction that has not started.
    static void AddTo(TJointTransaction& joint, const QList<TTableLayout>& layouts);
    // Opens a table of the running transaction.
    static std::unique_ptr<TTable> Open(TSession& session, TJointTransaction& joint,
                                        const TTableLayout& layout);
};
