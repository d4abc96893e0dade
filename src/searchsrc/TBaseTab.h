#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QString>

class QWidget;
class TBaseDefnServer;
class TIniFiler;
class TTwainSplitForm;

// What stands behind one page of a mode form: the features the page covers, whether its
// controls are laid out for the current selection and size, and the operations the form's tab
// list calls. The plain tab answers every operation harmlessly.
class TBaseTab
{
public:
    TBaseTab();
    virtual ~TBaseTab();
    TBaseTab(const TBaseTab&) = delete;
    TBaseTab& operator=(const TBaseTab&) = delete;

    void initialise(QWidget* parentForm, TBaseDefnServer* baseDefnServer);
    // Forgets the selection and the layout, so that the next SelectChanged and Layout redo all.
    void ResetFlags();
    // Only the layout is to be redone.
    void UnLay() { FLaid = false; }

    virtual void WriteIniFiler();
    virtual void ReadIniFiler();
    // True when the settings' selection differs from the one the page was built for.
    virtual bool SelectChanged();
    // True when an edit made on the page was committed.
    virtual bool PostEdits();
    virtual void Hide(bool hideit);
    virtual void Reload();
    virtual void Layout();
    virtual void ResetSearch();
    // Shows criteria set elsewhere (a value measured on an image) in the tab's own entries.
    virtual void ShowCriteria();
    virtual void ResetImages();
    virtual QString GetDefnStrings();
    virtual void EnterMode();
    virtual void ExitMode();
    // The content of a picture page that can show recorded images beside its pictures.
    virtual TTwainSplitForm* ComparePage() const;

    const QList<TDiagFeature>& DiagFeatures() const { return FDiagFeatures; }
    void SetDiagFeatures(const QList<TDiagFeature>& features) { FDiagFeatures = features; }
    int SelectLevelId() const { return FSelectLevelId; }
    bool Laid() const { return FLaid; }

protected:
    TBaseDefnServer* FBaseDefnServer = nullptr; // not owned
    QWidget* FParentForm = nullptr;             // not owned
    TIniFiler* FIniFiler = nullptr;             // not owned
    QList<TDiagFeature> FDiagFeatures{dfNone};
    int FSelectLevelId = 0;
    bool FLaid = false;
};
