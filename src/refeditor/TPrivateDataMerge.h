#pragma once

#include <QString>

class QWidget;
class TIniFiler;

// The road for a private copy of the reference data when a newer package has replaced the
// system's data it was copied from: the species the package brings that the copy lacks, or has
// unchanged in an older version, are offered once for each version of the system's data, and
// merged on Yes by the rules of an upgrade (TReferenceMerge: the user's species and changes
// stay). The version offered last is remembered in a file beside the copy.
class TPrivateDataMerge
{
public:
    // True when species were merged: the databases must then be reopened. Asks only when the
    // data folder in use is the private copy and the system's data is another folder.
    static bool Offer(QWidget* parent, TIniFiler& iniFiler);
    // The offer of the species in package to the private copy in copy.
    static bool OfferFrom(QWidget* parent, const QString& package, const QString& copy);

    static QString Question(int count, const QString& package, const QString& copy);
    // The file beside the copy that holds the version of the system's data offered last.
    static QString MemoryFile(const QString& copy);
    // The version of a data folder's species tables: their names, sizes and dates.
    static QString Version(const QString& dataDir);
};
