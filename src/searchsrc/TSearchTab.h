#pragma once

#include "TBaseTab.h"

class TSearchDefnServer;

// A page of the Search form; it sets criteria through the Search definition server.
class TSearchTab : public TBaseTab
{
public:
    void initialise(QWidget* form, TSearchDefnServer* searchDefnServer);

protected:
    TSearchDefnServer* FSearchDefnServer = nullptr; // not owned
};
