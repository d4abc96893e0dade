#pragma once

#include "ServerFixture.h"
#include "data/TTreeDefnServer.h"

#include <QByteArray>
#include <QStringList>

class QListWidget;

// Five reference species, "Species <n>" / "Common <n>", in the "Default" group, and the user's
// groups written as list files into the group folder.
class GroupsFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the group file and makes the group current when current is set.
    void WriteGroup(const QString& name, const QByteArray& text, bool current = false);
    QByteArray GroupFile(const QString& name) const;
    bool HasGroupFile(const QString& name) const;
    QString GroupPath(const QString& name) const;

    // Starts the services and the tree server on the settings' current group.
    void StartServices();

    static QStringList Texts(const QListWidget* list);
    static void SelectTexts(QListWidget* list, const QStringList& texts);

    TTreeDefnServer FTree;
};

// A list file's text of the ids, as the program writes it.
QByteArray IdsText(const QList<int>& ids);
