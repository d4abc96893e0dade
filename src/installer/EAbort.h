#pragma once

#include "core/EVelloraError.h"

// The user cancelled the installation while files were being copied.
class EAbort : public EVelloraError
{
public:
    EAbort() : EVelloraError(QStringLiteral("Installation aborted by user")) {}
};
