#pragma once

#include "core/EVelloraError.h"

// A command line the key cannot answer: an unknown option or name, a missing argument, or data
// that cannot be found. The program ends with its message and exit status 2.
class EKeyUsage : public EVelloraError
{
public:
    using EVelloraError::EVelloraError;
};
