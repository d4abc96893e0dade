/*
 * Scans pictures through SANE and lists the scanners it knows. A TSaneSession holds one
 * process-wide lock from sane_init to sane_exit, so Sources and Scan never overlap. Scan opens the
 * device and reads frames until the device marks the last one, then turns the frames into one
 * QImage according to their format. Start runs Scan on its own QThread and posts progress and the
 * outcome back through queued calls to the thread that owns the object. Cancel only sets an atomic
 * flag, which the scan checks before each read; the destructor sets it and waits.
 */
#include "TSaneCapture.h"

#include "core/EVelloraError.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVector>
#include <cstring>
#include <sane/sane.h>

namespace {
// SANE and its backends are not made for use from two threads at once.
QMutex& saneLock()
{
    // A function-local static is initialised once, even when several threads reach it first.
    static QMutex lock;
    return lock;
}

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// sane_init to sane_exit, holding the lock throughout.
class TSaneSession
{
public:
    // The locker is built before the body runs, so sane_init already runs under the lock.
    TSaneSession() : FLocker(&saneLock())
    {
        SANE_Int version = 0;
        FStatus = sane_init(&version, nullptr);
    }
    ~TSaneSession()
    {
        // sane_exit is called only when sane_init succeeded. It runs in the destructor body,
        // before FLocker is destroyed, so the lock is held through it.
        if (FStatus == SANE_STATUS_GOOD)
            sane_exit();
    }
    TSaneSession(const TSaneSession&) = delete;
    TSaneSession& operator=(const TSaneSession&) = delete;
    SANE_Status Status() const { return FStatus; }

private:
    QMutexLocker<QMutex> FLocker;
    SANE_Status FStatus;
};

// An open device, closed when done. Cancelling first ends any reader the backend still runs
// (after a failed read, say), which must be gone before sane_exit unloads the backend's code.
class TSaneDevice
{
public:
    explicit TSaneDevice(SANE_Handle handle) : FHandle(handle) {}
    ~TSaneDevice()
    {
        // Cancelling before closing is required; the class comment gives the reason.
        sane_cancel(FHandle);
        sane_close(FHandle);
    }
    TSaneDevice(const TSaneDevice&) = delete;
    TSaneDevice& operator=(const TSaneDevice&) = delete;
    SANE_Handle Handle() const { return FHandle; }

private:
    SANE_Handle FHandle;
};

struct TFrame
{
    SANE_Parameters Params{};
    QByteArray Data;

