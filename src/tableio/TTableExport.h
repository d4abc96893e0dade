#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

class TDefnServer;

// Writes reference species as a spreadsheet in the layout the import reads (TTableColumns):
// the headings, then one row per species in the order of their ids. Pictures and maps stay in
// the data: the map is drawn again from the places on import.
class TTableExport
{
public:
    explicit TTableExport(TDefnServer& defnServer);

    // Every species of the reference data when ids is empty. progress is told the species
    // written so far and the number in all.
    QList<QStringList> Rows(const QList<int>& ids = {},
                            const std::function<void(int, int)>& progress = {}) const;
    QByteArray Csv(const QList<int>& ids = {},
                   const std::function<void(int, int)>& progress = {}) const;
    // Replaces the file in one step (a failure leaves an older one as it was). Raises
    // EVelloraError when it cannot be written. Returns the number of species written.
    int Write(const QString& fileName, const QList<int>& ids = {},
              const std::function<void(int, int)>& progress = {}) const;

private:
    QList<int> AllIds() const;

    TDefnServer& FDefnServer;
};
