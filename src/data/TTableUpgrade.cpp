/*
 * Opens the table once under the layout's name to read its fields and whether it is read-only,
 * closes it, then adds the optional layout fields it lacks.
 */
#include "TTableUpgrade.h"

#include "platform/TTable.h"

#include <algorithm>

QStringList TTableUpgrade::AddMissingFields(TTable& table, const TTableLayout& layout)
{
    table.Close();
    table.SetTableName(layout.Name);
    table.Open();
    const QList<TFieldDef> present = table.FieldDefs();
    const bool readOnly = table.ReadOnly();
    table.Close();
    QList<TFieldDef> missing;
    for (const TFieldDef& field : layout.Fields) {
        // Names match regardless of case, so a field stored in another case counts as present.
        const bool found = std::any_of(present.begin(), present.end(), [&](const TFieldDef& f) {
            return f.Name.compare(field.Name, Qt::CaseInsensitive) == 0;
        });
        // Only optional fields are added; a required field the table lacks is left missing.
        if (!found && layout.IsOptional(field.Name))
            missing << field;
    }
    if (missing.isEmpty() || readOnly)
        return {};
    return table.AddFields(missing);
}
