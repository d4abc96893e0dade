/*
 * Builds each statement as text with named parameters, binding every number rather than writing it
 * into the text. The species statements read the species tables in id order. The Twain statements
 * select, browse or delete the image rows of one feature: either all of them, or those of one
 * sample between exclusive id bounds. The helpers feature and sample pair a fixed text with df
 * alone, or with lower, upper and df.
 */
#include "TSqlStatements.h"

#include "core/EVelloraError.h"
#include "platform/TTableSchema.h"

#include <QStringList>

namespace {
TSqlStatement feature(const char* text, int df)
{
    return TSqlStatement{QLatin1String(text), {{QStringLiteral("df"), df}}};
}

TSqlStatement sample(const char* text, int lower, int upper, int df)
{
    return TSqlStatement{QLatin1String(text),
                         {{QStringLiteral("upper"), upper},
                          {QStringLiteral("lower"), lower},
                          {QStringLiteral("df"), df}}};
}

// The match ignores case, so "latin" passes and is written into the text as given.
bool oneOf(const QString& name, const QStringList& allowed)
{
    return allowed.contains(name, Qt::CaseInsensitive);
}
} // namespace

// Each field name is quoted by TTableSchema::Quote and joined with commas; an empty list selects
// every column.
TSqlStatement TSqlStatements::SelectSpecies(const QStringList& fields,
                                            const TSqlStatement& condition)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << TTableSchema::Quote(field);
    // The WHERE clause appears only when the condition has text. The condition's parameters are
    // passed on unchanged, so its text must name them.
    const QString where =
        condition.Text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.Text;
    return TSqlStatement{
        QStringLiteral("SELECT %1 FROM species%2 ORDER BY id")
            .arg(fields.isEmpty() ? QStringLiteral("*") : quoted.join(QStringLiteral(", ")), where),
        condition.Params};
}

// ids is JSON array text such as "[3,7,12]". SQLite's json_each yields each element, and an id
// with no record gives no row.
TSqlStatement TSqlStatements::SelectSpeciesNames(const QString& ids)
{
    // One statement for any number of species, each found by its key.
    return TSqlStatement{QStringLiteral("SELECT id, Latin, Common FROM species WHERE id IN "
                                        "(SELECT value FROM json_each(:ids)) ORDER BY id"),
                         {{QStringLiteral("ids"), ids}}};
}

TSqlStatement TSqlStatements::SelectSpeciesIds()
{
    return TSqlStatement{QStringLiteral("SELECT id FROM species ORDER BY id"), {}};
}

// Both names are checked before any text is built; a name outside the lists throws EVelloraError.
TSqlStatement TSqlStatements::SelectLevelName(const QString& nameField, const QString& levelTable,
                                              int id)
{
    // Names go into the text, so only the program's own field and table names are accepted.
    if (!oneOf(nameField, {QStringLiteral("Common"), QStringLiteral("Latin")}))
        throw EVelloraError(
            QStringLiteral("TSqlStatements.SelectLevelName: \"%1\" is not a name field")
                .arg(nameField));
    if (!oneOf(levelTable, {QStringLiteral("SubClass"), QStringLiteral("Order"),
                            QStringLiteral("Family"), QStringLiteral("Species")}))
        throw EVelloraError(
            QStringLiteral("TSqlStatements.SelectLevelName: \"%1\" is not a level table")
                .arg(levelTable));
    // Only the id is bound; the two names are written into the text.
    return TSqlStatement{
        QStringLiteral("SELECT %1 FROM %2 WHERE id = :id").arg(nameField, levelTable),
        {{QStringLiteral("id"), id}}};
}

TSqlStatement TSqlStatements::TwainFeatureImages(int df)
{
    return feature("SELECT * FROM Twain WHERE DiagFeature = :df ORDER BY ID", df);
}

// Both bounds are exclusive: lower 100 and upper 200 match ids 101 to 199 of feature df.
TSqlStatement TSqlStatements::TwainSampleImages(int lower, int upper, int df)
{
    return sample("SELECT * FROM Twain WHERE ID < :upper AND ID > :lower AND DiagFeature = :df "
                  "ORDER BY ID",
                  lower, upper, df);
}

TSqlStatement TSqlStatements::TwainSampleImageIds(int lower, int upper, int df)
{
    return sample("SELECT ID FROM Twain WHERE ID < :upper AND ID > :lower AND DiagFeature = :df "
                  "ORDER BY ID",
                  lower, upper, df);
}

TSqlStatement TSqlStatements::TwainFeatureImageIds(int df)
{
    return feature("SELECT ID FROM Twain WHERE DiagFeature = :df ORDER BY ID", df);
}

TSqlStatement TSqlStatements::DeleteTwainFeature(int df)
{
    return feature("DELETE FROM Twain WHERE DiagFeature = :df", df);
}

// Removes only the rows strictly between the bounds, with the same test as TwainSampleImages.
TSqlStatement TSqlStatements::DeleteTwainSample(int lower, int upper, int df)
{
    return sample("DELETE FROM Twain WHERE ID < :upper AND ID > :lower AND DiagFeature = :df",
                  lower, upper, df);
}

// Selects the same rows in the same order as TwainFeatureImages.
TSqlStatement TSqlStatements::BrowseTwainFeature(int df)
{
    return feature("SELECT * FROM Twain WHERE DiagFeature=:df ORDER BY ID", df);
}

TSqlStatement TSqlStatements::BrowseTwainSample(int lower, int upper, int df)
{
    return sample("SELECT * FROM Twain WHERE ID < :upper AND ID > :lower AND DiagFeature=:df "
                  "ORDER BY ID",
                  lower, upper, df);
}

TSqlStatement TSqlStatements::NextTwainSampleIds(int df)
{
    return feature("SELECT id FROM Twain WHERE DiagFeature=:df ORDER BY id", df);
}

// Spans every feature, so no parameters are bound.
TSqlStatement TSqlStatements::AllTwainIds()
{
    return TSqlStatement{QStringLiteral("SELECT id FROM Twain ORDER BY id"), {}};
}

TSqlStatement TSqlStatements::NextTwainImageIds(int lower, int upper, int df)
{
    return sample("SELECT id FROM Twain WHERE id < :upper AND id > :lower AND DiagFeature = :df "
                  "ORDER BY id",
                  lower, upper, df);
}
