#pragma once

#include "data/TBaseDefnServer.h"

// The store of the user's recorded sample images.
class TTwainDefnServer : public TBaseDefnServer
{
};
