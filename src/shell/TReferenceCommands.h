#pragma once

#include <QObject>

class QAction;
class QMenu;
class TOndrelMainForm;

// The main window's commands that change, share or check the reference data: new, edit, delete
// and export species, the collection check, and the private copy of a data folder that cannot be
// changed, which they and Import go through first. After a change the tree, the finder, the summary
// and the open Look page are rebuilt as after an import.
class TReferenceCommands : public QObject
{
    Q_OBJECT
public:
    // Adds the commands to the File and Look menus and the Look toolbar of form.
    explicit TReferenceCommands(TOndrelMainForm* form);

    // True when the reference data can be changed now, after the user took a private copy if
    // the data folder could not be changed; false when the action is to be cancelled.
    bool MakeDataChangeable();

    void NewSpeciesMuClick();
    void EditSpeciesMuClick();
    void DeleteSpeciesMuClick();
    void ExportSpeciesMuClick();
    void CheckCollectionMuClick();
    // Opens the species editor on the species of this id, after the user took a private copy
    // where the data folder cannot be changed; the views show the species saved.
    void EditSpecies(int id);
    void ImportTableMuClick();
    void ExportTableMuClick();
    void ImportSddMuClick();

private:
    QAction* AddAction(const char* name, const QString& caption, const char* keys,
                       void (TReferenceCommands::*click)());
    // The species selected in the tree; 0, with the user told, when none is.
    int SelectedSpecies() const;
    // The Tools menu, made before Help the first time a command asks for it.
    QMenu* ToolsMenu() const;
    // Rebuilds every view of the species; levelId, when not 0, is selected again.
    void ShowChange(int levelId);
    void AddToCurrentGroup(int id) const;
    // Asks for the file and brings its species in through the import window.
    void ImportFrom(const QString& title, const QString& filter, int helpContext, bool sdd);

    TOndrelMainForm* FForm; // owns this object
};
