#pragma once

#include "TFieldDef.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class TDataSet;

// One field of the current record of a data set. Reads follow the stored value: a null reads as
// 0, "" or no bytes; a text that is no number read as an integer is an error naming the field.
// Writes (in edit or insert mode) are converted to the field's type: an empty text or blob is
// stored as null, a text longer than a text field's size is cut to that size.
class TField
{
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const QString& FieldName() const { return FDef.Name; }
    TFieldType DataType() const { return FDef.DataType; }
    int Size() const { return FDef.Size; }
    bool Required() const { return FDef.Required; }
    int Index() const { return FIndex; }

    bool IsNull() const;
    QVariant AsVariant() const;
    int AsInteger() const;
    QString AsString() const;
    QByteArray AsBytes() const;

    void SetAsVariant(const QVariant& value);
    void SetAsInteger(int value);
    void SetAsString(const QString& value);
    void SetAsBytes(const QByteArray& value);
    void Clear();
    // Copies the value of a field of another data set (or of another field of this one).
    void Assign(const TField& source);

private:
    friend class TDataSet;
    TField(TDataSet& dataSet, int index, const TFieldDef& def);

    [[noreturn]] void Fail(const char* operation, const QString& detail) const;
    int ToInteger(const QVariant& value, const char* operation) const;
    int RangeChecked(qlonglong number, const char* operation) const;
    QVariant Stored(const QVariant& value, const char* operation) const;

    TDataSet& FDataSet;
    int FIndex;
    TFieldDef FDef;
};
