#pragma once

#include "TRecordProblem.h"
#include "core/EVelloraError.h"

// A species record that cannot be saved as it stands; the message is the first problem's.
class ERecordInvalid : public EVelloraError
{
public:
    explicit ERecordInvalid(const TRecordProblems& problems)
        : EVelloraError(problems.isEmpty() ? QString() : problems.first().Message),
          FProblems(problems)
    {
    }

    const TRecordProblems& Problems() const { return FProblems; }

private:
    TRecordProblems FProblems;
};
