/*
 * Adds the survey commands to the main window and ties them to the survey window opened last. New
 * and Open go through TSurveyWindow; when a window results, remember puts its path first in a
 * recent list in the survey folder, and follow hands the window callbacks for examining a sample,
 * reopening a hair and putting criteria and species into words. Recording a hair takes the sample
 * chosen in that followed window, asks for a conclusion, then saves it with the current search
 * criteria, group, data folder, fingerprint and species in play, and searches the sample again.
 * Fingerprints are worked out once per data folder.
 */
#include "TSurveyCommands.h"

#include "TOndrelMainForm.h"
#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/TDefn.h"
#include "core/TSpeciesItem.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "settings/TIniFiler.h"
#include "survey/TReferenceFingerprint.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"
#include "surveyui/TRecordHairDialog.h"
#include "surveyui/TSurveyWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QToolBar>

namespace {
// The recent list is a UTF-8 text file, one path per line, kept in the given folder.
QString recentList(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("recent-surveys.txt"));
}
} // namespace

TSurveyCommands::TSurveyCommands(TOndrelMainForm* form) : QObject(form), FForm(form)
{
    // The new commands go before Exit, in this order, with a separator between them and Exit.
    QMenu* file = FForm->menu("FileMu");
    QAction* exit = FForm->action("ExitMu");
    auto* create = new QAction(tr("New s&urvey..."), FForm);
    create->setObjectName(QStringLiteral("NewSurveyMu"));
    connect(create, &QAction::triggered, this, &TSurveyCommands::NewSurveyMuClick);
    auto* open = new QAction(tr("&Open survey..."), FForm);
    open->setObjectName(QStringLiteral("OpenSurveyMu"));
    connect(open, &QAction::triggered, this, &TSurveyCommands::OpenSurveyMuClick);
    // The menu is rebuilt each time it is about to show, so it always reflects the list file as it
    // stands.
    FRecentMenu = new QMenu(tr("Recent surve&ys"), FForm);
    FRecentMenu->setObjectName(QStringLiteral("RecentSurveysMu"));
    connect(FRecentMenu, &QMenu::aboutToShow, this, &TSurveyCommands::fillRecent);
    file->insertAction(exit, create);
    file->insertAction(exit, open);
    file->insertMenu(exit, FRecentMenu);
    file->insertSeparator(exit);

    // One action serves both popups and both toolbars, so its shortcut and enabled state are
    // shared.
    auto* record = new QAction(tr("Record &identification..."), FForm);
    record->setObjectName(QStringLiteral("RecordIdMu"));
    record->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+I")));
    record->setIconText(tr("Record"));
    record->setToolTip(tr("Keep the hair just examined, with its conclusion, in the sample "
                          "chosen in the survey window"));
    connect(record, &QAction::triggered, this, &TSurveyCommands::RecordIdMuClick);
    for (const char* popup : {"SearchPopup", "LookPopup"})
        FForm->menu(QLatin1String(popup))->addAction(record);
    for (QToolBar* bar : {FForm->SearchTBar, FForm->LookTBar}) {
        bar->addAction(record);
        // Tab reaches every button, as on the other toolbars.
        if (QWidget* button = bar->widgetForAction(record))
            button->setFocusPolicy(Qt::TabFocus);
    }
}

QString TSurveyCommands::Folder() const
{
    return TSurveyFile::Folder(FForm->FIniFiler->FUserDir);
}

QStringList TSurveyCommands::Recent() const
{
    // A missing or unreadable list gives an empty list; SkipEmptyParts drops the empty piece after
    // the final newline.
    QFile list(recentList(Folder()));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TSurveyCommands::remember(const QString& path)
{
    // The path moves to the front without duplicates: with eight paths already listed, a new one
    // makes nine and the oldest is dropped; a path already in third place leaves seven, is
    // prepended to make eight, and nothing is dropped.
    QStringList recent = Recent();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > cMaxRecent)
        recent.removeLast();
    try {
        // The folder may not exist before the first survey, so it is made before writing.
        QDir().mkpath(Folder());
        WriteFileAtomic(recentList(Folder()), (recent.join(QLatin1Char('\n')) + '\n').toUtf8(),
                        QStringLiteral("TSurveyCommands.remember"));
    } catch (const EVelloraError&) {
        // The list only saves finding the file again; a survey opened without it is whole.
    }
}