    int Lines() const
    {
        // Counts whole lines only, so a partial last line is dropped. For example, 10000 bytes at
        // 3000 a line give 3 lines. A line length of zero or less gives 0.
        return Params.bytes_per_line > 0 ? int(Data.size() / Params.bytes_per_line) : 0;
    }
};

[[noreturn]] void fail(const QString& device, const QString& what, SANE_Status status)
{
    // Declared [[noreturn]] so that callers can use it in place of a return on every failing
    // status.
    throw EVelloraError(QStringLiteral("TSaneCapture.Scan: %1 on the scanner \"%2\" failed: %3.")
                            .arg(what, device, statusText(status)));
}

// One sample of a line as 0..255. Gray samples of one bit are 1 for black.
int sample(const TFrame& frame, int line, int index, bool grayBits)
{
    // The start of line `line`; the qsizetype product keeps large scans from overflowing int.
    const auto* row = reinterpret_cast<const uchar*>(frame.Data.constData()) +
                      qsizetype(line) * frame.Params.bytes_per_line;
    switch (frame.Params.depth) {
    case 1: {
        // One-bit samples are packed with the first pixel in the top bit. Index 10 reads byte 1
        // under mask 0x80 >> 2 = 0x20. For gray, a set bit gives 0 (black); for colour, a set bit
        // gives 255.
        const bool set = row[index / 8] & (0x80 >> (index % 8));
        return set != grayBits ? 255 : 0;
    }
    case 16: {
        uint16_t value = 0;
        // memcpy reads the two bytes without assuming alignment. Keeping the high byte maps 0xABCD
        // to 0xAB.
        std::memcpy(&value, row + index * 2, 2); // host byte order
        return value >> 8;
    }
    default:
        // Eight-bit samples are taken as they are.
        return row[index];
    }
}

QImage grayImage(const TFrame& frame)
{
    const int width = frame.Params.pixels_per_line;
    // The height comes from Lines(), so only complete lines are converted.
    QImage image(width, frame.Lines(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = uchar(sample(frame, y, x, true));
    }
    return image;
}

QImage rgbImage(const TFrame& frame)
{
    const int width = frame.Params.pixels_per_line;
    QImage image(width, frame.Lines(), QImage::Format_RGB32);
    // RGB frames interleave the channels, so pixel x uses samples 3x, 3x+1 and 3x+2.
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(sample(frame, y, 3 * x, false), sample(frame, y, 3 * x + 1, false),
                          sample(frame, y, 3 * x + 2, false));
    }
    return image;
}

// A three-pass scan: one frame per colour, in whatever order the device sent them.
QImage separateImage(const QList<TFrame>& frames)
{
    // Each slot holds the frame of one colour. A later frame of the same colour replaces an
    // earlier one.
    const TFrame* channel[3] = {nullptr, nullptr, nullptr};
    for (const TFrame& frame : frames) {
        // The SANE frame formats RED, GREEN and BLUE are consecutive, so this gives 0, 1 or 2 for
        // them and a value out of range for the others.
        const int index = frame.Params.format - SANE_FRAME_RED;
        if (index >= 0 && index < 3)
            channel[index] = &frame;
    }
    // Without all three colours the result is a null image, which Scan reports as a failure.
    if (!channel[0] || !channel[1] || !channel[2])
        return QImage();
    const int width = channel[0]->Params.pixels_per_line;
    // The width comes from the red frame; the height is the least of the three, so a short frame
    // crops the picture.
    const int height = std::min({channel[0]->Lines(), channel[1]->Lines(), channel[2]->Lines()});
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(sample(*channel[0], y, x, false), sample(*channel[1], y, x, false),
                          sample(*channel[2], y, x, false));
    }
    return image;
}

QImage toImage(const QList<TFrame>& frames)
{
    if (frames.isEmpty())
        return QImage();
    // The first frame's format decides the path. Gray and RGB scans use only that frame.
    switch (frames.first().Params.format) {
    case SANE_FRAME_GRAY:
        return grayImage(frames.first());
    case SANE_FRAME_RGB:
        return rgbImage(frames.first());
    default:
        return separateImage(frames);
    }
}

// Bytes the whole scan will bring, or 0 when the device does not know its height.
qint64 expectedBytes(const SANE_Parameters& p)
{
    // SANE reports a negative line count when the height is not known in advance.
    if (p.lines <= 0)
        return 0;
    const bool separate = p.format >= SANE_FRAME_RED && p.format <= SANE_FRAME_BLUE;
    // A three-pass scan brings three frames of this size. For example, 2550 bytes a line × 3300
    // lines × 3 = 25245000.
    return qint64(p.bytes_per_line) * p.lines * (separate ? 3 : 1);
}
} // namespace

TSaneCapture::TSaneCapture(const TCaptureSource& source) : FSource(source) {}

TSaneCapture::~TSaneCapture()
{
    if (FThread) {
        FCancel = true;
        FThread->wait();
    }
}

