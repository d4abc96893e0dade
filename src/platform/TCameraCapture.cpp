/*
 * Takes one still from a Qt Multimedia camera without blocking. Start builds a capture session, a
 * camera and an image capture, wires their signals and starts the camera. The image capture's
 * readiness triggers Shoot. The first of a captured image, an error or Cancel ends the run through
 * Stop followed by one of TCapture's End methods. Stop disconnects the Qt objects and hands them
 * to deleteLater, so a signal already being delivered can finish before they are destroyed.
 */
#include "TCameraCapture.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>

namespace {
// Devices are matched by their id as text; a camera unplugged since Sources was read gives a null
// device.
QCameraDevice deviceById(const QString& id)
{
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == id)
            return device;
    }
    return QCameraDevice();
}
} // namespace

TCameraCapture::TCameraCapture(const TCaptureSource& source) : FSource(source) {}

// The destructor calls only Stop, so a capture destroyed mid-run emits no ending.
TCameraCapture::~TCameraCapture()
{
    Stop();
}

QList<TCaptureSource> TCameraCapture::Sources()
{
    QList<TCaptureSource> sources;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        sources << TCaptureSource{TCaptureSource::ckCamera, QString::fromUtf8(device.id()),
                                  device.description()};
    return sources;
}

void TCameraCapture::Start()
{
    // A second Start while running is ignored.
    if (Running())
        return;
    const QCameraDevice device = deviceById(FSource.Id);
    // Begin comes before the device check, so the failure path ends a running acquisition like
    // every other path.
    Begin();
    if (device.isNull()) {
        // Like every ending, it arrives after Start has returned.
        const QString message =
            QStringLiteral("TCameraCapture.Start: the camera \"%1\" is not connected.")
                .arg(FSource.Name);
        QMetaObject::invokeMethod(
            this, [this, message] { EndFailed(message); }, Qt::QueuedConnection);
        return;
    }
    FSession = std::make_unique<QMediaCaptureSession>();
    FCamera = std::make_unique<QCamera>(device);
    FImageCapture = std::make_unique<QImageCapture>();
    FSession->setCamera(FCamera.get());
    FSession->setImageCapture(FImageCapture.get());
    // Shoot captures only when readiness turns true.
    connect(FImageCapture.get(), &QImageCapture::readyForCaptureChanged, this,
            &TCameraCapture::Shoot);
    connect(FImageCapture.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage& image) {
                // Stop runs before EndAcquired, so the camera is already released when Acquired
                // handlers run, and no second image or error can follow.
                Stop();
                EndAcquired(image);
            });
    // Both error signals share this ending. Because Stop disconnects the others, only the first to
    // fire reaches EndFailed.
    const auto failed = [this](const QString& text) {
        Stop();
        EndFailed(
            QStringLiteral("TCameraCapture: the camera \"%1\" failed: %2").arg(FSource.Name, text));
    };
    connect(FImageCapture.get(), &QImageCapture::errorOccurred, this,
            [failed](int, QImageCapture::Error, const QString& text) { failed(text); });
    connect(FCamera.get(), &QCamera::errorOccurred, this,
            [failed](QCamera::Error, const QString& text) { failed(text); });
    FCamera->start();
}

void TCameraCapture::Shoot(bool ready)
{
    // Running also rules out capturing after an ending has already been emitted.
    if (ready && Running())
        FImageCapture->capture();
}

void TCameraCapture::Cancel()
{
    // Cancel after the end does nothing, so no second ending is emitted.
    if (!Running())
        return;
    Stop();
    EndCancelled();
}

// Later signals of the camera must not reach a capture that has ended.
void TCameraCapture::Stop()
{
    // Disconnecting before stopping keeps signals that QCamera::stop may emit from reaching the
    // lambdas above.
    if (FImageCapture)
        FImageCapture->disconnect(this);
    if (FCamera) {
        FCamera->disconnect(this);
        FCamera->stop();
    }
    // Deleting inside one of their own signals is not safe; let the event loop do it.
    if (FImageCapture)
        FImageCapture.release()->deleteLater();
    if (FCamera)
        FCamera.release()->deleteLater();
    if (FSession)
        FSession.release()->deleteLater();
}
