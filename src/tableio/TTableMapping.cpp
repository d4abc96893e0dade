/*
 * Builds and changes the list that says which field each spreadsheet column holds: Propose fills
 * it from the headings, SetField and Apply change it from the window or a command line, and
 * Problems and Describe report on it. Only Propose sets how many columns there are, one entry per
 * heading; SetField and Apply change a column but never add one, so on a mapping that was not
 * proposed Apply finds no column for any heading.
 */
#include "TTableMapping.h"

#include "core/EVelloraError.h"

#include <QSet>

// Each heading is guessed on its own, and a field already taken leaves the later column out:
// headings "Genus", "Genus" give the field to the first column only.
TTableMapping TTableMapping::Propose(const QStringList& headings)
{
    TTableMapping mapping;
    QSet<int> taken;
    for (const QString& heading : headings) {
        const TTableField field = TTableColumns::Guess(heading);
        const bool free = field != tfNone && !taken.contains(field);
        mapping.FFields << (free ? field : tfNone);
        if (free)
            taken.insert(field);
    }
    return mapping;
}

void TTableMapping::SetField(int column, TTableField field)
{
    // A column out of range is passed over without a word. Other columns keep the field, so two
    // may then hold it until Problems reports it.
    if (column >= 0 && column < FFields.size())
        FFields[column] = field;
}

int TTableMapping::Column(TTableField field) const
{
    // The first column holding the field, as indexOf finds it; -1 when none does.
    return int(FFields.indexOf(field));
}

void TTableMapping::Apply(const QString& text, const QStringList& headings)
{
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The last '=' parts the pair, so a heading holding '=' keeps it whole.
        const qsizetype equals = pair.lastIndexOf(QLatin1Char('='));
        if (equals < 0)
            throw EVelloraError(QStringLiteral("\"%1\" does not say which field a column holds: "
                                               "write it as HEADING=FIELD.")
                                    .arg(pair.trimmed()));
        const QString heading = pair.left(equals).trimmed();
        const QString fieldText = pair.mid(equals + 1).trimmed();
        bool isNumber = false;
        // A number counts from 1, so "3=-" leaves the third column (index 2) out; a number out of
        // range is then looked for as heading text.
        int column = heading.toInt(&isNumber) - 1;
        // A heading that reads as a number in range is taken as the number even when another
        // column has that text as its heading.
        if (!isNumber || column < 0 || column >= FFields.size())
            column = int(headings.indexOf(heading));
        // After an exact match fails, the headings are compared trimmed and letter case aside; the
        // loop stops at the first column that matches.
        for (int i = 0; column < 0 && i < headings.size(); ++i)
            if (headings.at(i).trimmed().compare(heading, Qt::CaseInsensitive) == 0)
                column = i;
        if (column < 0 || column >= FFields.size())
            throw EVelloraError(
                QStringLiteral("The spreadsheet has no column \"%1\".").arg(heading));
        // "-" is tested before the key lookup, since a lookup that finds nothing also gives tfNone
        // and would then be taken for an error.
        const TTableField field =
            fieldText == QLatin1String("-") ? tfNone : TTableColumns::ByKey(fieldText);
        if (field == tfNone && fieldText != QLatin1String("-"))
            throw EVelloraError(
                QStringLiteral("There is no field \"%1\"; the fields are: %2.")
                    .arg(fieldText, TTableColumns::Keys().join(QStringLiteral(", "))));
        // The field moves: no other column keeps it.
        for (TTableField& other : FFields)
            if (other == field)
                other = tfNone;
        // Cleared before it is set, so the column named last keeps the field even when it held it
        // already.
        FFields[column] = field;
    }
}

QStringList TTableMapping::Problems() const
{
    QStringList problems;
    // Each field is counted across all columns: two or more make one problem, none makes one only
    // for a required field.
    for (int field = 0; field < tfCount; ++field) {
        const auto f = TTableField(field);
        const qsizetype count = FFields.count(f);
        if (count > 1)
            problems << QStringLiteral("%1 columns hold the %2; choose one.")
                            .arg(count)
                            .arg(TTableColumns::Heading(f).toLower());
        if (count == 0 && TTableColumns::IsRequired(f))
            problems << QStringLiteral("No column holds the %1; choose the column that does.")
                            .arg(TTableColumns::Heading(f).toLower());
    }
    return problems;
}

QStringList TTableMapping::Describe(const QStringList& headings) const
{
    QStringList lines;
    // Columns are numbered from 1, as Apply reads them; a column beyond the headings shows an
    // empty heading.
    for (int column = 0; column < FFields.size(); ++column) {
        const TTableField field = FFields.at(column);
        lines << QStringLiteral("%1 \"%2\": %3")
                     .arg(column + 1)
                     .arg(headings.value(column),
                          field == tfNone ? QStringLiteral("left out") : TTableColumns::Key(field));
    }
    return lines;
}
