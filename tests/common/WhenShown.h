#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `act` once on the modal dialog of type T as soon as it is showing: the script of the
// user's part in a dialog that the code under test opens and waits on.
template <class T> void whenShown(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}
