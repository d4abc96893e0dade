#pragma once

#include "TSddDataset.h"
#include "core/Vocabulary.h"
#include "tableio/TCsvTable.h"
#include "tableio/TTablePreview.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class TDefnServer;
class TIniFiler;
class TSpeciesRecord;
class TTableWords;

// Brings the taxa of an SDD 1.1 document into the reference data as new species: each coded
// description becomes one species, its characters mapped to the features of the key (proposed
// from Vellora's own identifiers or from the characters' labels, changed by the user), its
// geographic areas to the places, its media to the picture pages. A character that maps to no
// feature is skipped and listed. The species then go through the spreadsheet import: the same
// preview of every problem and the same single transaction, so that nothing is half imported.
class TSddImport
{
public:
    TSddImport(TDefnServer& defnServer, TIniFiler& iniFiler);

    // Raises EVelloraError when the file cannot be read or is not an SDD document.
    void Read(const QString& fileName);
    const TSddDataset& Dataset() const { return FData; }

    // The feature a character is mapped to; dfNone when it is skipped.
    TDiagFeature Feature(const QString& characterId) const
    {
        return FFeatures.value(characterId, dfNone);
    }
    // A measured feature takes a quantitative character, any other a categorical one; raises
    // EVelloraError for a character of the wrong kind.
    void SetFeature(const QString& characterId, TDiagFeature df);
    // Changes the mapping as a command line gives it: "CHARACTER=FEATURE" pairs separated by
    // commas, a character by its label or id, a feature by its key, "-" to skip it.
    void Apply(const QString& text);
    // The characters skipped, as "label (id)", and the areas and pictures that fit no place or
    // page, for the user to see what is left out.
    QStringList SkippedCharacters() const;
    QStringList SkippedAreas() const { return FSkippedAreas; }
    QStringList SkippedPictures() const { return FSkippedPictures; }

    // One row per description in the spreadsheet import's layout.
    TCsvTable Table();
    TTablePreview Preview(const std::function<void(int, int)>& progress = {});
    QList<int> Write(const TTablePreview& preview, bool createTaxa,
                     const std::function<void(int, int)>& progress = {});

private:
    void Propose();
    QStringList Row(const TSddDataset::TDescription& description, const TTableWords& words);
    void AddTaxa(const TSddDataset::TDescription& description, QStringList& cells) const;
    QString FeatureCell(const TSddDataset::TDescription& description,
                        const TSddDataset::TCharacter& character, TDiagFeature df,
                        const TTableWords& words) const;
    void AddPlaces(const TSddDataset::TDescription& description, QStringList& cells);
    void AddPictures(const TSddDataset::TDescription& description, TSpeciesRecord& record,
                     QStringList& problems);
    TDiagFeature PageOf(const QString& mediaId, const QString& label) const;

    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
    QString FFolder;
    TSddDataset FData;
    QHash<QString, TDiagFeature> FFeatures;
    QStringList FSkippedAreas;
    QStringList FSkippedPictures;
};
