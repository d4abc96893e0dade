#pragma once

#include <QElapsedTimer>
#include <QRandomGenerator>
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

// Times work run whole in a child after prepare, the last of runs counting (the later runs find
// the files warm, as the kills will); each run must end with status 0, else the answer is -1.
// then, when given, runs after each whole run.
inline qint64 TimeWholeRunInChild(const std::function<void()>& prepare,
                                  const std::function<void()>& work, int runs = 2,
                                  const std::function<void()>& then = {})
{
    qint64 wholeUs = -1;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        const int status = RunInChild(work);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return -1;
        wholeUs = clock.nsecsElapsed() / 1000;
        if (then)
            then();
    }
    return wholeUs;
}

// Kills work, run in a child after prepare, at trials random moments up to 1.1 times wholeUs,
// and hands each moment to check. With lateFrom, every other kill lands between lateFrom and
// 1.1 times wholeUs, where a write is usually put in place, and the others before wholeUs.
inline void KillAtRandomMoments(int trials, quint32 seed, qint64 wholeUs,
                                const std::function<void()>& prepare,
                                const std::function<void()>& work,
                                const std::function<void(qint64 delayUs)>& check,
                                double lateFrom = -1)
{
    constexpr double cLast = 1.1;
    QRandomGenerator random(seed);
    for (int trial = 0; trial < trials; ++trial) {
        prepare();
        const bool late = lateFrom >= 0 && trial % 2;
        const double share = late ? lateFrom + random.bounded(cLast - lateFrom)
                                  : random.bounded(lateFrom >= 0 ? 1.0 : cLast);
        const qint64 delay = qint64(double(wholeUs) * share);
        RunInChild(work, delay);
        check(delay);
    }
}
