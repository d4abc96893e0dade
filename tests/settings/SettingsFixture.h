#pragma once

#include "TestFiles.h"
#include "TestMain.h"
#include "core/TMainFormLink.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Stands in for the main window: records what the settings object asks of it. The paths
// dialog is a script playing the user's part; without one the user cancels.
class TestLink : public TMainFormLink
{
public:
    struct DialogCall
    {
        int which;
        QString prompt;
    };

    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement& placement) override
    {
        restored = placement;
        placed = true;
    }
    bool ReadPlacement(TWindowPlacement& placement) const override
    {
        if (placed)
            placement = current;
        return placed;
    }
    bool EditDirectories(TIniFiler& iniFiler, int which, const QString& prompt) override
    {
        dialogs.push_back({which, prompt});
        return dialog ? dialog(iniFiler) : false;
    }
    void ShowError(const QString& text) override { errors << text; }

    std::function<bool(TIniFiler&)> dialog;
    std::vector<DialogCall> dialogs;
    QStringList errors;
    bool placed = false;
    TWindowPlacement restored;
    TWindowPlacement current;
};

// Each test gets its own configuration and data folders (the Windows directory and the
// default user directory live there) and no VELLORAUSER.
class PrivateXdg
{
public:
    PrivateXdg()
        : FOldConfig(qgetenv("XDG_CONFIG_HOME")), FOldData(qgetenv("XDG_DATA_HOME")),
          FOldUser(qgetenv("VELLORAUSER"))
    {
        QDir().mkpath(config());
        QDir().mkpath(data());
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        qputenv("XDG_DATA_HOME", data().toUtf8());
        qunsetenv("VELLORAUSER");
    }
    ~PrivateXdg()
    {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        qputenv("XDG_DATA_HOME", FOldData);
        if (FOldUser.isEmpty())
            qunsetenv("VELLORAUSER");
        else
            qputenv("VELLORAUSER", FOldUser);
    }
    QString config() const { return FDir.path() + "/config"; }
    QString data() const { return FDir.path() + "/data"; }

private:
    QTemporaryDir FDir;
    QByteArray FOldConfig;
    QByteArray FOldData;
    QByteArray FOldUser;
};

inline QString makeUserDir(const QString& dir)
{
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        QDir().mkpath(dir + "/" + sub);
    return dir;
}

// A complete data directory, or one lacking `missing` (a sub-directory or "Learn/Vellora.htm").
inline QString makeDataDir(const QString& dir, const QString& missing = QString())
{
    for (const char* sub : {"Hierarchy", "HairDefn", "HairData", "Learn"})
        if (missing != sub)
            QDir().mkpath(dir + "/" + sub);
    if (missing != "Learn/Vellora.htm" && missing != "Learn")
        writeFile(dir + "/Learn/Vellora.htm", "<html></html>");
    return dir;
}

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini = std::make_unique<TIniFiler>();
        ini->initialise(&link);
    }
    QString path(const QString& name) const { return tmp.path() + "/" + name; }

    PrivateXdg xdg;
    QTemporaryDir tmp;
    TestLink link;
    std::unique_ptr<TIniFiler> ini;
};
