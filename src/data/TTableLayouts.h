#pragma once

#include "TTableLayout.h"
#include "core/Vocabulary.h"

#include <QList>
#include <QString>

class TDataSet;
class TTable;

// Every table of the reference and user databases, with its fields and indexes. The sizes of
// the reference tables' text fields are this program's choice; "Twain" and "UserNotes" have
// the layout the program has always created them with, "Twain" followed by the fields of an
// image's calibration and measurements, which older tables lack until they are upgraded.
class TTableLayouts
{
public:
    // "species": of "HierarchyDb", or of the database given (the user's own species).
    static TTableLayout Species(const QString& database = cHierarchyDb);
    // "SubClass", "Order", "Family".
    static TTableLayout Level(TLevelType level);
    // The definition table of a feature with states (xct to Profile, Diameter and Length too).
    static TTableLayout Definition(TDiagFeature df);
    static TTableLayout Notes();
    // "xctImage", "MedullaImage", "ProfileImage", "CuticleImage".
    static TTableLayout ReferenceImage(TDiagFeature df);
    static TTableLayout LocationImage();
    static TTableLayout Learn();
    static TTableLayout Twain();
    static TTableLayout UserNotes();
    // All of the above, species of "HierarchyDb" only.
    static QList<TTableLayout> All();

    // Creates the layout's table in the database the table is bound to.
    static void CreateTable(TTable& table, const TTableLayout& layout);
    // An integer field of the current record; an optional field the table lacks reads as 0.
    static int ReadInteger(const TDataSet& record, const TTableLayout& layout,
                           const QString& field);
};
