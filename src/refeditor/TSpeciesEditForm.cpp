/*
 * Builds the species editor's pages, loads the record into them, and on OK gathers the pages into
 * one record and saves it with TSpeciesWriter. Every page is visited in the same order by Load,
 * Store and ShowProblem. Described starts from the loaded record and lets each page store its
 * part. The snapshot taken right after loading is what Cancel compares against. A save that fails
 * leaves the form open and hands the first problem to the pages until one of them shows it.
 */
#include "TSpeciesEditForm.h"

#include "THairPage.h"
#include "TNamesPage.h"
#include "TNotesPage.h"
#include "TPicturesPage.h"
#include "TRecordedImagePicker.h"
#include "TWherePage.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/FeatureCode.h"
#include "core/HelpContexts.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "globalsrc/TOverrideCursor.h"
#include "platform/THelpViewer.h"
#include "refdata/ERecordInvalid.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesWriter.h"
#include "settings/TIniFiler.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TSpeciesEditForm::TSpeciesEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SpeciesEditForm");
    setProperty("helpContext", cHelpSpeciesEditor);
    resize(860, 620);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    auto* column = new QVBoxLayout(this);
    column->addWidget(PageControl, 1);
}

// Made after the pages, so that Tab reaches them before the buttons.
void TSpeciesEditForm::AddButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setText(tr("&OK"));
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setText(tr("&Cancel"));
    HelpBtn = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    HelpBtn->setObjectName("HelpBtn");
    // Being the default, OK is pressed by Enter in a page's fields.
    OKBtn->setDefault(true);
    // Added to the column made in the constructor, below the tabs.
    layout()->addWidget(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TSpeciesEditForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TSpeciesEditForm::HelpBtnClick);
}

TSpeciesEditForm::~TSpeciesEditForm() = default;

void TSpeciesEditForm::initialise(TIniFiler* iniFiler, TDefnServer* defnServer,
                                  TSearchDefnServer* searchDefnServer, int id)
{
    FIniFiler = iniFiler;
    FDefnServer = defnServer;
    FSearchDefnServer = searchDefnServer;
    FReader = std::make_unique<TSpeciesReader>(*defnServer);
    const TOverrideCursor wait(Qt::WaitCursor);
    // For id 0 nothing is loaded and FRecord keeps its default value.
    if (id != 0)
        FRecord = FReader->Load(id);
    setWindowTitle(id == 0 ? tr("New species") : tr("Edit species - %1").arg(FRecord.Latin));

    // Names are given in PicturePages order, because TPicturesPage matches them to its lists by
    // position.
    QStringList pageNames;
    for (const TDiagFeature page : TSpeciesRecord::PicturePages())
        pageNames << searchDefnServer->FeatureToLong(page);
    // FPages takes the order of the tabs, which is also the order in which Load, Store and
    // ShowProblem visit the pages.
    AddPage(new TNamesPage(*FReader, PageControl));
    AddPage(new THairPage(iniFiler, searchDefnServer, PageControl));
    AddPage(new TWherePage(*iniFiler, PageControl));
    AddPage(new TPicturesPage(
        [this](TDiagFeature page, TRecordPicture& picture) { return PickRecorded(page, picture); },
        pageNames, PageControl));
    AddPage(new TNotesPage(PageControl));
    for (TEditPage* page : std::as_const(FPages))
        page->Load(FRecord);
    // Taken from the pages rather than copied from FRecord, so a value that a page changes merely
    // by showing it does not count as the user's change.
    FShown = Described();
    AddButtons();
    PageControl->setCurrentIndex(0);
    // The user starts with the species' name.
    FPages.first()->setFocus(Qt::OtherFocusReason);
}

void TSpeciesEditForm::AddPage(TEditPage* page)
{
    FPages << page;
    PageControl->addTab(page, page->Title());
}

TEditPage* TSpeciesEditForm::Page(const QString& name) const
{
    for (TEditPage* page : FPages)
        if (page->objectName() == name)
            return page;
    return nullptr;
}

