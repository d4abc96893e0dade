#pragma once

#include <QByteArray>
#include <QStringList>

// The survey's exports as RFC 4180 has them, with no guard against spreadsheet formulas (the
// tables are read by analysis tools, which must get the text as it was; the species spreadsheet
// has its own TCsvWriter in tableio): UTF-8, lines ended by CR LF, and a field holding
// a comma, a quote or a line break quoted, its quotes doubled. Every text comes back unchanged.
class TSurveyCsv
{
public:
    void Row(const QStringList& fields);
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};
