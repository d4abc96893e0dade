#pragma once

#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "settings/TIniFiler.h"

#include <QString>
#include <memory>

class TMainFormLink;
class TWebKeyData;

// Services of their own on the program's data and user folders, with the species of one group
// loaded and an empty exact search, for a publish that must not change what the program's
// windows show: their settings, their group and their species list stay as they are.
class TWebKeyServices
{
public:
    // Raises EVelloraError when the tables cannot be read.
    TWebKeyServices(TMainFormLink& mainForm, const QString& dataDir, const QString& userDir,
                    const QString& group);
    ~TWebKeyServices();
    TWebKeyServices(const TWebKeyServices&) = delete;
    TWebKeyServices& operator=(const TWebKeyServices&) = delete;

    TWebKeyData& Data() { return *FData; }

private:
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TSearchDefnServer FSearch;
    std::unique_ptr<TWebKeyData> FData;
};
