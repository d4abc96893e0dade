#pragma once

#include "core/EVelloraError.h"

// The chosen destination cannot be used; the user may pick another one.
class EDstInvalid : public EVelloraError
{
public:
    using EVelloraError::EVelloraError;
};
