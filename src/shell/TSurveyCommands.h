#pragma once

#include <QObject>
#include <QStringList>

class QMenu;
class TOndrelMainForm;

// The main window's survey commands on the File menu: a new survey, a survey file opened, and
// the surveys opened last, newest first, kept in a list beside the user's surveys.
class TSurveyCommands : public QObject
{
public:
    static constexpr int cMaxRecent = 8;

    // Adds the commands to the File menu of form, before its Exit.
    explicit TSurveyCommands(TOndrelMainForm* form);

    void NewSurveyMuClick();
    void OpenSurveyMuClick();
    void OpenSurvey(const QString& path);

    // The folder of the user's surveys and the list of those opened last.
    QString Folder() const;
    QStringList Recent() const;

private:
    void remember(const QString& path);
    void fillRecent();

    TOndrelMainForm* FForm; // owns this object
    QMenu* FRecentMenu = nullptr;
};