// Any failure gives an empty list rather than an error.
QList<TCaptureSource> TSaneCapture::Sources()
{
    TSaneSession session;
    QList<TCaptureSource> sources;
    const SANE_Device** devices = nullptr;
    // Passing SANE_FALSE as local_only asks SANE to include network scanners too.
    if (session.Status() != SANE_STATUS_GOOD ||
        sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
        return sources;
    // SANE ends the device array with a null pointer.
    for (int i = 0; devices[i]; ++i) {
        const SANE_Device& d = *devices[i];
        // The device name is the source's id, which Start later passes to Scan; the label reads
        // "vendor model (name)".
        sources << TCaptureSource{TCaptureSource::ckScanner, QString::fromLocal8Bit(d.name),
                                  QStringLiteral("%1 %2 (%3)")
                                      .arg(QString::fromLocal8Bit(d.vendor),
                                           QString::fromLocal8Bit(d.model),
                                           QString::fromLocal8Bit(d.name))};
    }
    return sources;
}

QImage TSaneCapture::Scan(const QString& device, const std::atomic<bool>& cancel,
                          const std::function<void(int)>& progress)
{
    TSaneSession session;
    if (session.Status() != SANE_STATUS_GOOD)
        fail(device, QStringLiteral("Starting SANE"), session.Status());
    SANE_Handle handle = nullptr;
    const QByteArray name = device.toLocal8Bit();
    // The device name is passed in the local 8-bit encoding, the same encoding Sources used to
    // read it.
    if (const SANE_Status status = sane_open(name.constData(), &handle); status != SANE_STATUS_GOOD)
        fail(device, QStringLiteral("Opening"), status);
    // Declared after the session, so it is destroyed first: the device is cancelled and closed
    // before sane_exit runs.
    TSaneDevice open(handle);
    QList<TFrame> frames;
    qint64 expected = 0, received = 0;
    // One 64 KiB buffer is reused for every read; the data is copied into the frame.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    // Each pass reads one frame. A three-pass scan goes round three times.
    for (bool last = false; !last;) {
        SANE_Status status = sane_start(handle);
        // A scan cancelled at the device itself ends with a null image, not a failure.
        if (status == SANE_STATUS_CANCELLED)
            return QImage();
        if (status != SANE_STATUS_GOOD)
            fail(device, QStringLiteral("Starting the scan"), status);
        TFrame frame;
        if (status = sane_get_parameters(handle, &frame.Params); status != SANE_STATUS_GOOD)
            fail(device, QStringLiteral("Reading the scan parameters"), status);
        if (frames.isEmpty())
            expected = expectedBytes(frame.Params);
        for (;;) {
            // The flag is checked before each read, so a cancel takes effect after at most one
            // more read.
            if (cancel) {
                sane_cancel(handle);
                return QImage();
            }
            SANE_Int length = 0;
            status = sane_read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()),
                               SANE_Int(buffer.size()), &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return QImage();
            if (status != SANE_STATUS_GOOD)
                fail(device, QStringLiteral("Reading the scan"), status);
            frame.Data.append(buffer.constData(), length);
            received += length;
            // Progress is counted over all frames, capped at 100 and called on the scanning
            // thread. For example, 12622500 of 25245000 bytes gives 50.
            if (expected > 0)
                progress(int(std::min<qint64>(100, received * 100 / expected)));
        }
        last = frame.Params.last_frame;
        frames << frame;
    }
    // Ends the scan cycle at the device before the frames are converted.
    sane_cancel(handle);
    const QImage image = toImage(frames);
    if (image.isNull())
        throw EVelloraError(
            QStringLiteral("TSaneCapture.Scan: the scanner \"%1\" sent no picture that could be "
                           "read.")
                .arg(device));
    return image;
}

void TSaneCapture::Start()
{
    // A second Start while a scan runs does nothing.
    if (Running())
        return;
    if (FThread)
        FThread->wait();
    FCancel = false;
    Begin();
    // The thread reads FSource.Id and FCancel through this, which the destructor's wait keeps
    // alive.
    FThread.reset(QThread::create([this] {
        QString error;
        QImage image;
        try {
            image = Scan(FSource.Id, FCancel, [this](int percent) {
                // Progress is queued to the thread that owns the object, so the Progress signal is
                // emitted there.
                QMetaObject::invokeMethod(
                    this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
            });
        } catch (const EVelloraError& e) {
            // Only EVelloraError is caught and turned into a failure message.
            error = e.message();
        }
        QMetaObject::invokeMethod(
            this,
            [this, image, error] {
                // An error message means EndFailed; a null image without one means EndCancelled;
                // anything else is delivered as the acquired image.
                if (!error.isEmpty())
                    EndFailed(error);
                else if (image.isNull())
                    EndCancelled();
                else
                    EndAcquired(image);
            },
            Qt::QueuedConnection);
    }));
    FThread->start();
}

void TSaneCapture::Cancel()
{
    // The outcome still arrives through Start's queued call, as a cancellation once Scan returns a
    // null image.
    FCancel = true;
}
