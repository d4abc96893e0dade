#pragma once

#include "TTwainSplitForm.h"

#include <QList>

#include <memory>

class TImagePanelLists;
class TSearchDefnServer;

// The content of a Search picture page: the state pictures of the page's features on the left
// and, beside them behind a splitter, the compare panel with the user's recorded image of the
// page's first feature, shown while Search mode's Compare option is on.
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

    TImagePanelLists* ImagePanelLists() const { return FImagePanelLists.get(); }

protected:
    void LayoutPictures() override;
    void HidePictures(bool hideit) override;
    void RefreshTwain() override;

private:
    QWidget* FForm = nullptr; // not owned
    std::unique_ptr<TImagePanelLists> FImagePanelLists;
};
