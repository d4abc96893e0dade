/*
 * Reads a triple file through TListFileReader, one (sub-class, order, family) triple per non-blank
 * line, and gives index-checked access to the triples.
 */
#include "TInt3List.h"

#include "EVelloraError.h"
#include "TListFileReader.h"

const TInt3& TInt3List::Get(int index) const
{
    if (index < 0 || index >= Count())
        throw EVelloraError(QString("TInt3List.Get: List index out of bounds (%1)").arg(index));
    return FItems.at(index);
}

bool TInt3List::ReadFromFile(const QString& fName)
{
    // Cleared first, so a missing file leaves an empty list.
    ClearList();
    TListFileReader reader("TInt3List.ReadFromFile", fName);
    if (!reader.exists())
        return false;
    reader.open();
    QList<int32_t> numbers;
    while (reader.nextLine(numbers, 3))
        FItems.append(TInt3{numbers.at(0), numbers.at(1), numbers.at(2)});
    return true;
}
