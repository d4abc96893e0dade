#pragma once

#include <functional>

// How a long task (a package written, a data folder copied) tells its caller how far it has
// got, and learns that it should stop. The task calls Report between small steps; a window lets
// pending events run there, so that a click on Cancel (which calls Cancel) lands between them.
class TTaskProgress
{
public:
    TTaskProgress() = default;
    explicit TTaskProgress(std::function<void(int percent)> onProgress)
        : FOnProgress(std::move(onProgress))
    {
    }

    // percent runs from 0 to 100.
    void Report(int percent) const
    {
        if (FOnProgress)
            FOnProgress(percent);
    }
    void Cancel() { FCancelled = true; }
    void Reset() { FCancelled = false; }
    bool Cancelled() const { return FCancelled; }

private:
    std::function<void(int)> FOnProgress;
    bool FCancelled = false;
};
