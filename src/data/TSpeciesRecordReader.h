#pragma once

#include "TSpeciesLoad.h"
#include "core/TSpeciesItem.h"

#include <QStringList>
#include <memory>
#include <vector>

class TDataSet;
class TDefn;
class TField;
class TIniFiler;

// Species items from the records of a species table or query. The fields are looked up by name
// once for a whole walk rather than once a row: at tens of thousands of species the lookups
// cost more than the reading. Only the fields of the load are read; the others stay 0 or empty,
// and the optional variation fields, which older tables lack, read as 0.
class TSpeciesRecordReader
{
public:
    TSpeciesRecordReader(const TDataSet& records, const TDefn& defn, const TSpeciesLoad& load = {});

    // The fields a query selects for the load, of tableFields (the fields the table has).
    static QStringList Fields(const TDefn& defn, const TSpeciesLoad& load,
                              const QStringList& tableFields);

    int Id() const;
    std::unique_ptr<TSpeciesItem> Read(TIniFiler* iniFiler, TDefn* defn) const;
    void ReadNames(TSpeciesItem& item) const;

private:
    struct TNumber
    {
        int32_t TSpeciesItem::*Member;
        const TField* Field;
    };

    const TField& FId;
    const TField* FLatin = nullptr;
    const TField* FCommon = nullptr;
    const TField* FLocation = nullptr;
    const TField* FFuzLocation = nullptr;
    std::vector<TNumber> FNumbers;
};
