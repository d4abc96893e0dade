#pragma once

#include "TSearchTab.h"

#include <QPointer>

class QToolBar;
class TSearchTwainTabForm;
class TTwainDefnServer;

// A picture page that can show the user's recorded images beside the pictures: its content is
// a TSearchTwainTabForm filling the page.
class TSearchTwainTab : public TSearchTab
{
public:
    ~TSearchTwainTab() override;

    // Builds the page's content in page, one picture list per feature in the order given.
    void CreateTwainTab(QWidget* page, TIniFiler* iniFiler, TTwainDefnServer* twainDefnServer,
                        QToolBar* twainTBar, const QList<TDiagFeature>& features);

    void Hide(bool hideit) override;
    void Layout() override;
    void ResetSearch() override;
    void ResetImages() override;
    void TwainBnClick();

    TSearchTwainTabForm* TwainTab() const;

private:
    // Owned; the guard sees the page take it down first.
    QPointer<TSearchTwainTabForm> FTwainTab;
};
