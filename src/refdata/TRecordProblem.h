#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QString>

// The part of a species record a problem belongs to, so that the editor can show its page and
// put the focus on it.
enum TRecordField : int
{
    rfLatin = 0,
    rfCommon,
    rfSubClass,
    rfOrder,
    rfFamily,
    // Feature says which.
    rfUsualState,
    rfVariations,
    rfLocation,
    // Feature names the page, Index the picture.
    rfPicture,
    rfCaption,
    rfNotes
};

// One reason a species record cannot be saved, in words a user understands.
struct TRecordProblem
{
    TRecordField Field = rfLatin;
    TDiagFeature Feature = dfNone;
    int Index = -1;
    QString Message;

    bool operator==(const TRecordProblem&) const = default;
};

using TRecordProblems = QList<TRecordProblem>;
