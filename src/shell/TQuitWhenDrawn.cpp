/*
 * Times a dialog's first drawing. An event filter on the dialog waits for its first paint event,
 * removes itself and queues Quit. Quit writes the process's user plus system processor time to
 * standard error and then rejects the dialog.
 */
#include "TQuitWhenDrawn.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <sys/resource.h>

#include <cstdio>

namespace {
double milliseconds(const timeval& time)
{
    // timeval holds seconds and microseconds: 2 s and 500000 µs give 2000 + 500 = 2500 ms.
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
}
} // namespace

TQuitWhenDrawn::TQuitWhenDrawn(QDialog* dialog, const QString& what) : QObject(dialog), FWhat(what)
{
    dialog->installEventFilter(this);
}

bool TQuitWhenDrawn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued: the dialog's children and the flush to the screen belong to the same frame.
        QMetaObject::invokeMethod(this, &TQuitWhenDrawn::Quit, Qt::QueuedConnection);
    }
    return false;
}

void TQuitWhenDrawn::Quit()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "%s: %s drawn, cpu_ms=%.3f\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(FWhat),
                 milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    std::fflush(stderr);
    static_cast<QDialog*>(parent())->reject();
}
