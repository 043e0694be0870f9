// The program's entry point: one Application, initialised and run; its exit
// code, or -1 when the start failed.

#include "Host/Application.h"

#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kFunction = "main";

void LogBuildAndSystemInformation()
{
    OX_LOG_INFO(kFunction, 0, "Build: %s, compiler g++ %s, C++ %ld", OX_BUILD_TYPE, __VERSION__, __cplusplus);
    OX_LOG_INFO(kFunction, 0, "System: %s %s, device %s, architecture %s", ox::Util::GetSystemName().c_str(),
                ox::Util::GetSystemVersion().c_str(), ox::Util::GetDeviceName().c_str(),
                ox::Util::GetDeviceArchitecture().c_str());
    OX_LOG_INFO(kFunction, 0, "Executable: %s",
                ox::Util::ToOsPath(ox::Util::GetExecutablePath(true)).c_str());
}

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

std::shared_ptr<ox::Application> CreateApplication(ox::SApplicationOptions options,
                                                   const std::vector<std::string>& arguments)
{
    auto application = std::make_shared<ox::Application>(std::move(options));
    if (!application->Initialize(application, arguments))
        return {};
    return application;
}
} // namespace

int main(int argc, char** argv)
{
    LogBuildAndSystemInformation();
    ox::SApplicationOptions options;
    options.m_Headless = !HasDisplay();
    if (const char* frames = std::getenv("OX_RUN_FRAMES"); frames != nullptr && frames[0] != '\0')
        options.m_RunFrames = std::atoi(frames);
    else if (options.m_Headless)
        options.m_RunFrames = ox::Application::kHeadlessFrames;

    // One line that says how this run shows the game.
    if (options.m_Headless)
        OX_LOG_INFO(kFunction, 0, "No display: running headless (Null renderer, dummy drivers) for %d frames",
                    options.m_RunFrames);
    else if (options.m_RunFrames > 0)
        OX_LOG_INFO(kFunction, 0, "Running in a window (OpenGL) for %d frames", options.m_RunFrames);
    else
        OX_LOG_INFO(kFunction, 0, "Running in a window (OpenGL)");

    std::shared_ptr<ox::Application> application =
        CreateApplication(options, std::vector<std::string>(argv, argv + argc));
    if (!application)
        return -1;
    return application->Run();
}
