#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QWidget>

#include <memory>

class QSplitter;
class QToolBar;
class THwScrollBox;
class TImagePanelLists;
class TIniFiler;
class TSearchDefnServer;
class TTwainDefnServer;

// The content of a Search picture page: the state pictures of the page's features on the left
// and, beside them behind a splitter, the place of the recorded-image panel (TwainPanel), which
// stays closed until that panel exists.
class TSearchTwainTabForm : public QWidget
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

    QWidget* ScrollPanel = nullptr;
    THwScrollBox* Scroll = nullptr;
    QSplitter* TwainSplit = nullptr;
    QWidget* TwainPanel = nullptr;

private:
    std::unique_ptr<TImagePanelLists> FImagePanelLists;
};
