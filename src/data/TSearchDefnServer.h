#pragma once

#include "TBaseDefnServer.h"

// Search mode's access to the criteria and the definition tables.
class TSearchDefnServer : public TBaseDefnServer
{
};
