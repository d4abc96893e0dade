// Each input is a species-group list file (one number a line) or a triple list. Besides crashes
// and sanitizer reports, the run stops when reading raises anything but the program's own error,
// or when a list read, written and read again is not the same list.

#include "FuzzSupport.h"
#include "core/EVelloraError.h"
#include "core/TInt3List.h"
#include "core/TIntList.h"

#include <cstdint>

namespace {
void roundTrip(const QString& input, bool sorted)
{
    TIntList list;
    list.SetSorted(sorted);
    try {
        if (!list.ReadFromFile(input))
            FuzzStop("an existing file was reported missing");
    } catch (const EVelloraError&) {
        return;
    }
    const QString written = FuzzDir() + QStringLiteral("/written.ids");
    list.WriteToFile(written);
    TIntList back;
    back.SetSorted(sorted);
    back.ReadFromFile(written);
    if (!back.equals(list))
        FuzzStop("a list written and read again changed");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzWriteSeeds(
        {"3\r\n17\r\n120\r\n", "  -5 trailing\n\n+7\n2147483647\n", "1 2 3\n4\t5\t6 x\n"},
        QStringLiteral(".ids"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = FuzzDir() + QStringLiteral("/input.ids");
    FuzzWriteFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    roundTrip(input, false);
    roundTrip(input, true);
    TInt3List triples;
    try {
        triples.ReadFromFile(input);
    } catch (const EVelloraError&) {
    }
    return 0;
}
