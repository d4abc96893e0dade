#pragma once

#include "TCapture.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

// A scan through the SANE C API with the device's options at their defaults: gray and colour
// images, one frame or three (one per colour), at 1, 8 or 16 bits a sample. The scan runs in
// a thread of its own; the results arrive in the thread that owns this object.
class TSaneCapture : public TCapture
{
    Q_OBJECT
public:
    explicit TSaneCapture(const TCaptureSource& source);
    // Cancels a running scan and waits for the device to stop.
    ~TSaneCapture() override;

    static QList<TCaptureSource> Sources();
    // Scans in the calling thread: the image, or a null image when cancel became true. A
    // failure of the device is an EVelloraError naming the device and the reason.
    static QImage Scan(const QString& device, const std::atomic<bool>& cancel,
                       const std::function<void(int)>& progress);

    void Start() override;
    void Cancel() override;

private:
    TCaptureSource FSource;
    std::atomic<bool> FCancel{false};
    std::unique_ptr<QThread> FThread;
};
