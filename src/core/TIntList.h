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
    // Replaces the numbers of a list that is not sorted with those that fill writes to the
    // array of room numbers it is given, unique as AddNew needs them; fill returns how many it
    // wrote. A list with that room already allocates nothing.
    template <class TFill> void Refill(int room, TFill fill)
    {
        FInts.resize(room);
        FInts.resize(fill(FInts.data()));
    }
    int InList(int32_t inte) const;
    int32_t GetInt(int index) const;
    int RemoveIndex(int index);
    int Count() const { return int(FInts.size()); }

    void assign(const TIntList& list);
    bool equals(const TIntList& list) const { return FInts == list.FInts; }

    // The ids a group file lists (TGroupFile); false, with the list unchanged, when there is no
    // file. whole, when given, tells whether every line held just its number.
    bool ReadFromFile(const QString& fName, bool* whole = nullptr);
    // Makes the group file list exactly these ids, keeping every other line as it was.
    void WriteToFile(const QString& fName) const;

private:
    void insertSorted(int32_t inte);

    bool FSorted = false;
    QList<int32_t> FInts;
};
