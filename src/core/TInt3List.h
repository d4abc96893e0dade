#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// The ids of a sub-class, an order and a family.
struct TInt3
{
    int32_t FSub = 0;
    int32_t FOrd = 0;
    int32_t FFam = 0;
};

// The (sub-class, order, family) triples of a triple file: three numbers per line.
class TInt3List
{
public:
    TInt3List() = default;

    void ClearList() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TInt3& Get(int index) const;

    bool ReadFromFile(const QString& fName);

private:
    QList<TInt3> FItems;
};
