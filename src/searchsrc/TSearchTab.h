#pragma once

#include "TBaseTab.h"

class TSearchDefnServer;

// A page of the Search form; it sets criteria through the Search definition server.
class TSearchTab : public TBaseTab
{
public:
    void initialise(QWidget* form, TSearchDefnServer* searchDefnServer);
    // On the page shown: brings the feature's pictures or entry into view and gives it the
    // keyboard; false when the page has no such place for the feature.
    virtual bool ShowFeature(TDiagFeature feature);

protected:
    TSearchDefnServer* FSearchDefnServer = nullptr; // not owned
};
