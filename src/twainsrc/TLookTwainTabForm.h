#pragma once

#include "TTwainSplitForm.h"
#include "core/Vocabulary.h"

#include <memory>

class QToolBar;
class TIniFiler;
class TLookDefnServer;
class TLookFormLink;
class TLookImageList;
class TTwainDefnServer;

// The content of a Look picture page (cross-section, medulla or cuticle): the species'
// reference photographs of the page's feature beside the place of the recorded-image panel.
class TLookTwainTabForm : public TTwainSplitForm
{
    Q_OBJECT
public:
    explicit TLookTwainTabForm(QWidget* parent);
    ~TLookTwainTabForm() override;

    void initialise(TLookFormLink* form, TIniFiler* iniFiler, TDiagFeature df,
                    TLookDefnServer* lookDefnServer, QToolBar* twainTBar,
                    TTwainDefnServer* twainDefnServer);
    // The width of the recorded-image side, kept while that side is open on this form's page.
    void WriteIniFiler();
    void ReadIniFiler();
    // With changed, shows the photographs of the new selection; true when the species has a
    // record of the feature.
    bool SelectChanged(bool changed);
    void TwainBnClick();
    void Layout();
    // Hides or shows the photographs; the form itself stays visible.
    void Hide(bool hideit);

    TLookImageList* ImageList() const { return FImageList.get(); }
    TDiagFeature DiagFeature() const { return FDiagFeature; }

private:
    bool PageActive() const;

    TLookFormLink* FForm = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr; // not owned
    TDiagFeature FDiagFeature = dfNone;
    std::unique_ptr<TLookImageList> FImageList;
};
