#pragma once

#include "TInstallManifest.h"

#include <QString>
#include <QStringList>

// Removes what an installation recorded in its destination: the files it wrote and the folders
// it made there, its shortcuts and its uninstall entry. The user folder, with the user's notes,
// images and groups, stays unless its removal is asked for. Only paths inside the destination
// and shortcuts in the shortcut folders are ever removed, whatever the record says.
class TUninstaller
{
public:
    explicit TUninstaller(const QString& dest);

    // False when the destination holds no record of an installation.
    bool Load();
    QString Dest() const { return FDest; }
    QString UserFolder() const;
    void Uninstall(bool removeUserFolder);
    // The paths that could not be removed.
    const QStringList& Failures() const { return FFailures; }

private:
    bool keeps(const QString& path, bool removeUserFolder) const;
    void removeFile(const QString& path);
    void removeLinks();
    void removeRegistration(bool removeUserFolder);

    QString FDest;
    TInstallManifest FManifest;
    QStringList FFailures;
};
