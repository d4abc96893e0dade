#pragma once

#include "refdata/TSpeciesRecord.h"

#include <QDialog>
#include <QList>
#include <memory>

class QPushButton;
class QTabWidget;
class TDefnServer;
class TEditPage;
class TIniFiler;
class TSearchDefnServer;
class TSpeciesReader;
struct TRecordProblem;

// The window in which the user describes a reference species of their own, or changes one:
// names and place, hair, where it lives, pictures and notes, one page each. OK saves the
// species into the reference tables at once, as a whole; a record that cannot be saved is
// explained and the editor stays open on the field at fault.
class TSpeciesEditForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSpeciesEditForm(QWidget* parent);
    ~TSpeciesEditForm() override;

    // id 0 describes a new species. The tables must be closed elsewhere while the form lives.
    void initialise(TIniFiler* iniFiler, TDefnServer* defnServer,
                    TSearchDefnServer* searchDefnServer, int id);
    // The species saved; 0 before OK.
    int SpeciesId() const { return FRecord.Id; }

    QTabWidget* PageControl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    TEditPage* Page(const QString& name) const;

    // Escape, Cancel and closing the window: what was typed goes only once the user agrees.
    void reject() override;

private:
    // The species as the pages describe it now.
    TSpeciesRecord Described() const;
    bool DiscardAgreed(const TSpeciesRecord& described);
    bool OneMapAgreed(const TSpeciesRecord& record);
    void AddPage(TEditPage* page);
    void AddButtons();
    bool PickRecorded(TDiagFeature page, TRecordPicture& picture);
    void OKBtnClick();
    void HelpBtnClick();
    void ShowProblem(const TRecordProblem& problem);

    TIniFiler* FIniFiler = nullptr;                 // not owned
    TDefnServer* FDefnServer = nullptr;             // not owned
    TSearchDefnServer* FSearchDefnServer = nullptr; // not owned
    std::unique_ptr<TSpeciesReader> FReader;
    QList<TEditPage*> FPages;
    TSpeciesRecord FRecord;
    // As the pages showed it when the editor opened, to tell whether anything changed.
    TSpeciesRecord FShown;
};
