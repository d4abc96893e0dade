/*
 * Serves an SDD document to the import window through one TSddImport: the constructor reads the
 * file, each item is one of its characters, and each choice is a feature of the key. Choice 0
 * skips the character and choice n is feature dfXct + n - 1, so Choice, SetChoice and Allowed all
 * translate by that offset; mappings are stored by character Id. Table, Preview, Write and the
 * lists of what was left out all come from the TSddImport.
 */
#include "TSddImportSource.h"

#include "core/TDefn.h"

TSddImportSource::TSddImportSource(const QString& fileName, TDefnServer& defnServer,
                                   TIniFiler& iniFiler)
    : FImport(defnServer, iniFiler)
{
    FImport.Read(fileName);
}

QString TSddImportSource::ItemWord() const
{
    return QStringLiteral("Character");
}

int TSddImportSource::Count() const
{
    return int(FImport.Dataset().Characters.size());
}

QString TSddImportSource::Name(int item) const
{
    return FImport.Dataset().Characters.at(item).Label;
}

QString TSddImportSource::Example(int item) const
{
    const TSddDataset::TCharacter& character = FImport.Dataset().Characters.at(item);
    // A measured character has no state labels to show.
    if (character.Quantitative)
        return QStringLiteral("(measured)");
    QStringList states;
    for (const TSddDataset::TState& state : character.States)
        states << state.Label;
    return states.join(QStringLiteral(", "));
}

QStringList TSddImportSource::Choices() const
{
    QStringList choices{QStringLiteral("(skipped)")};
    // The features are listed in enum order, which is what makes the index of feature df equal df
    // - dfXct + 1.
    for (int df = dfXct; df <= dfProfile; ++df)
        choices << TDefn::Words().FeatureToLong(TDiagFeature(df));
    return choices;
}

QList<int> TSddImportSource::Allowed(int item) const
{
    const bool measured = FImport.Dataset().Characters.at(item).Quantitative;
    QList<int> allowed{0};
    for (int df = dfXct; df <= dfProfile; ++df)
        if ((df == dfDiameter || df == dfLength) == measured)
            allowed << df - dfXct + 1;
    return allowed;
}

int TSddImportSource::Choice(int item) const
{
    const TDiagFeature df = FImport.Feature(FImport.Dataset().Characters.at(item).Id);
    // A character with no feature, dfNone, shows as the skip choice.
    return df == dfNone ? 0 : int(df) - int(dfXct) + 1;
}

void TSddImportSource::SetChoice(int item, int choice)
{
    FImport.SetFeature(FImport.Dataset().Characters.at(item).Id,
                       choice == 0 ? dfNone : TDiagFeature(int(dfXct) + choice - 1));
}

QStringList TSddImportSource::LeftOut() const
{
    QStringList lines;
    const auto add = [&](const char* words, const QStringList& names) {
        // A heading with no names adds no line, so a document that leaves nothing out gives an
        // empty list.
        if (!names.isEmpty())
            lines << QStringLiteral("%1: %2").arg(QLatin1String(words),
                                                  names.join(QStringLiteral(", ")));
    };
    add("Characters skipped", FImport.SkippedCharacters());
    add("Areas that are no state or region", FImport.SkippedAreas());
    add("Pictures of no feature", FImport.SkippedPictures());
    return lines;
}

TTablePreview TSddImportSource::Preview(const TProgress& progress)
{
    return FImport.Preview(progress);
}

QList<int> TSddImportSource::Write(const TTablePreview& preview, const TProgress& progress)
{
    // New taxa are allowed here as in the CSV source; the window asks the user before it writes.
    return FImport.Write(preview, true, progress);
}
