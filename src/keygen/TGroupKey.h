#pragma once

#include "TAcceptedStates.h"
#include "TDichotomousKey.h"
#include "TKeyWords.h"

#include <QByteArray>
#include <QString>

class QTextDocument;
class TDefn;
class TSession;
class TSpeciesList;

// A dichotomous key to the species of the current group, or to those the search leaves in
// play, under the current matching setting, with the words and drawings of the data; written
// as a document for printing and as one HTML file.
class TGroupKey
{
public:
    TGroupKey(TSession& session, TDefn& defn, const TSpeciesList& group, bool inPlayOnly);

    int SpeciesCount() const { return FStates.SpeciesCount(); }
    int CoupletCount() const { return int(FKey.FCouplets.size()); }
    const QString& Title() const { return FTitle; }
    void Write(QTextDocument& document) const;
    QByteArray Html() const;

    // The species of the group, or those the search leaves.
    static std::vector<const TSpeciesItem*> Species(const TSpeciesList& group, bool inPlayOnly);

private:
    TAcceptedStates FStates;
    TDichotomousKey FKey;
    TKeyWords FWords;
    QString FTitle;
};
