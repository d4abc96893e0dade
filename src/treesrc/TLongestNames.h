#pragma once

#include <QStringList>

// The few longest of many names by character count. In a proportional font the widest name is
// among them, so a list of tens of thousands of names is measured by these alone.
class TLongestNames
{
public:
    explicit TLongestNames(int keep = 16) : FKeep(qMax(1, keep)) {}

    void Offer(const QString& name);
    const QStringList& Names() const { return FNames; }

private:
    int FKeep;
    // Longest first.
    QStringList FNames;
};
