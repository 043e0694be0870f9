// The replay executable's entry points: libFuzzer's own main calls these, and
// they hand each input to the fuzz target named by OX_FUZZ_TARGET. Every
// target is compiled into the executable with its entry points renamed (see
// fuzz/CMakeLists.txt), so one link serves the replay of every seed corpus
// with libFuzzer's exact semantics (e.g. `-runs=0 <corpus folder>`).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct SFuzzReplayTarget
{
    const char* m_Name;
    int (*m_TestOneInput)(const uint8_t* data, size_t size);
    int (*m_Initialize)(int* argc, char*** argv);
};
} // namespace

// Generated: the declarations of the renamed entry points (C linkage, hence
// outside the anonymous namespace) and the table `g_FuzzReplayTargets`.
#include "FuzzReplayTargets.inc"

namespace
{
const SFuzzReplayTarget* g_FuzzReplaySelected = nullptr;

void ListFuzzReplayTargets()
{
    std::fprintf(stderr, "Known targets:");
    for (const SFuzzReplayTarget& target : g_FuzzReplayTargets)
        std::fprintf(stderr, " %s", target.m_Name);
    std::fprintf(stderr, "\n");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* name = std::getenv("OX_FUZZ_TARGET");
    if (!name || !*name)
    {
        std::fprintf(stderr, "FuzzReplay: OX_FUZZ_TARGET is not set; it names the fuzz target to run.\n");
        ListFuzzReplayTargets();
        std::exit(1);
    }
    for (const SFuzzReplayTarget& target : g_FuzzReplayTargets)
        if (std::strcmp(target.m_Name, name) == 0)
            g_FuzzReplaySelected = &target;
    if (!g_FuzzReplaySelected)
    {
        std::fprintf(stderr, "FuzzReplay: unknown fuzz target \"%s\" (OX_FUZZ_TARGET).\n", name);
        ListFuzzReplayTargets();
        std::exit(1);
    }
    if (g_FuzzReplaySelected->m_Initialize)
        return g_FuzzReplaySelected->m_Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return g_FuzzReplaySelected->m_TestOneInput(data, size);
}
