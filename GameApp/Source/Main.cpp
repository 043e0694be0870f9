// The program's entry point. For now it brings up the kernel with a host, logs
// the system information, starts the engine core, runs one pass of the
// main-thread dispatch queue and shuts the core down again (which writes the
// profiler's reports); the game's frame loop takes over from here later.

#include "GameHost.h"

#include "Core/CoreServices.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Platform.h"
#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* kFunction = "main";
// The window title's fallback names the game until a project provides its name.
constexpr const char* kFallbackGameName = "RavIza";

void LogBuildAndSystemInformation()
{
    OX_LOG_INFO(kFunction, 0, "Build: %s, compiler g++ %s, C++ %ld", OX_BUILD_TYPE, __VERSION__, __cplusplus);
    OX_LOG_INFO(kFunction, 0, "System: %s %s, device %s, architecture %s", ox::Util::GetSystemName().c_str(),
                ox::Util::GetSystemVersion().c_str(), ox::Util::GetDeviceName().c_str(),
                ox::Util::GetDeviceArchitecture().c_str());
    // Folders are shown in the system's own form, not the engine's.
    OX_LOG_INFO(kFunction, 0, "Executable: %s",
                ox::Util::ToOsPath(ox::Util::GetExecutablePath(true)).c_str());
    OX_LOG_INFO(kFunction, 0, "Data folder: %s", ox::Util::ToOsPath(ox::Util::GetDataFolder()).c_str());
    OX_LOG_INFO(kFunction, 0, "Cache folder: %s", ox::Util::ToOsPath(ox::Util::GetCacheFolder()).c_str());

    std::vector<std::string> languages;
    ox::Util::GetUserPreferredLanguages(languages);
    OX_LOG_INFO(kFunction, 0, "Preferred languages: %s", ox::Util::Join(languages, ", ", false).c_str());
}
} // namespace

int main()
{
    ox::GameHost host;
    host.SetApplicationName(kFallbackGameName);
    host.SetGameName(kFallbackGameName);
    ox::SetHost(&host);

    LogBuildAndSystemInformation();

    ox::SStartupParams params;
    params.m_Host = &host;
    ox::CVell* core = nullptr;
    if (ox::StartCore(core, params) == nullptr)
    {
        // A missing data package is the one failure the player can mend.
        if (ox::GetCoreLastError() == "no_packs")
            ox::Util::ShowErrorMessage("Data corrupted. Please reinstall the application.", "Error");
        OX_LOG_ERROR(kFunction, 0, "The engine core did not start");
        ox::SetHost(nullptr);
        return 1;
    }

    // The main-thread registration runs through the queue, so it happens on the
    // thread that runs the frame loop.
    ox::DispatchQueue::Dispatch();
    OX_LOG_INFO(kFunction, 0, "Main thread: %u", ox::GetMainThreadId());

    // Shutdown: the core writes the profiler's reports once everything that
    // was timed has ended.
    ox::CVell::Finalize();
    return 0;
}
