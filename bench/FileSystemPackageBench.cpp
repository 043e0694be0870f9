#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageFileStream.h"
#include "FileSystem/PackageLoader.h"
#include "IO/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Reading one 64 MiB file in 64 KiB blocks out of a package against fread of
// the same bytes as a loose file. Both files are written once into a
// temporary folder, which is removed at exit.
namespace
{
constexpr uint32_t kFileSize = 64u << 20;
constexpr uint32_t kBlockSize = 64u << 10;

struct SFixture
{
    std::filesystem::path m_Folder;
    std::string m_Loose;
    std::shared_ptr<ox::CPackageLoader> m_Plain;
    std::shared_ptr<ox::CPackageLoader> m_Scrambled;
};

std::shared_ptr<ox::CPackageLoader> MakePackage(const std::string& path, const std::vector<uint8_t>& bytes,
                                                bool scramble)
{
    auto creator = ox::CPackageCreator::Create(path + ".vlq", scramble, false);
    if (!creator ||
        !creator->AddFile(ox::Util::CreateMemoryStream(bytes.data(), kFileSize, false, false, "big.bin")) ||
        !creator->SavePackage())
        return nullptr;
    return ox::CPackageLoader::Open(path, false);
}

const SFixture& Fixture()
{
    static SFixture* fixture = []
    {
        auto* made = new SFixture;
        char pattern[] = "/tmp/ox-vlq-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return made;
        made->m_Folder = pattern;
        std::atexit([] { std::filesystem::remove_all(Fixture().m_Folder); });
        std::vector<uint8_t> bytes(kFileSize);
        uint32_t seed = 1;
        for (uint8_t& byte : bytes)
            byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
        made->m_Loose = (made->m_Folder / "big.bin").string();
        if (FILE* file = std::fopen(made->m_Loose.c_str(), "wb"))
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        made->m_Plain = MakePackage((made->m_Folder / "plain").string(), bytes, false);
        made->m_Scrambled = MakePackage((made->m_Folder / "scrambled").string(), bytes, true);
        return made;
    }();
    return *fixture;
}

void ReadPackageEntry(benchmark::State& state, const std::shared_ptr<ox::CPackageLoader>& package)
{
    if (!package)
    {
        state.SkipWithError("the package could not be made");
        return;
    }
    const ox::Vlq::SPackageEntry& entry = package->GetEntries().front();
    std::vector<uint8_t> block(kBlockSize);
    for (auto _ : state)
    {
        auto stream = ox::CPackageFileStream::Open(package, entry.m_Path, entry.m_Offset, entry.m_Size);
        uint64_t total = 0;
        while (uint32_t got = stream->Read(block.data(), kBlockSize))
            total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
} // namespace

static void BM_ReadPackageEntry64KiBBlocks(benchmark::State& state)
{
    ReadPackageEntry(state, Fixture().m_Plain);
}
BENCHMARK(BM_ReadPackageEntry64KiBBlocks)->Unit(benchmark::kMillisecond);

static void BM_ReadScrambledPackageEntry64KiBBlocks(benchmark::State& state)
{
    ReadPackageEntry(state, Fixture().m_Scrambled);
}
BENCHMARK(BM_ReadScrambledPackageEntry64KiBBlocks)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes as a loose file through fread.
static void BM_FreadLooseFile64KiBBlocks(benchmark::State& state)
{
    const std::string& path = Fixture().m_Loose;
    std::vector<uint8_t> block(kBlockSize);
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            state.SkipWithError("the loose file could not be opened");
            return;
        }
        uint64_t total = 0;
        while (size_t got = std::fread(block.data(), 1, kBlockSize, file))
            total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_FreadLooseFile64KiBBlocks)->Unit(benchmark::kMillisecond);
