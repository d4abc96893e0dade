/*
 * Builds the configuration of SANE's test backend. The constructor lays the caller's settings over
 * fixed defaults, then writes test.conf and a dll.conf naming only "test". Both go into the one
 * folder that ConfigDir creates on its first call, when it also points SANE_CONFIG_DIR at it.
 */
#include "SaneTestDevice.h"

#include "TestFiles.h"

#include <QTemporaryDir>

SaneTestDevice::SaneTestDevice(const QMap<QString, QString>& settings)
{
    QMap<QString, QString> conf{{"number_of_devices", "1"},
                                {"mode", "Gray"},
                                {"depth", "8"},
                                {"resolution", "50.0"},
                                {"test-picture", "\"Solid white\""},
                                {"tl_x", "0.0"},
                                {"tl_y", "0.0"},
                                {"br_x", "80.0"},
                                {"br_y", "60.0"}};
    // A setting replaces the default of the same key, and new keys are added.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        conf[it.key()] = it.value();
    QByteArray text;
    // One "key value" line is written per entry, in the QMap's key order.
    for (auto it = conf.begin(); it != conf.end(); ++it)
        text += (it.key() + QLatin1Char(' ') + it.value() + QLatin1Char('\n')).toUtf8();
    writeFile(ConfigDir() + QStringLiteral("/test.conf"), text);
    writeFile(ConfigDir() + QStringLiteral("/dll.conf"), "test\n");
}

QMap<QString, QString> SaneTestDevice::Slow()
{
    return {{"resolution", "600.0"},
            {"read-limit", "true"},
            {"read-limit-size", "4096"},
            {"read-delay", "true"},
            {"read-delay-duration", "50000"}};
}

void SaneTestDevice::RemoveAll()
{
    // A dll.conf with no backend name leaves SANE nothing to load.
    writeFile(ConfigDir() + QStringLiteral("/dll.conf"), "\n");
}

QString SaneTestDevice::ConfigDir()
{
    static QTemporaryDir dir;
    // The static initialisers run once, so the folder lives until the program ends and the
    // variable is set before any later use.
    static const bool set = qputenv("SANE_CONFIG_DIR", dir.path().toUtf8());
    (void)set;
    return dir.path();
}
