#pragma once

#include "TBaseTabList.h"
#include "core/Vocabulary.h"

#include <QList>

class QToolBar;
class THwScrollBox;
class TSearchDefnServer;
class TTwainDefnServer;

// The tabs of the Search form's pages.
class TSearchTabList : public TBaseTabList
{
public:
    void initialise(QWidget* form, TSearchDefnServer* searchDefnServer);

    // A picture page that can show recorded images beside its pictures.
    int AddTwainTab(QWidget* page, TIniFiler* iniFiler, TTwainDefnServer* twainDefnServer,
                    QToolBar* twainTBar, const QList<TDiagFeature>& features);
    // The profile page: entries on spinPanel, pictures in imageScroll.
    int AddProfileTab(QWidget* spinPanel, const QList<TDiagFeature>& spinFeatures,
                      THwScrollBox* imageScroll, const QList<TDiagFeature>& pictureFeatures);
    // Brings the feature into view on the page at index; false when that page has no place for
    // it (or is not a Search page).
    bool ShowFeature(int index, TDiagFeature feature);

private:
    TSearchDefnServer* FSearchDefnServer = nullptr; // not owned
};