bool TSpeciesEditForm::PickRecorded(TDiagFeature page, TRecordPicture& picture)
{
    TRecordedImagePicker picker(this);
    try {
        // Both a picker with no images and a failure while reading them return false, so the
        // picture list adds nothing.
        if (!picker.initialise(FDefnServer->GetServer()->Session(), *FDefnServer->GetDefn(),
                               page)) {
            QMessageBox::information(this, windowTitle(),
                                     tr("You have not recorded any images yet."));
            return false;
        }
    } catch (const EVelloraError& error) {
        ErrorDlg("TSpeciesEditForm.PickRecorded:\r\n" + error.message(), cHelpSpeciesEditor);
        return false;
    }
    if (picker.exec() != QDialog::Accepted)
        return false;
    picture = picker.Picture();
    // A chosen item whose picture is empty still counts as nothing chosen.
    return !picture.Jpeg.isEmpty();
}

TSpeciesRecord TSpeciesEditForm::Described() const
{
    // Starting from FRecord keeps whatever no page stores.
    TSpeciesRecord record = FRecord;
    for (const TEditPage* page : std::as_const(FPages))
        page->Store(record);
    return record;
}

void TSpeciesEditForm::reject()
{
    const TSpeciesRecord described = Described();
    // Unchanged pages close at once; otherwise only a Discard click closes the form.
    if (described == FShown || DiscardAgreed(described))
        QDialog::reject();
}

// Keeping on is the default, so that Enter or a second Escape loses nothing.
bool TSpeciesEditForm::DiscardAgreed(const TSpeciesRecord& described)
{
    // A stored species is named as it was loaded. A new one is named by the name typed, with its
    // spaces tidied, and an empty name gets the plain question.
    const QString name = FRecord.Id != 0 ? FRecord.Latin : described.Latin.simplified();
    const QString question = FRecord.Id != 0  ? tr("Discard the changes to %1?").arg(name)
                             : name.isEmpty() ? tr("Discard the new species?")
                                              : tr("Discard the new species %1?").arg(name);
    QMessageBox ask(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
    ask.setObjectName("DiscardQuestion");
    QPushButton* discard = ask.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    ask.setDefaultButton(ask.addButton(tr("&Keep editing"), QMessageBox::RejectRole));
    ask.exec();
    // Escape presses Keep editing, so only a click on Discard returns true.
    return ask.clickedButton() == discard;
}

// Places given on one map only are found by no search on the other: the user says whether that
// is meant, or goes back to the Where page.
bool TSpeciesEditForm::OneMapAgreed(const TSpeciesRecord& record)
{
    const bool states = LocationStatePart(record.Location) != 0;
    const bool regions = LocationRegionPart(record.Location) != 0;
    // Both parts empty or both set pass without a question; the question comes only when one part
    // is set and the other is not.
    if (states == regions)
        return true;
    const QString missing = states ? tr("region") : tr("state");
    QMessageBox ask(QMessageBox::Question, windowTitle(),
                    tr("No %1 is ticked on the Where page, so a search by %1 will not find %2. "
                       "Save anyway?")
                        .arg(missing, record.Latin.simplified()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName("OneMapQuestion");
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() == QMessageBox::Yes)
        return true;
    // On No, the Where page is brought forward so the user can tick the other map.
    PageControl->setCurrentWidget(Page("WherePage"));
    return false;
}

void TSpeciesEditForm::OKBtnClick()
{
    TSpeciesRecord record = Described();
    if (!OneMapAgreed(record))
        return;
    try {
        const TOverrideCursor wait(Qt::WaitCursor);
        // FRecord is replaced only after Save succeeds, so on any failure SpeciesId keeps its
        // earlier value.
        TSpeciesWriter(*FDefnServer, *FIniFiler).Save(record);
    } catch (const ERecordInvalid& invalid) {
        QMessageBox::warning(this, windowTitle(), invalid.message());
        // Only the first problem is shown; the warning box has already given the message.
        if (!invalid.Problems().isEmpty())
            ShowProblem(invalid.Problems().first());
        return;
    } catch (const EVelloraError& error) {
        ErrorDlg("TSpeciesEditForm.OKBtnClick:\r\n" + error.message(), cHelpSpeciesEditor);
        return;
    }
    FRecord = record;
    accept();
}

void TSpeciesEditForm::ShowProblem(const TRecordProblem& problem)
{
    for (TEditPage* page : std::as_const(FPages)) {
        // Each page is made current before it is asked, so the page that takes the problem is left
        // showing. If no page takes it, the last page stays current.
        PageControl->setCurrentWidget(page);
        if (page->ShowProblem(problem))
            return;
    }
}

void TSpeciesEditForm::HelpBtnClick()
{
    THelpViewer::ShowTopic(FIniFiler->GetHelpFile(), cHelpSpeciesEditor, this);
}