void TSurveyCommands::fillRecent()
{
    FRecentMenu->clear();
    const QStringList recent = Recent();
    // Entries are numbered from 1 as accelerators, each showing the file name without its
    // extension and giving its full path as the tooltip.
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        QAction* item = FRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).completeBaseName()));
        item->setToolTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so each item opens its own file.
        connect(item, &QAction::triggered, this, [this, path] { OpenSurvey(path); });
    }
    if (recent.isEmpty())
        FRecentMenu->addAction(tr("No survey opened yet"))->setEnabled(false);
}

void TSurveyCommands::follow(TSurveyWindow* window)
{
    // FWindow is a QPointer, so it becomes null once the window is destroyed and RecordIdMuClick
    // then finds no sample.
    FWindow = window;
    window->SetExamine([this](const TSurveySample& sample) { examine(sample); });
    window->SetOpenHair([this](const THairRecord& hair) { openHair(hair); });
    window->SetCaseWords({[this](const THairCriteria& c) { return criteriaWords(c); },
                          [this](int id) { return speciesName(id); }});
    FForm->SetSurveyCaption(window->File().Info().FName);
    // Closing a survey that a later one has taken the place of leaves that one named: only the
    // window followed last clears the caption.
    disconnect(FCaptionClear);
    FCaptionClear =
        connect(window, &QObject::destroyed, this, [this] { FForm->SetSurveyCaption(QString()); });
}

QStringList TSurveyCommands::criteriaWords(const THairCriteria& criteria) const
{
    // Lines follow the order of the search definition strings, one "Name: value" line for each
    // feature the criteria hold a value for.
    QStringList lines;
    TDefnStrings* strings = FForm->FSearchDefnServer->DefnStrings();
    for (int i = 0; strings && i < strings->Count(); ++i) {
        TDefnString& line = strings->Item(i);
        const auto value = criteria.FValues.constFind(line.DiagFeature());
        if (value != criteria.FValues.cend())
            lines << line.Name() + QStringLiteral(": ") + line.ValueText(*value);
    }
    const TDefn* defn = FForm->FDefnServer->GetDefn();
    // The state and the region each add a line only when set and a definition is loaded.
    for (const TLocation place : {criteria.FLocState, criteria.FLocRegion})
        if (place != lsNone && defn)
            lines << tr("Location: %1").arg(defn->LocationToName(place));
    return lines;
}

QString TSurveyCommands::speciesName(int id) const
{
    const TSpeciesLists* lists = FForm->FDefnServer->GetServer()->SpeciesLists();
    // Without a selection list, or with the id not in it, the species is named by its id alone.
    const TSpeciesItem* item = lists && lists->FSelectList ? lists->FSelectList->Find(id) : nullptr;
    if (!item)
        return tr("species %1 (no longer in the group in use)").arg(id);
    // With a common name this gives "Latin (common)", else the Latin name alone.
    return item->FCommon.isEmpty() ? item->FLatin
                                   : QStringLiteral("%1 (%2)").arg(item->FLatin, item->FCommon);
}

void TSurveyCommands::NewSurveyMuClick()
{
    QDir().mkpath(Folder());
    // A null window leaves nothing remembered and the window followed before still followed.
    if (TSurveyWindow* window = TSurveyWindow::CreateNew(FForm, Folder())) {
        remember(window->File().Path());
        follow(window);
    }
}

void TSurveyCommands::OpenSurveyMuClick()
{
    const QString path = QFileDialog::getOpenFileName(
        FForm, tr("Open survey"), Folder(), tr("Surveys (*%1)").arg(TSurveyFile::Extension()));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        OpenSurvey(path);
}

void TSurveyCommands::OpenSurvey(const QString& path)
{
    // Only a survey that opened is remembered and followed.
    if (TSurveyWindow* window = TSurveyWindow::OpenFile(FForm, path)) {
        remember(path);
        follow(window);
    }
}

