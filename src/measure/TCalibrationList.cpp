#include "TCalibrationList.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString cFileName = QStringLiteral("calibrations.json");
const QString cCurrentKey = QStringLiteral("current");
const QString cListKey = QStringLiteral("calibrations");
const QString cNameKey = QStringLiteral("name");
const QString cScaleKey = QStringLiteral("umPerPixel");
} // namespace

TCalibrationList::TCalibrationList(const QString& fileName) : FFileName(fileName)
{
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
        if (FItems[i].Name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TCalibration TCalibrationList::Current() const
{
    const int index = FCurrent.isEmpty() ? -1 : IndexOf(FCurrent);
    return index < 0 ? TCalibration{} : FItems[index];
}

void TCalibrationList::Add(const TCalibration& calibration)
{
    if (calibration.Name.trimmed().isEmpty())
        Fail("Add", QStringLiteral("the calibration has no name"));
    if (!calibration.IsValid())
        Fail("Add", QStringLiteral("\"%1\" has no scale").arg(calibration.Name));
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
    if (clash >= 0 && clash != index)
        Fail("Rename", QStringLiteral("there is a calibration \"%1\" already").arg(trimmed));
    QList<TCalibration> items = FItems;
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
    Save("Delete", items, wasCurrent ? QString() : FCurrent);
}

void TCalibrationList::SetCurrent(const QString& name)
{
    const int index = Existing("SetCurrent", name);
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
    throw EVelloraError(
        QStringLiteral("TCalibrationList.%1: %2").arg(QLatin1String(operation), detail));
}

void TCalibrationList::Load()
{
    QFile file(FFileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        Fail("Load", QStringLiteral("cannot read %1: %2").arg(FFileName, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        Fail("Load", QStringLiteral("%1 is not a list of calibrations (%2)")
                         .arg(FFileName, error.errorString()));
    const QJsonObject root = document.object();
    for (const QJsonValue& value : root.value(cListKey).toArray()) {
        const QJsonObject item = value.toObject();
        const TCalibration calibration{item.value(cNameKey).toString().trimmed(),
                                       item.value(cScaleKey).toDouble()};
        if (calibration.Name.isEmpty() || !calibration.IsValid() || IndexOf(calibration.Name) >= 0)
            Fail("Load", QStringLiteral("%1 holds a calibration without a name, without a scale "
                                        "or twice")
                             .arg(FFileName));
        FItems << calibration;
    }
    const QString current = root.value(cCurrentKey).toString();
    const int index = IndexOf(current);
    FCurrent = index < 0 ? QString() : FItems[index].Name;
}

void TCalibrationList::Save(const char* operation, const QList<TCalibration>& items,
                            const QString& current)
{
    QJsonArray list;
    for (const TCalibration& calibration : items)
        list << QJsonObject{{cNameKey, calibration.Name}, {cScaleKey, calibration.UmPerPixel}};
    const QJsonObject root{{cCurrentKey, current}, {cListKey, list}};
    WriteFileAtomic(FFileName, QJsonDocument(root).toJson(),
                    QStringLiteral("TCalibrationList.%1").arg(QLatin1String(operation)));
    FItems = items;
    FCurrent = current;
}
