#pragma once

#include "TCalibration.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The user's calibrations and which of them is current, kept in one file of the user folder.
// Names are unique without regard to case. Every change is written at once, by replacing the
// file whole, so a program killed during a save leaves the old list or the new one.
class TCalibrationList
{
public:
    // The list kept in fileName; an absent file is an empty list. A file that cannot be read as
    // a list, or is not of the shape this version writes, raises EVelloraError naming it and is
    // left untouched; the caller goes on without calibrations.
    explicit TCalibrationList(const QString& fileName);

    static QString DefaultFileName(const QString& userDir);

    const QList<TCalibration>& Items() const { return FItems; }
    int IndexOf(const QString& name) const;
    // The current calibration, or an invalid one when there is none.
    TCalibration Current() const;
    const QString& CurrentName() const { return FCurrent; }

    // Adds the calibration (or replaces the one of that name) and makes it current.
    void Add(const TCalibration& calibration);
    void Rename(const QString& oldName, const QString& newName);
    // Deleting the current calibration leaves none current.
    void Delete(const QString& name);
    void SetCurrent(const QString& name);

private:
    int Existing(const char* operation, const QString& name) const;
    [[noreturn]] void Fail(const char* operation, const QString& detail) const;
    void Load();
    // Why the file's object is not of the shape Save writes; empty when it is.
    static QString ShapeProblem(const QJsonObject& root);
    // Writes the list; on failure the list in memory is put back as it was on disk.
    void Save(const char* operation, const QList<TCalibration>& items, const QString& current);

    QString FFileName;
    QList<TCalibration> FItems;
    QString FCurrent;
};
