#pragma once

#include "TCaptureSource.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <memory>

// One acquisition of an image from a device, run without blocking the caller's thread. Start
// ends, some time later, in exactly one of Acquired, Failed or Cancelled; Progress reports on
// the way when the device can tell. Which backend serves a device is decided here and nowhere
// else, so callers never know whether SANE or Qt Multimedia does the work.
class TCapture : public QObject
{
    Q_OBJECT
public:
    // The devices of every backend, scanners first. May take a while: SANE asks its backends.
    static QList<TCaptureSource> Sources();
    static std::unique_ptr<TCapture> ForSource(const TCaptureSource& source);

    ~TCapture() override;

    virtual void Start() = 0;
    // Asks the acquisition to stop; Cancelled follows unless the image was already complete.
    virtual void Cancel() = 0;
    bool Running() const { return FRunning; }

signals:
    void Progress(int percent);
    void Acquired(const QImage& image);
    void Failed(const QString& message);
    void Cancelled();

protected:
    TCapture() = default;
    // The backends end every acquisition through these, so Running stays true until the end.
    void Begin() { FRunning = true; }
    void EndAcquired(const QImage& image);
    void EndFailed(const QString& message);
    void EndCancelled();

private:
    bool FRunning = false;
};
