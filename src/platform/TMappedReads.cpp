#include "TMappedReads.h"

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {
// Room enough for every table the program ships; a larger file is mapped up to here and read
// beyond it as before.
constexpr sqlite3_int64 cMapLimit = sqlite3_int64(1) << 30;

// The handler may only use what it finds ready: the message is copied here once, before the
// signal can arrive.
char gFaultMessage[512];
size_t gFaultLength = 0;

void onFault(int)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, gFaultMessage, gFaultLength);
    _exit(1);
}

void keepMessage(const QByteArray& message)
{
    gFaultLength = std::min(size_t(message.size()), sizeof gFaultMessage - 1);
    std::memcpy(gFaultMessage, message.constData(), gFaultLength);
    if (gFaultLength == 0 || gFaultMessage[gFaultLength - 1] != '\n')
        gFaultMessage[gFaultLength++] = '\n';
}
} // namespace

bool TMappedReads::Enable(const QByteArray& faultMessage)
{
    if (sqlite3_config(SQLITE_CONFIG_MMAP_SIZE, cMapLimit, cMapLimit) != SQLITE_OK)
        return false;
    keepMessage(faultMessage);
    struct sigaction action = {};
    action.sa_handler = onFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
    return true;
}
