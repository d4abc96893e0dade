#pragma once

#include "TBaseDefnServer.h"

// Search mode's access to the criteria and the definition tables.
class TSearchDefnServer : public TBaseDefnServer
{
public:
    // Clears every criterion and recomputes the match.
    void DefaultSearch();
    // How many species match, and each criterion in words.
    QString GetDefnString() override;
};
