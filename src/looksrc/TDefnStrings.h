#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TBaseDefnServer;
class TDefn;
class TDefnString;
class TIniFiler;

// The criteria of the search, or the selected species' characteristics, in words: one line
// per feature from the cross-section to the location. Owns its lines.
class TDefnStrings
{
public:
    TDefnStrings();
    ~TDefnStrings();
    TDefnStrings(const TDefnStrings&) = delete;
    TDefnStrings& operator=(const TDefnStrings&) = delete;

    // bds is the definition server that owns this object; it supplies the values.
    void initialise(TIniFiler* iniFiler, TDefn* defn, TBaseDefnServer* bds);
    void CloseDataSets();

    // The selected species: each feature's primary value and its variations.
    QString ToString();
    // The heading with the number of matching species, then each criterion.
    QString ToSearchString();
    // The lines of ToSearchString for the criteria in failed (one bit, 1 << feature, each):
    // what took a species out of the match, in the words of the summary.
    QString ToFailedString(uint32_t failed);
    // The same on one line: "Name: value; Name: value".
    QString ToFailedWords(uint32_t failed);

    int Count() const { return int(FItems.size()); }
    TDefnString& Item(int index) const { return *FItems.at(size_t(index)); }

private:
    void FillList();
    QString tolerance() const;

    TIniFiler* FIniFiler = nullptr;             // not owned
    TDefn* FDefn = nullptr;                     // not owned
    TBaseDefnServer* FBaseDefnServer = nullptr; // not owned
    std::vector<std::unique_ptr<TDefnString>> FItems;
};
