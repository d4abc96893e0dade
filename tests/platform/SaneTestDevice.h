#pragma once

#include <QMap>
#include <QString>

// SANE's own "test" backend as the only scanner: a configuration folder whose dll.conf names
// just "test", with the backend's settings in test.conf. SANE reads SANE_CONFIG_DIR once per
// process, so every device of a test program shares one folder, made on first use; each object
// writes its settings into it. The picture is 80 x 60 mm at 50 dpi: 157 x 118 pixels.
class SaneTestDevice
{
public:
    // settings override the backend's defaults, for example {"mode", "Color"}.
    explicit SaneTestDevice(const QMap<QString, QString>& settings = {});

    // A large picture that arrives slowly, a little at a time: a scan that can be stopped.
    static QMap<QString, QString> Slow();
    // SANE then finds no device at all.
    static void RemoveAll();

    static constexpr int cWidth = 157;
    static constexpr int cHeight = 118;
    static QString DeviceName() { return QStringLiteral("test:0"); }

private:
    static QString ConfigDir();
};
