#pragma once

#include "data/TBaseDefnServer.h"

// Look mode's access to the notes, images and maps of the selected species.
class TLookDefnServer : public TBaseDefnServer
{
};
