#pragma once

#include "TAcceptedStates.h"
#include "TDiagnosisWords.h"
#include "TKeyWords.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QTextCharFormat;
class QTextDocument;
class TDefn;
class TSession;
class TSpeciesList;

// Tells in words how a species differs from every other species of its group under the
// current matching setting. The states the group may show and the words of the data are kept
// between calls, so that going from species to species costs one diagnosis; they are made
// again when the group, its records or the setting change, or after Reset.
class TGroupDiagnoser
{
public:
    TGroupDiagnoser(TSession& session, TDefn& defn);

    // What tells the species of the group with this id from the others; an empty text when the
    // group does not hold it.
    TDiagnosisWords::TLine Text(const TSpeciesList& group, int32_t id);
    // The caption and the text on one line.
    QString Line(const TSpeciesList& group, int32_t id);
    // The caption in bold and the text at the end of the document, in a paragraph of its own;
    // nothing when the group does not hold the species.
    void Write(QTextDocument& document, const TSpeciesList& group, int32_t id,
               const QTextCharFormat& format);
    // Forgets what was kept, for a caller that knows the group was loaded again.
    void Reset();

private:
    // What the kept states were made from; the items' addresses and ids stand for the group.
    struct TSource
    {
        const TSpeciesList* FList = nullptr;
        int FCount = 0;
        size_t FItems = 0;
        bool FFuzzy = false;
        bool FStateMap = false;
        bool operator==(const TSource&) const = default;
    };

    TSource SourceOf(const TSpeciesList& group) const;
    const TAcceptedStates& States(const TSpeciesList& group);
    const TKeyWords& Words(bool stateMap);

    TSession& FSession;
    TDefn& FDefn;
    TSource FSource;
    std::unique_ptr<TAcceptedStates> FStates;
    std::optional<bool> FWordsStateMap;
    TKeyWords FWords;
};
