#pragma once

#include <QString>

// A device that delivers images: a scanner (or camera) driven through SANE, or a camera that Qt
// Multimedia knows.
struct TCaptureSource
{
    enum TKind
    {
        ckScanner,
        ckCamera
    };

    TKind Kind = ckScanner;
    QString Id;   // the backend's own name of the device
    QString Name; // what the user is shown

    bool operator==(const TCaptureSource&) const = default;
};