void TSurveyCommands::showSearch()
{
    // Matching is reset before the search is redrawn with its reset option, and the tree is
    // redrawn last against that search.
    FForm->FDefnServer->ResetMatchSpecies();
    FForm->UpdateDisplay({cUpdateSearch, cOptResetSearch});
    FForm->UpdateDisplay({cUpdateTree, cOptSearch});
}

void TSurveyCommands::examine(const TSurveySample& sample)
{
    TIniFiler& settings = *FForm->FIniFiler;
    // The search defaults are restored before the place is set, so only the sample's location
    // remains as a criterion; the state-map flag decides whether the place is a state or a region.
    FForm->SetMode(mdSearch);
    settings.DefaultSearch();
    settings.FLocStateMap = sample.FStateMap;
    if (sample.FStateMap)
        settings.SetLocState(TLocation(sample.FPlace));
    else
        settings.SetLocRegion(TLocation(sample.FPlace));
    showSearch();
}

void TSurveyCommands::openHair(const THairRecord& hair)
{
    TIniFiler& settings = *FForm->FIniFiler;
    FForm->SetMode(mdSearch);
    // The group changes only when the hair names one different from the current group, and the
    // tree is redrawn for it before the hair's criteria are applied.
    if (!hair.FGroup.isEmpty() && hair.FGroup != settings.FSpecFile) {
        settings.SetSpecFile(hair.FGroup);
        FForm->UpdateDisplay({cUpdateTree, cOptSelectSpp});
    }
    hair.FCriteria.ApplyTo(settings);
    showSearch();
}

QList<TSurveyTaxon> TSurveyCommands::inPlay() const
{
    QList<TSurveyTaxon> species;
    const TSpeciesLists* lists = FForm->FDefnServer->GetServer()->SpeciesLists();
    if (!lists || !lists->FSelectList)
        return species;
    // Hidden species are left out; with no selection list the result is empty.
    for (const auto& item : lists->FSelectList->Items())
        if (!item->FHidden)
            species.append({item->FId, item->FLatin, item->FCommon});
    return species;
}

QString TSurveyCommands::fingerprint(const QString& dataDir)
{
    // Once worked out for a folder, the value is reused for the life of this object.
    if (!FFingerprints.contains(dataDir))
        FFingerprints.insert(dataDir, TReferenceFingerprint::Of(dataDir));
    return FFingerprints.value(dataDir);
}

void TSurveyCommands::RecordIdMuClick()
{
    // Zero stands for no followed window or no sample chosen in it; the user is told and nothing
    // is recorded.
    const qint64 sampleId = FWindow ? FWindow->CurrentSample() : 0;
    if (sampleId == 0) {
        ErrorDlg(tr("There is no sample to record the hair in: open a survey (File > Open "
                    "survey...) and choose the sample in its table first."));
        return;
    }
    TSurveyFile& file = FWindow->File();
    // A failure in reading the sample, in the dialog or in saving is shown as a message and leaves
    // nothing more done.
    try {
        const TSurveySample sample = TSurveySamples(file).Get(sampleId);
        const QList<TSurveyTaxon> species = inPlay();
        const QStringList examiners = file.Info().FExaminers;
        TRecordHairDialog dialog(sample.FLabel, species,
                                 examiners.isEmpty() ? QString() : examiners.first(), FForm);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const TIniFiler& settings = *FForm->FIniFiler;
        THairRecord hair;
        hair.FSample = sampleId;
        // The criteria, group and data folder come from the current settings, that is the search
        // the user just made, not from the dialog.
        hair.FCriteria = THairCriteria::From(settings);
        hair.FGroup = settings.FSpecFile;
        hair.FDataFolder = settings.FDataDir;
        hair.FFingerprint = fingerprint(settings.FDataDir);
        // The species in play saved are the same list the dialog offered.
        for (const TSurveyTaxon& taxon : species)
            hair.FInPlay << taxon.FId;
        hair.FConclusion = dialog.Conclusion();
        TSurveyHairs(file).Record(hair);
        // After the table is refreshed, the search restarts at the sample's place, ready for its
        // next hair.
        FWindow->Refresh();
        examine(sample);
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
}
