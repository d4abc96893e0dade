#pragma once

#include "searchsrc/TBaseTab.h"

class TLookDefnServer;

// A page of the Look form; it reads the selection's notes and pictures through the Look
// definition server.
class TLookTab : public TBaseTab
{
public:
    void initialise(QWidget* form, TLookDefnServer* lookDefnServer);

protected:
    TLookDefnServer* FLookDefnServer = nullptr; // not owned
};
