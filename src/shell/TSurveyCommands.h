#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QMenu;
class TOndrelMainForm;
class TSurveyWindow;
struct THairCriteria;
struct THairRecord;
struct TSurveySample;
struct TSurveyTaxon;

// The main window's survey commands: on the File menu a new survey, a survey file opened, and
// the surveys opened last, newest first, kept in a list beside the user's surveys; on the Search
// and Look toolbars and menus "Record identification", which keeps the hair just examined in the
// sample chosen in the survey window last opened and goes on to the next hair of that sample.
class TSurveyCommands : public QObject
{
public:
    static constexpr int cMaxRecent = 8;

    // Adds the commands to the File menu of form, before its Exit, and to its Search and Look
    // toolbars and menus.
    explicit TSurveyCommands(TOndrelMainForm* form);

    void NewSurveyMuClick();
    void OpenSurveyMuClick();
    void OpenSurvey(const QString& path);
    void RecordIdMuClick();

    // The folder of the user's surveys and the list of those opened last.
    QString Folder() const;
    QStringList Recent() const;

private:
    void remember(const QString& path);
    void fillRecent();
    // The window's survey becomes the one hairs are recorded in.
    void follow(TSurveyWindow* window);
    // Search with the criteria cleared and the location set to the sample's place.
    void examine(const TSurveySample& sample);
    // The search, matching and group set to what the hair was identified with.
    void openHair(const THairRecord& hair);
    // The main window's views shown again after the settings' criteria or group changed.
    void showSearch();
    QList<TSurveyTaxon> inPlay() const;
    // A hair's criteria and a species in the words of the reference data in use.
    QStringList criteriaWords(const THairCriteria& criteria) const;
    QString speciesName(int id) const;
    QString fingerprint(const QString& dataDir);

    TOndrelMainForm* FForm; // owns this object
    QMenu* FRecentMenu = nullptr;
    QPointer<TSurveyWindow> FWindow;
    // The followed window's closing clears the caption.
    QMetaObject::Connection FCaptionClear;
    // The fingerprint of each data folder, worked out once.
    QMap<QString, QString> FFingerprints;
};
