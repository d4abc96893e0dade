#pragma once

#include "TCheckFinding.h"

#include <QList>
#include <QString>

// The words of the report for each kind of finding: a heading for people and a short name for
// scripts reading the JSON form.
class TCheckKinds
{
public:
    static const QList<TCheckKind>& All();
    static QString Heading(TCheckKind kind);
    static QString Name(TCheckKind kind);
    static QString SeverityName(TCheckSeverity severity);
};
