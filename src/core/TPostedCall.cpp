/*
 * Queues the call at most once at a time; FPosted clears just before the call runs, so a Post made
 * during it queues again.
 */
#include "TPostedCall.h"

#include <QMetaObject>
#include <QObject>

TPostedCall::TPostedCall(QObject* receiver, std::function<void()> call)
    : FReceiver(receiver), FCall(std::move(call))
{
}

void TPostedCall::Post()
{
    if (FPosted)
        return;
    FPosted = true;
    QMetaObject::invokeMethod(
        FReceiver,
        [this] {
            FPosted = false;
            FCall();
        },
        Qt::QueuedConnection);
}
