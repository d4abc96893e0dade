#pragma once

#include "core/TByteSet.h"
#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class TDefn;
class TDefnServer;
class TDefnStrings;
class TIniFiler;
class TIntList;
class TServer;
class TTable;

// One entry of a list of species names, with the species id it stands for.
struct TSpeciesName
{
    QString Name;
    int Id = 0;

    bool operator==(const TSpeciesName&) const = default;
};

// What every mode's definition server shares: the search criteria and the selected species'
// record, the definition table of one feature for the pages that show its states, and the
// criteria in words.
class TBaseDefnServer
{
public:
    TBaseDefnServer();
    virtual ~TBaseDefnServer();
    TBaseDefnServer(const TBaseDefnServer&) = delete;
    TBaseDefnServer& operator=(const TBaseDefnServer&) = delete;

    // Opens the species table and the criteria tables; on failure nothing is kept open.
    virtual void initialise(TMainFormLink* MainForm, TIniFiler* iniFiler, TDefnServer* defnServer);
    // Moves the species table to the selected species.
    virtual void SelectChanged();
    virtual QString GetDefnString();
    virtual void CloseDataSets();

    // Deselects the selected species when the last match hid it.
    void UpdateSelectSpecies();

    // The selected species' recorded values; the defaults ({0}, 0, the empty set) while no
    // species is selected or the species table is closed.
    TByteSet GetFeatureSet(TDiagFeature df);
    int GetFeature(TDiagFeature df);
    TByteSet GetFuzzySet(TDiagFeature df);

    // The definition table of a feature, walked by the pages that show its states.
    void OpenDefnTable(TDiagFeature df);
    void TableFirst();
    void TableNext();
    bool TableEof() const;
    void TableClose();

    QString FeatureToLong(TDiagFeature df) const;

    // The criteria in failed (one bit, 1 << feature, each) in the summary's words, on one
    // line.
    QString GetFailedWords(uint32_t failed);

    // The search criterion of a feature; -1 for the cuticle, which is not searched on.
    int GetMatchAsInt(TDiagFeature df) const;
    // Sets a criterion, recomputes the match and has the tree and the Search form redrawn; the
    // main window counts on the match being fresh when it hears of the change.
    void SetMatchAsInt(TDiagFeature df, int value);
    // Sets a criterion alone, for several set at once before one match.
    void StoreMatchAsInt(TDiagFeature df, int value);

    // The names of the species in ids, in id order; with select only the selected species.
    void FillListBox(QList<TSpeciesName>& lb, const TIntList& ids, bool select);
    bool GetEmpty() const;
    // How many reference species there are, as the species table counted them when it opened.
    int SpeciesCount() const;

    TDefnServer* DefnServer() const { return FDefnServer; }
    TDefnStrings* DefnStrings() const { return FDefnStrings.get(); }
    TTable* Table() const { return FTable.get(); }
    TIniFiler* IniFiler() const { return FIniFiler; }
    TServer* Server() const { return GetServer(); }
    TDefn* Defn() const { return GetDefn(); }
    TMainFormLink* MainForm() const { return FMainForm; }
    bool IsEmpty() const { return GetEmpty(); }
    TServer* GetServer() const;
    TDefn* GetDefn() const;

protected:
    // The name of the object's own class, which starts its error messages.
    QString ClassName() const;
    bool speciesSelected() const;
    bool speciesOpen() const;

    std::unique_ptr<TTable> FTable;
    TMainFormLink* FMainForm = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;     // not owned
    TDefnServer* FDefnServer = nullptr; // not owned
    std::unique_ptr<TTable> FSpeciesTable;
    std::unique_ptr<TDefnStrings> FDefnStrings;

private:
    int* criterion(TDiagFeature df) const;
};
