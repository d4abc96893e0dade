#pragma once

#include "TTwainSplitForm.h"
#include "core/TPostedCall.h"
#include "core/Vocabulary.h"

#include <QList>

#include <memory>

class QToolBar;
class TImagePanelLists;
class TIniFiler;
class TSearchDefnServer;
class TTwainDefnServer;
class TTwainForm;

// The content of a Search picture page: the state pictures of the page's features on the left
// and, beside them behind a splitter, the compare panel with the user's recorded image of the
// page's feature, shown while Search mode's Compare option is on.
class TSearchTwainTabForm : public TTwainSplitForm
{
    Q_OBJECT
public:
    explicit TSearchTwainTabForm(QWidget* parent);
    ~TSearchTwainTabForm() override;

    void initialise(QWidget* form, TIniFiler* iniFiler, const QList<TDiagFeature>& features,
                    TSearchDefnServer* searchDefnServer, QToolBar* twainTBar,
                    TTwainDefnServer* twainDefnServer);
    void WriteIniFiler();
    void ReadIniFiler();
    void ResetSearch();
    void ResetImages();
    // The Compare option was toggled: the compare side opens or closes.
    void TwainBnClick();
    void Layout();
    // Hides or shows the pictures and the compare panel; the form itself stays visible.
    void Hide(bool hideit);

    TImagePanelLists* ImagePanelLists() const { return FImagePanelLists.get(); }
    TTwainForm* Twain() const { return FTwain; }

private:
    bool PageActive() const;
    bool CompareOn() const;
    void ShowCompareSide();
    void TwainSplitMoved();

    QWidget* FForm = nullptr;       // not owned
    TIniFiler* FIniFiler = nullptr; // not owned
    TDiagFeature FDiagFeature = dfNone;
    TTwainForm* FTwain = nullptr; // a child of TwainPanel
    std::unique_ptr<TImagePanelLists> FImagePanelLists;
    // The pictures are laid out for a new width once the drag has been handled.
    TPostedCall FLayoutPost;
};
