/*
 * Gives the group tests five reference species, with a "Default" group that lists all of them and
 * is current, plus helpers that write, read and check group files under the user's SpecList folder
 * as .ids files. When WriteGroup makes a group current, it also loads its ids into the settings,
 * so the tree that StartServices initialises sees that group. TearDown closes the tree's data sets
 * before the server fixture tears down.
 */
#include "GroupsFixture.h"

#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>

// One id per line, each ended by CR LF, in the order given; {4, 2} gives "4\r\n2\r\n", and an
// empty list gives empty text.
QByteArray IdsText(const QList<int>& ids)
{
    QByteArray text;
    for (int id : ids)
        text += QByteArray::number(id) + "\r\n";
    return text;
}

void GroupsFixture::SetUp()
{
    ServerFixture::SetUp();
    AddSpecies({Species(1), Species(2), Species(3), Species(4), Species(5)});
    WriteGroup(cDefault, IdsText({1, 2, 3, 4, 5}), true);
}

void GroupsFixture::TearDown()
{
    FTree.CloseDataSets();
    ServerFixture::TearDown();
}

QString GroupsFixture::GroupPath(const QString& name) const
{
    return UserDir() + "/SpecList/" + name + ".ids";
}

void GroupsFixture::WriteGroup(const QString& name, const QByteArray& text, bool current)
{
    writeFile(GroupPath(name), text);
    if (current) {
        FIniFiler.FSpecFile = name;
        // Cleared first so ids from a group made current earlier do not stay mixed in.
        FIniFiler.FSpecIds.ClearList();
        FIniFiler.FSpecIds.ReadFromFile(GroupPath(name));
    }
}

QByteArray GroupsFixture::GroupFile(const QString& name) const
{
    QFile file(GroupPath(name));
    // "<missing>" lets a comparison show in its failure message that the file was absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool GroupsFixture::HasGroupFile(const QString& name) const
{
    return QFileInfo::exists(GroupPath(name));
}

void GroupsFixture::StartServices()
{
    Start();
    FTree.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
}

QStringList GroupsFixture::Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void GroupsFixture::SelectTexts(QListWidget* list, const QStringList& texts)
{
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(texts.contains(list->item(row)->text()));
}
