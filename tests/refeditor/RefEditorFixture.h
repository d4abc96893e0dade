#pragma once

#include "../looksrc/LookFixture.h"

#include <QTemporaryDir>

#include <functional>

class TSpeciesEditForm;

// The main window on a copy of the sample data that the tests may change, with the ways a user
// reaches the species editor and fills in its pages.
class RefEditorFixture : public LookFixture
{
protected:
    // A species as the user describes it on the editor's pages.
    struct TDescription
    {
        QString Latin;
        QString Common;
        // The state clicked for each picture feature: xct, medulla, scale pattern, scale
        // distance, scale margin, tip, profile.
        QList<int> States;
        int Diameter = 0;
        // States and regions, each ticked on its own map.
        QList<TLocation> Places;
        QString PictureFile;
        QString Caption;
        QString Notes;
    };

    void SetUp() override;
    void OpenOnCopy(TMode mode);
    QString DataDir() const { return FData.path() + "/Data"; }

    // Triggers the main window's command and, once the editor shows, runs the user's part;
    // the script must end the editor (OK that saves, or Cancel).
    void RunEditor(const char* command, const std::function<void(TSpeciesEditForm*)>& script);
    // Fills in every page: names (in the first sub-class and order, a new family), states,
    // diameter, places, one cross-section picture and notes.
    static void Describe(TSpeciesEditForm* form, const TDescription& species);
    // Shows the feature on the Hair page and clicks the picture of the state.
    static void ChooseState(TSpeciesEditForm* form, TDiagFeature feature, int state);
    // Clicks OK and gives the text of the message it brought up; empty when the editor closed.
    static QString ClickOk(TSpeciesEditForm* form);
    // Clicks Cancel and agrees to discard what was typed.
    static void CancelAndDiscard(TSpeciesEditForm* form);
    // The number of rows with this id in a reference table of the copy.
    int Rows(const QString& database, const QString& table, int id) const;

    QTemporaryDir FData;
};
