#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// The user's part in the modal dialogs that appear while it lives: each dialog is handed once
// to the script, after its own event loop has started and once it is the active window, where
// the user's keys go. What a script leaves open stays open.
class ModalScript : public QObject
{
public:
    explicit ModalScript(std::function<void(QDialog*)> act) : FAct(std::move(act))
    {
        auto* poll = new QTimer(this);
        QObject::connect(poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow() || FDone.contains(dialog))
                return;
            FDone << dialog;
            FSeen << dialog->metaObject()->className();
            // Queued, so that a dialog the answer opens gets its own turn of this timer.
            QMetaObject::invokeMethod(
                this,
                [this, dialog = QPointer<QDialog>(dialog)] {
                    if (dialog)
                        FAct(dialog);
                },
                Qt::QueuedConnection);
        });
        poll->start(10);
    }
    QStringList FSeen;

private:
    std::function<void(QDialog*)> FAct;
    QList<QPointer<QDialog>> FDone;
};
