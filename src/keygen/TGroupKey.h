#pragma once

#include "TAcceptedStates.h"
#include "TDichotomousKey.h"
#include "TKeyBuilder.h"
#include "TKeyWords.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QTextDocument;
class TDefn;
class TKeyDocumentWriter;
class TSession;
class TSpeciesList;

// A dichotomous key to the species of the current group, or to those the search leaves in
// play, in exact or fuzzy matching, with the words and drawings of the data; written
// as a document for printing and as one HTML file.
class TGroupKey
{
public:
    // The key, with the build's progress told; none when progress stopped it.
    static std::unique_ptr<TGroupKey> Make(TSession& session, TDefn& defn,
                                           const TSpeciesList& group, bool inPlayOnly, bool fuzzy,
                                           const TKeyBuilder::TProgress& progress);

    int SpeciesCount() const { return FStates.SpeciesCount(); }
    int CoupletCount() const { return int(FKey.FCouplets.size()); }
    TDichotomousKey::TLeaves Leaves() const { return FKey.Leaves(); }
    bool Fuzzy() const { return FStates.Fuzzy(); }
    const QString& Title() const { return FTitle; }
    void Write(QTextDocument& document) const;
    // Writes the key into the document part by part; the key must outlive the writer.
    std::unique_ptr<TKeyDocumentWriter> Writer(QTextDocument& document) const;
    QByteArray Html() const;

    // The species of the group, or those the search leaves.
    static std::vector<const TSpeciesItem*> Species(const TSpeciesList& group, bool inPlayOnly);

private:
    TGroupKey(TAcceptedStates states, TDichotomousKey key, TKeyWords words, QString title);

    TAcceptedStates FStates;
    TDichotomousKey FKey;
    TKeyWords FWords;
    QString FTitle;
};
