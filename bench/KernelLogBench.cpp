#include "Utilities/Logger.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
using ox::Internal::LoggerImpl;

void LogInfo(LoggerImpl& logger, const char* format, ...) OX_PRINTF_FORMAT(2, 3);

void LogInfo(LoggerImpl& logger, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logger.LogInfo("C:/src/Bench.cpp", 42, "ox::Bench::Run", 1, format, args);
    va_end(args);
}

// No target and no listener: the call must return before formatting anything.
void BM_LogDisabled(benchmark::State& state)
{
    LoggerImpl logger(nullptr, "");
    for (auto _ : state)
        LogInfo(logger, "frame %d of %s took %f ms", 42, "level", 16.6);
}
BENCHMARK(BM_LogDisabled);

// One formatted line appended and flushed to the text log file.
void BM_LogLineToFile(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ox_log_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        LoggerImpl logger("+file", folder.string());
        for (auto _ : state)
            LogInfo(logger, "frame %d of %s took %f ms", 42, "level", 16.6);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LogLineToFile);
} // namespace
