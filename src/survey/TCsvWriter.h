#pragma once

#include <QByteArray>
#include <QStringList>

// Comma-separated values as RFC 4180 has them: UTF-8, lines ended by CR LF, and a field holding
// a comma, a quote or a line break quoted, its quotes doubled. Every text comes back unchanged.
class TCsvWriter
{
public:
    void Row(const QStringList& fields);
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};
