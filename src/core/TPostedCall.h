#pragma once

#include <functional>

class QObject;

// A call posted to the receiver's event queue, once however often it is posted before it runs:
// several changes in one event are acted on together, after the event. Dropped when the
// receiver goes first.
class TPostedCall
{
public:
    TPostedCall(QObject* receiver, std::function<void()> call);

    void Post();

private:
    QObject* FReceiver; // not owned
    std::function<void()> FCall;
    bool FPosted = false;
};
