/*
 * Runs TCapture sources against the SANE test backend, set up for each case by a SaneTestDevice
 * built with backend options. RunCapture starts a capture inside its own event loop, records
 * progress reports and ends on whichever of the acquired, failed or cancelled signals comes first,
 * or on a 60 s timer. The tests cover the listing of scanners, pictures of each mode and depth,
 * cancelling a slow scan, and failure messages that name the device.
 */
#include "SaneTestDevice.h"

#include "core/EVelloraError.h"
#include "platform/TCapture.h"
#include "platform/TSaneCapture.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// How an acquisition ended.
struct TOutcome
{
    QString how; // "acquired", "failed", "cancelled" or "timeout"
    QImage image;
    QString message;
    QList<int> progress;
};

// Runs the capture in an event loop until it ends; cancelAfter > 0 cancels after that many
// progress reports.
TOutcome RunCapture(TCapture& capture, int cancelAfter = 0)
{
    // The outcome starts as "timeout", so a loop ended only by the timer returns that.
    TOutcome outcome{QStringLiteral("timeout"), {}, {}, {}};
    QEventLoop loop;
    // Cancel is called on the report whose count reaches cancelAfter; with 3 that is right after
    // the third percentage is recorded.
    QObject::connect(&capture, &TCapture::Progress, &loop, [&](int percent) {
        outcome.progress << percent;
        if (cancelAfter > 0 && outcome.progress.size() == cancelAfter)
            capture.Cancel();
    });
    QObject::connect(&capture, &TCapture::Acquired, &loop, [&](const QImage& image) {
        // The outcome is replaced as a whole, so the progress gathered so far is carried into it.
        outcome = {QStringLiteral("acquired"), image, {}, outcome.progress};
        loop.quit();
    });
    QObject::connect(&capture, &TCapture::Failed, &loop, [&](const QString& message) {
        outcome = {QStringLiteral("failed"), {}, message, outcome.progress};
        loop.quit();
    });
    QObject::connect(&capture, &TCapture::Cancelled, &loop, [&] {
        outcome.how = QStringLiteral("cancelled");
        loop.quit();
    });
    // The timer has the loop as its context, so it cannot quit anything after this function
    // returns.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // All connections are made before Start, so a signal sent from within Start is still caught.
    capture.Start();
    loop.exec();
    return outcome;
}

TCaptureSource TestScanner()
{
    return {TCaptureSource::ckScanner, SaneTestDevice::DeviceName(), QStringLiteral("test")};
}
} // namespace

TEST(Capture, ListsTheScannersSaneKnows)
{
    // With two devices set in the backend, its scanners are listed with the ids "test:0" and
    // "test:1".
    SaneTestDevice device({{"number_of_devices", "2"}});
    QStringList ids;
    for (const TCaptureSource& source : TCapture::Sources()) {
        if (source.Kind == TCaptureSource::ckScanner)
            ids << source.Id;
    }
    EXPECT_EQ(ids, (QStringList{"test:0", "test:1"}));
}

// Every kind of picture the test scanner can send arrives at the scanned size, with the colour
// of the test picture in every pixel.
TEST(Capture, ScansGrayColourAndThreePassPicturesAtEveryDepth)
{
    struct Case
    {
        const char* what;
        QMap<QString, QString> settings;
        QRgb expected;
        bool gray;
    } cases[] = {
        {"gray 8 bit white", {}, qRgb(255, 255, 255), true},
        {"gray 8 bit black", {{"test-picture", "\"Solid black\""}}, qRgb(0, 0, 0), true},
        {"gray 16 bit white", {{"depth", "16"}}, qRgb(255, 255, 255), true},
        {"line art white", {{"depth", "1"}}, qRgb(255, 255, 255), true},
        {"line art black",
         {{"depth", "1"}, {"test-picture", "\"Solid black\""}},
         qRgb(0, 0, 0),
         true},
        {"colour 8 bit white", {{"mode", "Color"}}, qRgb(255, 255, 255), false},
        {"colour 16 bit black",
         {{"mode", "Color"}, {"depth", "16"}, {"test-picture", "\"Solid black\""}},
         qRgb(0, 0, 0),
         false},
        {"three-pass white",
         {{"mode", "Color"}, {"three-pass", "true"}},
         qRgb(255, 255, 255),
         false},
        {"three-pass BGR white",
         {{"mode", "Color"}, {"three-pass", "true"}, {"three-pass-order", "BGR"}},
         qRgb(255, 255, 255),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaneTestDevice device(c.settings);
        const std::unique_ptr<TCapture> capture = TCapture::ForSource(TestScanner());
        const TOutcome outcome = RunCapture(*capture);
        ASSERT_EQ(outcome.how, QStringLiteral("acquired")) << outcome.message.toStdString();
        EXPECT_EQ(outcome.image.size(), QSize(SaneTestDevice::cWidth, SaneTestDevice::cHeight));
        // Grey cases must arrive as Format_Grayscale8, and colour cases in any other format.
        EXPECT_EQ(outcome.image.format() == QImage::Format_Grayscale8, c.gray);
        const QImage rgb = outcome.image.convertToFormat(QImage::Format_RGB32);
        bool uniform = true;
        // The scan stops at the first pixel that differs from the expected colour.
        for (int y = 0; y < rgb.height() && uniform; ++y)
            for (int x = 0; x < rgb.width() && uniform; ++x)
                uniform = rgb.pixel(x, y) == c.expected;
        EXPECT_TRUE(uniform);
        ASSERT_FALSE(outcome.progress.isEmpty());
        EXPECT_EQ(outcome.progress.last(), 100);
        EXPECT_FALSE(capture->Running());
    }
}

TEST(Capture, ASlowScanCanBeCancelled)
{
    // The slow device keeps the scan going long enough to cancel after the third progress report.
    SaneTestDevice device(SaneTestDevice::Slow());
    const std::unique_ptr<TCapture> capture = TCapture::ForSource(TestScanner());
    const TOutcome outcome = RunCapture(*capture, 3);
    EXPECT_EQ(outcome.how, QStringLiteral("cancelled"));
    EXPECT_FALSE(capture->Running());
    // The device is free again: the next scan works.
    SaneTestDevice quick;
    // A device with default settings replaces the slow one, and the same capture object is used
    // again.
    EXPECT_EQ(RunCapture(*capture).how, QStringLiteral("acquired"));
}

TEST(Capture, ADeviceFailureIsReportedWithTheDeviceAndTheReason)
{
    struct Case
    {
        const char* what;
        TCaptureSource source;
        QMap<QString, QString> settings;
        QString part;
    } cases[] = {
        {"read error",
         TestScanner(),
         {{"read-status-code", "\"SANE_STATUS_IO_ERROR\""}},
         QStringLiteral("\"test:0\"")},
        {"no such scanner",
         {TCaptureSource::ckScanner, QStringLiteral("test:7"), QStringLiteral("gone")},
         {},
         QStringLiteral("\"test:7\"")},
        {"no such camera",
         {TCaptureSource::ckCamera, QStringLiteral("/dev/nothing"), QStringLiteral("Microscope")},
         {},
         QStringLiteral("\"Microscope\" is not connected")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaneTestDevice device(c.settings);
        const std::unique_ptr<TCapture> capture = TCapture::ForSource(c.source);
        const TOutcome outcome = RunCapture(*capture);
        EXPECT_EQ(outcome.how, QStringLiteral("failed"));
        // A scanner failure names the device id in quotes; a missing camera is named by its
        // description.
        EXPECT_TRUE(outcome.message.contains(c.part)) << outcome.message.toStdString();
        EXPECT_FALSE(capture->Running());
    }
}
