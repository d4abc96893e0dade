#pragma once

#include "TCapture.h"

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// A still from a camera through Qt Multimedia: the camera starts, takes one picture as soon as
// it is ready, and stops. All of it happens on the caller's thread through Qt's own signals.
class TCameraCapture : public TCapture
{
    Q_OBJECT
public:
    explicit TCameraCapture(const TCaptureSource& source);
    ~TCameraCapture() override;

    static QList<TCaptureSource> Sources();

    void Start() override;
    void Cancel() override;

private:
    void Shoot(bool ready);
    void Stop();

    TCaptureSource FSource;
    std::unique_ptr<QMediaCaptureSession> FSession;
    std::unique_ptr<QCamera> FCamera;
    std::unique_ptr<QImageCapture> FImageCapture;
};
