#pragma once

#include <QByteArray>

// Table files read through a memory map for the rest of the process, instead of a system call
// and a copy for every page: for a short-lived process that reads much of a large table once.
//
// A mapped page that cannot be read (the file was cut short by something other than SQLite
// while it was read, or the disk failed) raises SIGBUS rather than a read error. Enable makes
// that signal write the given message to the standard error and end the process with status 1,
// so the reader fails as it would on any other unreadable table instead of crashing. A process
// that writes tables as well is no place for this: a failed read there must leave it running.
class TMappedReads
{
public:
    // Takes effect only before the process opens its first table; false (and nothing changed)
    // after that.
    static bool Enable(const QByteArray& faultMessage);
};
