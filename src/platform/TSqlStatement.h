#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// An SQL text with the values of its named parameters (":name" in the text). Values are bound,
// never pasted into the text.
struct TSqlStatement
{
    QString Text;
    QList<QPair<QString, QVariant>> Params;

    bool operator==(const TSqlStatement&) const = default;
};
