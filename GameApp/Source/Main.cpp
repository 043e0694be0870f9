// The program's entry point. For now it brings up the kernel with a host, logs
// the build and system information, runs one pass of the main-thread dispatch
// queue, writes the profiler's reports and exits; the engine core and the game
// take over from here later.

#include "GameHost.h"

#include "Platform/DispatchQueue.h"
#include "Platform/Platform.h"
#include "Profiler/Profiler.h"
#include "RTTI/RttiSystem.h"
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

    // The main-thread registration runs through the queue, so it happens on the
    // thread that runs the frame loop.
    ox::DispatchQueue::Post(&ox::SetMainThread, 0);
    ox::DispatchQueue::Dispatch();
    OX_LOG_INFO(kFunction, 0, "Main thread: %u", ox::GetMainThreadId());

    // Reflected classes are registered before anything creates objects.
    if (!ox::CRTTISystem::Get()->_RegisterStaticTypes())
    {
        OX_LOG_ERROR(kFunction, 0, "Registering the reflected classes failed");
    }

    // Shutdown: the profiler's reports cover the whole run, so they come once
    // everything that was timed has ended.
    ox::Profiler::Report();
    ox::DispatchQueue::CleanUp();
    ox::SetHost(nullptr);
    return 0;
}
