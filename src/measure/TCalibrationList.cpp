/*
 * Keeps the named calibrations, and which one is current, in a JSON file that is loaded in the
 * constructor and rewritten on every change. Each change builds the new list as a copy and writes
 * it with WriteFileAtomic, and only then replaces FItems and FCurrent, so if the write throws the
 * list in memory stays as it was. Names are trimmed and compared case-insensitively, and every
 * failure raises EVelloraError naming the operation.
 */
#include "TCalibrationList.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {
const QString cFileName = QStringLiteral("calibrations.json");
const QString cCurrentKey = QStringLiteral("current");
const QString cListKey = QStringLiteral("calibrations");
const QString cNameKey = QStringLiteral("name");
const QString cScaleKey = QStringLiteral("umPerPixel");
} // namespace

TCalibrationList::TCalibrationList(const QString& fileName) : FFileName(fileName)
{
    // Load can throw, so a file that cannot be read or has the wrong shape makes construction
    // fail.
    Load();
}

QString TCalibrationList::DefaultFileName(const QString& userDir)
{
    return userDir + QLatin1Char('/') + cFileName;
}

int TCalibrationList::IndexOf(const QString& name) const
{
    const QString trimmed = name.trimmed();
    for (int i = 0; i < FItems.size(); ++i) {
        // Compares case-insensitively with the trimmed name; the first match wins, and -1 means
        // none.
        if (FItems[i].Name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TCalibration TCalibrationList::Current() const
{
    // An empty or unmatched current name gives a default TCalibration, whose scale of 0 is not
    // valid.
    const int index = FCurrent.isEmpty() ? -1 : IndexOf(FCurrent);
    return index < 0 ? TCalibration{} : FItems[index];
}

void TCalibrationList::Add(const TCalibration& calibration)
{
    if (calibration.Name.trimmed().isEmpty())
        Fail("Add", QStringLiteral("the calibration has no name"));
    if (!calibration.IsValid())
        Fail("Add", QStringLiteral("\"%1\" has no scale").arg(calibration.Name));
    // The name is stored trimmed. An existing name in any case is replaced in place, taking the
    // new spelling, and the added calibration becomes the current one.
    TCalibration added{calibration.Name.trimmed(), calibration.UmPerPixel};
    QList<TCalibration> items = FItems;
    const int index = IndexOf(added.Name);
    if (index < 0)
        items << added;
    else
        items[index] = added;
    Save("Add", items, added.Name);
}

void TCalibrationList::Rename(const QString& oldName, const QString& newName)
{
    const int index = Existing("Rename", oldName);
    const QString trimmed = newName.trimmed();
    if (trimmed.isEmpty())
        Fail("Rename", QStringLiteral("the new name is empty"));
    const int clash = IndexOf(trimmed);
    // Renaming to the same name in another case is allowed, since the only clash is the item
    // itself.
    if (clash >= 0 && clash != index)
        Fail("Rename", QStringLiteral("there is a calibration \"%1\" already").arg(trimmed));
    QList<TCalibration> items = FItems;
    // This is compared before the rename, so that the current name can follow the item to its new
    // name.
    const bool wasCurrent = items[index].Name.compare(FCurrent, Qt::CaseInsensitive) == 0;
    items[index].Name = trimmed;
    Save("Rename", items, wasCurrent ? trimmed : FCurrent);
}

void TCalibrationList::Delete(const QString& name)
{
    const int index = Existing("Delete", name);
    QList<TCalibration> items = FItems;
    const bool wasCurrent = items[index].Name.compare(FCurrent, Qt::CaseInsensitive) == 0;
    items.removeAt(index);
    // Deleting the current calibration leaves none current.
    Save("Delete", items, wasCurrent ? QString() : FCurrent);
}

void TCalibrationList::SetCurrent(const QString& name)
{
    const int index = Existing("SetCurrent", name);
    // The stored spelling is made current, not the one given.
    Save("SetCurrent", FItems, FItems[index].Name);
}

int TCalibrationList::Existing(const char* operation, const QString& name) const
{
    const int index = IndexOf(name);
    if (index < 0)
        Fail(operation, QStringLiteral("there is no calibration \"%1\"").arg(name.trimmed()));
    return index;
}

void TCalibrationList::Fail(const char* operation, const QString& detail) const
{
    // Fail always throws, so callers never continue after it.
    throw EVelloraError(
        QStringLiteral("TCalibrationList.%1: %2").arg(QLatin1String(operation), detail));
}

// A file of another shape (written by another version, or by hand) is refused whole: read as
// far as it could be, the next change would write the list back without what was not read.
void TCalibrationList::Load()
{
    QFile file(FFileName);
    // No file yet means an empty list with no current calibration.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        Fail("Load", QStringLiteral("cannot read %1: %2").arg(FFileName, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Bad JSON gives a null document, so this catches it as well as a top-level array.
    if (!document.isObject())
        Fail("Load", QStringLiteral("%1 is not a list of calibrations (%2)")
                         .arg(FFileName, error.errorString()));
    const QJsonObject root = document.object();
    const QString shape = ShapeProblem(root);
    if (!shape.isEmpty())
        Fail("Load", QStringLiteral("%1 is not a list of calibrations as this version keeps "
                                    "them (%2); it is left as it is")
                         .arg(FFileName, shape));
    // The names seen, folded as IndexOf compares them, so that each is looked up once.
    QSet<QString> seen;
    for (const QJsonValue& value : root.value(cListKey).toArray()) {
        const QJsonObject item = value.toObject();
        const TCalibration calibration{item.value(cNameKey).toString().trimmed(),
                                       item.value(cScaleKey).toDouble()};
        // Every item needs a non-empty trimmed name and an in-range scale; one bad item refuses
        // the whole file.
        if (calibration.Name.isEmpty() || !calibration.IsValid())
            Fail("Load", QStringLiteral("%1 holds a calibration without a name or without a "
                                        "scale from %2 to %3 µm per pixel")
                             .arg(FFileName)
                             .arg(TCalibration::cMinUmPerPixel)
                             .arg(TCalibration::cMaxUmPerPixel));
        const QString folded = calibration.Name.toCaseFolded();
        // Two names that differ only in case or surrounding spaces would be one name to IndexOf.
        if (seen.contains(folded))
            Fail("Load", QStringLiteral("%1 holds the calibration \"%2\" twice")
                             .arg(FFileName, calibration.Name));
        seen.insert(folded);
        FItems << calibration;
    }
    // A current name that matches no item is dropped rather than refused; a missing key reads as
    // empty and matches nothing.
    const QString current = root.value(cCurrentKey).toString();
    const int index = IndexOf(current);
    // FCurrent takes the stored spelling of the matched item.
    FCurrent = index < 0 ? QString() : FItems[index].Name;
}

// What this version writes: an object of the current name and the list, each calibration an
// object of a name and a scale, and nothing else.
QString TCalibrationList::ShapeProblem(const QJsonObject& root)
{
    const auto unknownKey = [](const QJsonObject& object, const QStringList& known) {
        for (const QString& key : object.keys())
            if (!known.contains(key))
                return key;
        return QString();
    };
    const QString rootKey = unknownKey(root, {cCurrentKey, cListKey});
    if (!rootKey.isEmpty())
        return QStringLiteral("it has \"%1\"").arg(rootKey);
    // The list key must be present, since a missing value is not an array; "current" may be
    // absent.
    if (!root.value(cListKey).isArray())
        return QStringLiteral("\"%1\" is not a list").arg(cListKey);
    if (root.contains(cCurrentKey) && !root.value(cCurrentKey).isString())
        return QStringLiteral("\"%1\" is not a name").arg(cCurrentKey);
    const QJsonArray list = root.value(cListKey).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // toObject on a non-object gives an empty object, which is why isObject is tested
        // separately below.
        const QJsonObject item = list[i].toObject();
        const QString itemKey = unknownKey(item, {cNameKey, cScaleKey});
        // isDouble holds for any JSON number, so a whole-number scale such as 2 is accepted. The
        // message counts calibrations from 1.
        if (!list[i].isObject() || !item.value(cNameKey).isString() ||
            !item.value(cScaleKey).isDouble() || !itemKey.isEmpty())
            return QStringLiteral("calibration %1 is not a name and a scale").arg(i + 1);
    }
    return QString();
}

void TCalibrationList::Save(const char* operation, const QList<TCalibration>& items,
                            const QString& current)
{
    QJsonArray list;
    for (const TCalibration& calibration : items)
        list << QJsonObject{{cNameKey, calibration.Name}, {cScaleKey, calibration.UmPerPixel}};
    // The current name is always written, as an empty string when none is current.
    const QJsonObject root{{cCurrentKey, current}, {cListKey, list}};
    WriteFileAtomic(FFileName, QJsonDocument(root).toJson(),
                    QStringLiteral("TCalibrationList.%1").arg(QLatin1String(operation)));
    // The members change only after the write has returned.
    FItems = items;
    FCurrent = current;
}
