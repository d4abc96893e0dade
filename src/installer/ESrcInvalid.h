#pragma once

#include "core/EVelloraError.h"

// The installation medium cannot be used.
class ESrcInvalid : public EVelloraError
{
public:
    using EVelloraError::EVelloraError;
};
