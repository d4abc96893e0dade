#pragma once

#include "TDiagnosis.h"

#include <QString>
#include <QStringList>
#include <limits>

class TAcceptedStates;
class TKeyWords;

// A diagnosis in words: each feature with the states the species may show for it, whether the
// features are known to be the fewest, and the species it cannot be told from.
class TDiagnosisWords
{
public:
    // "Cross-section: Oval or Circular", one per feature, in the diagnosis' order.
    static QStringList Features(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                                const TKeyWords& words);
    // Whether a smaller set may exist: "These are the fewest features that do." or "Chosen one
    // feature at a time; fewer may do."
    static QString Kind(const TDiagnosis& diagnosis);
    // "Not told apart from: A, B by any feature recorded." naming at most `most` species and
    // counting the rest; empty when every other species can be ruled out.
    static QString Inseparable(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                               int most = std::numeric_limits<int>::max());

    // The whole diagnosis on one line, as Look and the reports show it: a caption, set apart
    // in bold where the text allows, and the text after it.
    struct TLine
    {
        QString Caption;
        QString Text;
    };
    static TLine Line(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                      const TKeyWords& words);

    // The species named on a line before the rest are only counted: a group of thousands may
    // hold hundreds that nothing tells apart.
    static constexpr int cMostNamed = 10;

private:
    // "A, B and 2 other species by any feature recorded."
    static QString NotToldApart(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                                int most);
};
