/*
 * Makes one titled entry per measured feature on a base panel, keeps the entries in the order
 * given, and sizes the panel to the widest entry. initialise must come before AddSpins, which
 * passes the server and panel to each entry. Reset and show calls go to every entry in turn.
 */
#include "TSearchSpins.h"

#include "TSearchSpin.h"

#include <QStyle>
#include <QWidget>

TSearchSpins::TSearchSpins() = default;
TSearchSpins::~TSearchSpins() = default;

void TSearchSpins::initialise(TSearchDefnServer* searchDefnServer, QWidget* basePanel)
{
    FSearchDefnServer = searchDefnServer;
    FBasePanel = basePanel;
    // Until AddSpins runs, the width is this fixed value.
    FWidth = 150;
}

void TSearchSpins::AddSpins(const QList<TDiagFeature>& features)
{
    // With no features, widest stays 0, and the panel is only as wide as a scroll bar.
    int widest = 0;
    for (const TDiagFeature feature : features) {
        auto spin = std::make_unique<TSearchSpin>();
        spin->initialise(FSearchDefnServer, FBasePanel, feature);
        widest = std::max(widest, spin->Width());
        FItems.push_back(std::move(spin));
    }
    // Each call sets the width from the entries it adds, while FItems keeps every entry added so
    // far. Example: titles 120 and 180 wide give 180, and the panel becomes 180 plus the style's
    // scroll bar extent.
    FWidth = widest;
    FBasePanel->setFixedWidth(FWidth +
                              FBasePanel->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TSearchSpins::ShowCriteria()
{
    for (const auto& spin : FItems)
        spin->ShowCriterion();
}

void TSearchSpins::ResetSearch()
{
    for (const auto& spin : FItems)
        spin->ResetSearch();
}
