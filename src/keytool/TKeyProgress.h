#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

// How far a long task has got, for a person watching a terminal: one line of the standard
// error, rewritten in place a few times a second and cleared at the end. Where the stream is
// not a terminal (a pipe, a file, another program) nothing is written, so that logs hold only
// the answer and real messages.
class TKeyProgress
{
public:
    explicit TKeyProgress(std::FILE* stream = stderr);
    ~TKeyProgress();
    TKeyProgress(const TKeyProgress&) = delete;
    TKeyProgress& operator=(const TKeyProgress&) = delete;

    // what is the task in words, e.g. "Writing species".
    void Step(const QString& what, int done, int total);
    // Clears the line, so that what is written next starts on a clean one.
    void Finish();

private:
    // Often enough to look alive, seldom enough to cost nothing.
    static constexpr int cIntervalMs = 100;

    std::FILE* FStream;
    bool FTerminal = false;
    int FWidth = 0;
    QElapsedTimer FTimer;
};
