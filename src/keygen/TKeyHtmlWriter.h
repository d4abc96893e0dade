#pragma once

#include "TDichotomousKey.h"

#include <QByteArray>
#include <QString>

class TAcceptedStates;
class TKeyWords;

// A dichotomous key as one HTML file that needs nothing else: the drawings of the states are
// inside it as data addresses, each couplet is an anchor "c<number>" that the leads before it
// link to, and an index of the species links to the leaf where each is first reached
// ("s<species id>"). Written as well-formed XML, so that any browser or XML reader opens it.
class TKeyHtmlWriter
{
public:
    static QByteArray Write(const TDichotomousKey& key, const TAcceptedStates& states,
                            const TKeyWords& words, const QString& title);
};
