#pragma once

#include "TDichotomousKey.h"

#include <QString>
#include <QStringList>
#include <functional>

class TAcceptedStates;
class TKeyWords;

// A dichotomous key as plain text, one line per lead: "1a  Cross-section: Oval or Circular
// .... 2", the species named where a lead ends.
class TKeyTextWriter
{
public:
    // Given the lines of the key a part at a time: the title and summary, each couplet, and
    // the closing note.
    using TPart = std::function<void(const QStringList& lines)>;

    static QString Write(const TDichotomousKey& key, const TAcceptedStates& states,
                         const TKeyWords& words, const QString& title);
    // The same lines as Write, told part by part as they are made, so that a long key can be
    // sent on while the rest is written.
    static void WriteParts(const TDichotomousKey& key, const TAcceptedStates& states,
                           const TKeyWords& words, const QString& title, const TPart& part);

    // "3b", the tag of a lead; couplet is the index, from 0.
    static QString Tag(size_t couplet, int lead);
    // What a lead asks: the feature and its states ("Cross-section: Oval or Circular").
    static QString Question(const TKeyWords& words, const TAcceptedStates& states,
                            const TKeyCouplet& couplet, int lead);
    // The species at a leaf, with a note when there is more than one; a control character an
    // older table holds in a name is written as its escape.
    static QString LeafWords(const TAcceptedStates& states, const std::vector<int>& species,
                             bool shortened = false);
    static QString LeafWords(const TAcceptedStates& states, const TKeyLead& lead);
    // "45 species, 38 couplets, 5.2 couplets read on average and at most 9.", its leaves, and
    // how many were left whole to keep the key short.
    static QString Summary(const TDichotomousKey& key, const TAcceptedStates& states);
    // "51 leaves, 5 of one species; the largest holds 37."
    static QString LeavesWords(const TDichotomousKey::TLeaves& leaves);
    // What a leaf of several species adds after their names: that nothing tells them apart, or
    // that the key left them whole to stay short.
    static QString LeafNote(int species, bool shortened);
    static QString Note();
};
