#include "platform/TSqliteConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace {
constexpr unsigned cUpperHalvesInUse = 1u << 2; // the AVX component of the register state

// The register state components in use, where the processor can tell them.
bool stateInUse(unsigned& inUse)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) || (eax & (1u << 2)) == 0)
        return false;
    unsigned high = 0;
    asm volatile("xgetbv" : "=a"(inUse), "=d"(high) : "c"(1));
    return true;
}

// A 256-bit instruction written out in a function compiled for SSE, so that the compiler clears
// nothing behind it. Only called where the processor has AVX.
void useUpperHalves()
{
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}
} // namespace

// Whatever left the upper halves in use before (a string hash of Qt's does), the records of a
// walk are read with them clear.
TEST(VectorRegistersTest, AStepLeavesTheUpperHalvesUnused)
{
    unsigned inUse = 0;
    if (!__builtin_cpu_supports("avx") || !stateInUse(inUse))
        GTEST_SKIP() << "the processor cannot tell which register state is in use";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TSqliteConnection connection(temp.filePath(QStringLiteral("walk.dat")),
                                 TSqliteConnection::omCreate);
    TSqliteStatement statement = connection.Prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
        "SELECT i FROM n"));
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        useUpperHalves();
        ASSERT_TRUE(stateInUse(inUse));
        ASSERT_NE(inUse & cUpperHalvesInUse, 0u);
        ASSERT_TRUE(statement.Step());
        ASSERT_TRUE(stateInUse(inUse));
        EXPECT_EQ(inUse & cUpperHalvesInUse, 0u);
        EXPECT_EQ(statement.Int64(0), row);
    }
    EXPECT_FALSE(statement.Step());
}
#endif
