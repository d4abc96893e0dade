#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// A list of integers, either unique in insertion order or sorted ascending and unique, with
// the list file of species groups: one number per line.
class TIntList
{
public:
    TIntList() = default;

    void ClearList() { FInts.clear(); }
    void SetSorted(bool aSort);
    // Makes room for count numbers, so that adding that many allocates nothing.
    void Reserve(int count) { FInts.reserve(count); }
    bool Sorted() const { return FSorted; }

    int AddInt(int32_t inte);
    // Appends a number the caller knows is not in the list yet, without the linear search of
    // AddInt; a sorted list still puts the number in its place.
    void AddNew(int32_t inte)
    {
        if (FSorted)
            insertSorted(inte);
        else
            FInts.append(inte);
    }
    int InList(int32_t inte) const;
    int32_t GetInt(int index) const;
    int RemoveIndex(int index);
    int Count() const { return int(FInts.size()); }

    void assign(const TIntList& list);
    bool equals(const TIntList& list) const { return FInts == list.FInts; }

    // whole, when given, tells whether every line held just its number: a list read from a
    // file that was not whole loses the rest of those lines when it is written back.
    bool ReadFromFile(const QString& fName, bool* whole = nullptr);
    void WriteToFile(const QString& fName) const;

private:
    void insertSorted(int32_t inte);

    bool FSorted = false;
    QList<int32_t> FInts;
};
