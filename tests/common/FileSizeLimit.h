#pragma once

#include <sys/resource.h>

// Holds the process's file size limit at limit bytes for its lifetime: the disk seems full
// to any write that would make a file larger, even for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};
