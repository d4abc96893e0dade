#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `act` once on the modal dialog of type T as soon as it is showing and active: the script
// of the user's part in a dialog that the code under test opens and waits on. The user's keys
// reach a dialog only once it is the active window; the window system makes it so a moment
// after it shows, later still on a busy machine, and a shortcut pressed before then is lost.
template <class T> void whenShown(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog->isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}
