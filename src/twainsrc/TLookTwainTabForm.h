#pragma once

#include "TTwainSplitForm.h"

#include <memory>

class TLookDefnServer;
class TLookFormLink;
class TLookImageList;

// The content of a Look picture page (cross-section, medulla or cuticle): the species'
// reference photographs of the page's feature and, beside them behind a splitter, the compare
// panel with the user's recorded image of that feature, shown while Look mode's Compare option
// is on.
class TLookTwainTabForm : public TTwainSplitForm
{
    Q_OBJECT
public:
    explicit TLookTwainTabForm(QWidget* parent);
    ~TLookTwainTabForm() override;

    void initialise(TLookFormLink* form, TIniFiler* iniFiler, TDiagFeature df,
                    TLookDefnServer* lookDefnServer, QToolBar* twainTBar,
                    TTwainDefnServer* twainDefnServer);
    // The compare panel follows the selection and the page; with changed, the photographs show
    // the new selection. True when the species has a record of the feature.
    bool SelectChanged(bool changed);

    TLookImageList* ImageList() const { return FImageList.get(); }

protected:
    void LayoutPictures() override;
    void HidePictures(bool hideit) override;
    void RefreshTwain() override;

private:
    TLookFormLink* FForm = nullptr; // not owned
    std::unique_ptr<TLookImageList> FImageList;
};
