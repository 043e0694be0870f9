// "mem": memory that is never given back, and a measure of how much heap can
// still be had, for tests of low-memory behaviour.

#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Utilities/Log.h"
#include "Utilities/Random.h"

#include <cstdlib>
#include <string>

namespace ox
{
namespace
{
constexpr uint64_t kMiB = uint64_t(1) << 20;
constexpr uint64_t kDefaultLeak = 10 * kMiB;
constexpr size_t kTestTableSize = 80;
constexpr size_t kBlocksPerSize = 10;
constexpr uint64_t kTestSizes[] = {256 * kMiB, 256 * kMiB, 256 * kMiB, 256 * kMiB,
                                   10 * kMiB,  kMiB,       128 * 1024, 1024};

// Main thread only, like every console line.
uint64_t g_LeakTotal = 0;

// A block of n bytes from the C heap, touched so that the system really
// commits it; null for 0 bytes or when the heap refuses.
unsigned char* AllocateTestBlock(uint64_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX)
        return nullptr;
    const size_t n = static_cast<size_t>(bytes);
    auto* block = static_cast<unsigned char*>(std::malloc(n));
    if (!block)
        return nullptr;
    const size_t step = n / 100;
    for (size_t i = 0; i < 100 && i * step < n; ++i)
        block[i * step] = static_cast<unsigned char>(i);
    block[n - 1] = 'd';
    for (int i = 0; i < 100; ++i)
    {
        const size_t from = static_cast<size_t>(Util::Random()) % n;
        const size_t to = static_cast<size_t>(Util::Random()) % n;
        block[to] = block[from];
    }
    return block;
}
} // namespace

std::string CMemExec::FormatByteCount(uint64_t bytes)
{
    std::string digits = std::to_string(bytes);
    for (size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, ' ');
    return digits + " B";
}

uint64_t CMemExec::GetLeakTotal()
{
    return g_LeakTotal;
}

void CMemExec::leak()
{
    leak(kDefaultLeak);
}

void CMemExec::leak(uint64_t bytes)
{
    static const char* const kFunction = "ox::CMemExec::leak";
    if (bytes == 0)
        return;
    OX_LOG_DEBUG(kFunction, 0, "leak: attempt to alloc %s of memory!", FormatByteCount(bytes).c_str());
    // Never freed: that is the point of the command.
    if (!AllocateTestBlock(bytes))
    {
        OX_LOG_WARNING(kFunction, 0, "leak: FAIL - total leak = %s", FormatByteCount(g_LeakTotal).c_str());
        return;
    }
    g_LeakTotal += bytes;
    OX_LOG_DEBUG(kFunction, 0, "leak: success - memory leaked (total leak = %s)",
                 FormatByteCount(g_LeakTotal).c_str());
}

void CMemExec::testfree()
{
    static const char* const kFunction = "ox::CMemExec::testfree";
    OX_LOG_DEBUG(kFunction, 0, "testfree: testing alailable heap memory...");
    auto** table = static_cast<unsigned char**>(std::calloc(kTestTableSize, sizeof(unsigned char*)));
    if (!table)
    {
        OX_LOG_ERROR(kFunction, 0, "not enough memory to perform test!");
        return;
    }
    size_t kept = 0;
    uint64_t total = 0;
    for (uint64_t size : kTestSizes)
    {
        for (size_t i = 0; i < kBlocksPerSize; ++i)
        {
            unsigned char* block = AllocateTestBlock(size);
            if (!block)
                break;
            table[kept++] = block;
            total += size;
        }
    }
    while (kept > 0)
        std::free(table[--kept]);
    std::free(table);
    OX_LOG_DEBUG(kFunction, 0, "testfree: available memory = %s", FormatByteCount(total).c_str());
}

OX_RTTI_IMPLEMENT(CMemExec, "CMemExec", console::kCommandClassFlags)

bool CMemExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    type->SetAliasName("mem");
    AddCommand<void()>(type, "testfree", &testfree);
    AddCommand<void()>(type, "leak", &leak);
    AddCommand<void(uint64_t)>(type, "leak", &leak);
    return true;
}
} // namespace ox
