#pragma once

#include "TBaseDefnServer.h"

// The species tree's view of the data.
class TTreeDefnServer : public TBaseDefnServer
{
};
