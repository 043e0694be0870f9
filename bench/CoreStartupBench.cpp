// Start -> finalize of the engine core on a temporary data root with the null
// renderer and the null audio output: a regression guard for start-up cost.

#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Platform/Host.h"
#include "Utilities/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{
class CBenchHost final : public ox::BaseHost<>
{
};

void BM_CoreStartFinalize(benchmark::State& state)
{
    char pattern[] = "/tmp/ox-bench-start-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Game");
    ox::SDSAudioOptions audio;
    audio.m_Output = std::make_shared<ox::NullAudioOutput>();
    audio.m_StartWorker = false;
    ox::cDSAudioSystem::SetDefaultOptions(audio);
    CBenchHost host;
    for (auto _ : state)
    {
        ox::SStartupParams params;
        params.m_Host = &host;
        params.m_ConfigPath = (root / "none").string();
        params.m_RootPaths = (root / "Game").string();
        params.m_RendererType = "Null";
        benchmark::DoNotOptimize(ox::CVell::Initialize(params));
        ox::CVell::Finalize();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_CoreStartFinalize)->Unit(benchmark::kMillisecond);
} // namespace
