/*
 * Chooses the backend for a device and sends every ending through one place, which clears the
 * running flag before emitting.
 */
#include "TCapture.h"

#include "TCameraCapture.h"
#include "TSaneCapture.h"

TCapture::~TCapture() = default;

QList<TCaptureSource> TCapture::Sources()
{
    // Scanners come before cameras.
    return TSaneCapture::Sources() + TCameraCapture::Sources();
}

std::unique_ptr<TCapture> TCapture::ForSource(const TCaptureSource& source)
{
    // Every kind other than ckCamera goes to SANE.
    if (source.Kind == TCaptureSource::ckCamera)
        return std::make_unique<TCameraCapture>(source);
    return std::make_unique<TSaneCapture>(source);
}

void TCapture::EndAcquired(const QImage& image)
{
    // The flag drops before emit, so a handler can call Start again.
    FRunning = false;
    emit Acquired(image);
}

void TCapture::EndFailed(const QString& message)
{
    FRunning = false;
    emit Failed(message);
}

void TCapture::EndCancelled()
{
    FRunning = false;
    emit Cancelled();
}
