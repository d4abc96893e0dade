/*
 * Reads and writes one field of a data set's current record through the data set, by field index.
 * Reads try the data set's typed fast paths (ReadInteger, ReadText) and otherwise convert the
 * stored QVariant; writes pass through Stored, which converts to the field's declared type, before
 * SetValue. Conversion failures throw EVelloraError through Fail, naming the operation, field and
 * data set.
 */
#include "TField.h"

#include "TDataSet.h"
#include "core/EVelloraError.h"

#include <cmath>
#include <limits>

namespace {
bool isText(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString;
}

bool isBytes(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QByteArray;
}

bool isReal(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool fitsInteger(qlonglong value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Checked before any conversion: converting a value outside the range is undefined.
bool wholeIntegerValue(double value)
{
    return value == std::floor(value) && value >= std::numeric_limits<int>::min() &&
           value <= std::numeric_limits<int>::max();
}

QString textOf(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (isBytes(value))
        return QString::fromUtf8(value.toByteArray());
    if (isReal(value))
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QByteArray bytesOf(const QVariant& value)
{
    if (value.isNull())
        return QByteArray();
    if (isBytes(value))
        return value.toByteArray();
    // Anything but bytes goes through its text and is stored as UTF-8.
    return textOf(value).toUtf8();
}
} // namespace

TField::TField(TDataSet& dataSet, int index, const TFieldDef& def)
    : FDataSet(dataSet), FIndex(index), FDef(def)
{
}

void TField::Fail(const char* operation, const QString& detail) const
{
    // For example: TField.AsInteger: field "Qty" of <the data set's description>: <detail>.
    throw EVelloraError(
        QStringLiteral("TField.%1: field \"%2\" of %3: %4")
            .arg(QLatin1String(operation), FDef.Name, FDataSet.Description(), detail));
}

int TField::ToInteger(const QVariant& value, const char* operation) const
{
    // Nearly every value read from a table is already a whole number; it skips the other tests,
    // which cost more than the reading when a walk reads every field of every record.
    if (value.metaType().id() == QMetaType::LongLong)
        return RangeChecked(*static_cast<const qlonglong*>(value.constData()), operation);
    if (value.isNull())
        return 0;
    if (isBytes(value))
        Fail(operation, QStringLiteral("binary data is not an integer"));
    if (isText(value)) {
        bool ok = false;
        // Surrounding spaces are dropped, so " 42 " reads as 42, while "4.0" or "12abc" fail.
        const qlonglong number = value.toString().trimmed().toLongLong(&ok);
        if (!ok || !fitsInteger(number))
            Fail(operation,
                 QStringLiteral("the text \"%1\" is not an integer").arg(value.toString()));
        return int(number);
    }
    if (isReal(value)) {
        const double number = value.toDouble();
        // 3.0 gives 3; 3.5 or 3e10 fail.
        if (!wholeIntegerValue(number))
            Fail(operation, QStringLiteral("%1 is not an integer").arg(number));
        return int(number);
    }
    // Other types, such as a bool or an int, go through QVariant's own conversion and the range
    // check.
    return RangeChecked(value.toLongLong(), operation);
}

int TField::RangeChecked(qlonglong number, const char* operation) const
{
    if (!fitsInteger(number))
        Fail(operation, QStringLiteral("%1 is outside the range of an integer").arg(number));
    return int(number);
}

bool TField::IsNull() const
{
    return FDataSet.Value(FIndex).isNull();
}

QVariant TField::AsVariant() const
{
    return FDataSet.Value(FIndex);
}

int TField::AsInteger() const
{
    qint64 number = 0;
    // A data set that can read the value as a whole number directly answers here; otherwise the
    // stored value is converted.
    if (FDataSet.ReadInteger(FIndex, number))
        return RangeChecked(number, "AsInteger");
    return ToInteger(FDataSet.Value(FIndex), "AsInteger");
}

QString TField::AsString() const
{
    QString text;
    if (FDataSet.ReadText(FIndex, text))
        return text;
    return textOf(FDataSet.Value(FIndex));
}

QByteArray TField::AsBytes() const
{
    return bytesOf(FDataSet.Value(FIndex));
}

QVariant TField::Stored(const QVariant& value, const char* operation) const
{
    if (value.isNull())
        return QVariant();
    switch (FDef.DataType) {
    case ftInteger:
        // An empty or blank text written to an integer field becomes null rather than failing as
        // no number.
        if (isText(value) && value.toString().trimmed().isEmpty())
            return QVariant();
        return QVariant(qlonglong(ToInteger(value, operation)));
    case ftString:
    case ftMemo: {
        QString text = textOf(value);
        // A text field of Size 5 given "abcdefg" stores "abcde"; Size 0 leaves the length
        // unlimited.
        if (FDef.DataType == ftString && FDef.Size > 0)
            text.truncate(FDef.Size);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ftBlob: {
        const QByteArray bytes = bytesOf(value);
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    case ftUnknown:
        break;
    }
    // A field of unknown type stores the value as given.
    return value;
}

void TField::SetAsVariant(const QVariant& value)
{
    FDataSet.SetValue(FIndex, Stored(value, "SetAsVariant"));
}

void TField::SetAsInteger(int value)
{
    FDataSet.SetValue(FIndex, Stored(QVariant(qlonglong(value)), "SetAsInteger"));
}

void TField::SetAsString(const QString& value)
{
    FDataSet.SetValue(FIndex, Stored(QVariant(value), "SetAsString"));
}

void TField::SetAsBytes(const QByteArray& value)
{
    FDataSet.SetValue(FIndex, Stored(QVariant(value), "SetAsBytes"));
}

void TField::Clear()
{
    // Bypasses Stored: a null needs no conversion.
    FDataSet.SetValue(FIndex, QVariant());
}

void TField::Assign(const TField& source)
{
    // The source is read as stored and converted to this field's type, so an integer copied into a
    // text field becomes its text.
    FDataSet.SetValue(FIndex, Stored(source.AsVariant(), "Assign"));
}
