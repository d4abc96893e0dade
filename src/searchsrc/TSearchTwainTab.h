#pragma once

#include "TSearchTab.h"

#include <QPointer>

class QToolBar;
class TSearchTwainTabForm;
class TTwainDefnServer;
class TTwainForm;

// A picture page that can show the user's recorded images beside the pictures: its content is
// a TSearchTwainTabForm filling the page.
class TSearchTwainTab : public TSearchTab
{
public:
    ~TSearchTwainTab() override;

    // Builds the page's content in page, one picture list per feature in the order given.
    void CreateTwainTab(QWidget* page, TIniFiler* iniFiler, TTwainDefnServer* twainDefnServer,
                        QToolBar* twainTBar, const QList<TDiagFeature>& features);

    void WriteIniFiler() override;
    void ReadIniFiler() override;
    void Hide(bool hideit) override;
    // After the page's layout the compare panel follows the active page.
    void Layout() override;
    void ResetSearch() override;
    void ResetImages() override;
    void EnterMode() override;
    TTwainSplitForm* ComparePage() const override;
    bool ShowFeature(TDiagFeature feature) override;
    // The compare panel of the page.
    TTwainForm* Twain() const;

    TSearchTwainTabForm* TwainTab() const;

private:
    // Owned; the guard sees the page take it down first.
    QPointer<TSearchTwainTabForm> FTwainTab;
};
