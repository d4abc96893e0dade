#pragma once

#include "TTwainSplitForm.h"
#include "core/Vocabulary.h"

#include <QList>

#include <memory>

class QToolBar;
class TImagePanelLists;
class TIniFiler;
class TSearchDefnServer;
class TTwainDefnServer;

// The content of a Search picture page: the state pictures of the page's features beside the
// place of the recorded-image panel.
class TSearchTwainTabForm : public TTwainSplitForm
{
    Q_OBJECT
public:
    explicit TSearchTwainTabForm(QWidget* parent);
    ~TSearchTwainTabForm() override;

    void initialise(QWidget* form, TIniFiler* iniFiler, const QList<TDiagFeature>& features,
                    TSearchDefnServer* searchDefnServer, QToolBar* twainTBar,
                    TTwainDefnServer* twainDefnServer);
    void ResetSearch();
    void ResetImages();
    void TwainBnClick();
    void Layout();
    // Hides or shows the pictures; the form itself stays visible.
    void Hide(bool hideit);

    TImagePanelLists* ImagePanelLists() const { return FImagePanelLists.get(); }

private:
    std::unique_ptr<TImagePanelLists> FImagePanelLists;
};
