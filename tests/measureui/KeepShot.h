#pragma once

#include <QString>
#include <QWidget>

// With VELLORA_SHOTS naming a folder, the window is kept there as a picture, for a person to
// look at.
inline void KeepShot(QWidget* window, const QString& name)
{
    if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
        window->grab().save(
            QStringLiteral("%1/%2-x%3.png").arg(shots, name).arg(window->devicePixelRatio()));
}
