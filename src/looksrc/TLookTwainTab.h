#pragma once

#include "TLookTab.h"
#include "core/Vocabulary.h"

#include <QPointer>

class QToolBar;
class TLookFormLink;
class TLookTwainTabForm;
class TTwainDefnServer;

// A photograph page that can show the user's recorded images beside the species' photographs
// (cross-section, medulla, cuticle): its content is a TLookTwainTabForm filling the page.
class TLookTwainTab : public TLookTab
{
public:
    ~TLookTwainTab() override;

    // Builds the page's content in page for the feature.
    void CreateTwainTab(TLookFormLink* form, QWidget* page, TIniFiler* iniFiler,
                        TTwainDefnServer* twainDefnServer, QToolBar* twainTBar,
                        TDiagFeature feature);

    void WriteIniFiler() override;
    void ReadIniFiler() override;
    bool SelectChanged() override;
    void Layout() override;
    void Hide(bool hideit) override;
    void EnterMode() override;
    TTwainSplitForm* ComparePage() const override;

    TLookTwainTabForm* TwainTab() const;

private:
    // Owned; the guard sees the page take it down first.
    QPointer<TLookTwainTabForm> FTwainTab;
};
