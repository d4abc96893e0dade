#pragma once

#include <QtGlobal>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs work in a forked child, as a second program would, and when killAfterUs is not negative
// kills the child with SIGKILL that many microseconds after it started: the way to cut a write
// off at an unknown point. The child ends with status 0 when work returns and 1 when it throws;
// the answer is its wait status, or -1 when no child could be made.
inline int RunInChild(const std::function<void()>& work, qint64 killAfterUs = -1)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    if (killAfterUs >= 0) {
        ::usleep(useconds_t(killAfterUs));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}
