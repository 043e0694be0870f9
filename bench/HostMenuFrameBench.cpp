// One frame of the demo's main menu through the real host (Application::Step:
// the project's update and render), against an empty frame of the same host
// (the core's frame over a project with nothing to show), reported as the
// counter "vs_empty".
// On the null back end always; on OpenGL too when a display exists:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench/HostMenuFrameBench

#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Host/Application.h"
#include "ProjectObjects/Project.h"
#include "Utilities/AlertDialog/MessageBoxPresenter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;

class CSilentPresenter final : public ox::IMessageBoxPresenter
{
public:
    bool Present(const SDL_MessageBoxData&, int& buttonId, std::string&) override
    {
        buttonId = 0;
        return true;
    }
};

// The demo in a folder of its own (the loose data with the font).
fs::path DemoCopy()
{
    static const fs::path root = []
    {
        char pattern[] = "/tmp/ox-host-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        const fs::path folder = pattern;
        const fs::path source(OX_DEMO_SOURCE);
        for (const char* name : {"Game", "Game_en", "Game_de"})
            fs::copy(source / name, folder / name, fs::copy_options::recursive);
        fs::copy(OX_DEMO_FONT, folder / "Game" / "DejaVuSans.ttf");
        fs::copy(source / "Data" / "GameApp.vell", folder / "GameApp.vell");
        // The empty frame's project: a project object and nothing to show.
        std::ofstream(folder / "Game" / "empty.vellproject")
            << "<HIERARCHY MAJOR_VERSION=\"1\" MINOR_VERSION=\"0\"><OBJECT CLASSNAME=\"CProject\" "
               "GUID=\"-404813991:49126:20191:44:209:94:22:119:36:207:88\" NAME=\"empty\"><SCHEMA>"
               "<PROPERTY NAME=\"Game name\">Empty</PROPERTY></SCHEMA></OBJECT></HIERARCHY>";
        fs::create_directories(folder / "home");
        setenv("HOME", (folder / "home").c_str(), 1);
        std::atexit([] { fs::remove_all(root); });
        return folder;
    }();
    return root;
}

std::map<bool, double>& EmptyFrameSeconds()
{
    static std::map<bool, double> seconds;
    return seconds;
}

// Steps the host's frames; menu: the demo's main menu, else the empty project.
void HostFrame(benchmark::State& state, bool gl, bool menu)
{
    const fs::path root = DemoCopy();
    ox::SDSAudioOptions audio;
    audio.m_Output = std::make_shared<ox::NullAudioOutput>();
    audio.m_StartWorker = false;
    ox::cDSAudioSystem::SetDefaultOptions(audio);
    ox::SetMessageBoxPresenter(std::make_shared<CSilentPresenter>());
    auto clock = std::make_shared<uint64_t>(1000);
    ox::SApplicationOptions options;
    options.m_Headless = !gl;
    options.m_LockFolder = (root / "lock").string();
    options.m_Counter = [clock] { return *clock; };
    options.m_CounterFrequency = 1000;
    options.m_AdjustParams = [root, gl, menu](ox::SStartupParams& params)
    {
        params.m_ConfigPath = (root / "GameApp").string();
        params.m_RootPaths = (root / "Game").string();
        if (gl)
            params.m_ConfigOverrides.emplace_back("RendererType", "OpenGL");
        if (!menu)
            params.m_ConfigOverrides.emplace_back("STARTUP_PROJECT", "empty.vellproject");
    };
    auto application = std::make_shared<ox::Application>(options);
    if (!application->Initialize(application, {}))
    {
        state.SkipWithError("the host did not start");
        return;
    }
    // The menu answers once the project's maps are loaded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (menu && ox::CProject::GetCurrent() && ox::CProject::GetCurrent()->IsLoading() &&
           std::chrono::steady_clock::now() < until)
    {
        *clock += 16;
        application->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 60; ++i)
    {
        *clock += 16;
        application->Step();
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        *clock += 16;
        application->Step();
    }
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!menu)
        EmptyFrameSeconds()[gl] = perFrame;
    else if (EmptyFrameSeconds().count(gl) != 0 && EmptyFrameSeconds()[gl] > 0.0)
        state.counters["vs_empty"] = perFrame / EmptyFrameSeconds()[gl];
    application.reset();
    ox::SetMessageBoxPresenter(nullptr);
    ox::CVell::Finalize();
}
} // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display != nullptr && display[0] != '\0';
    // The empty frame of each back end first: the menu's ratio is taken against it.
    benchmark::RegisterBenchmark("EmptyHostFrame/Null",
                                 [](benchmark::State& s) { HostFrame(s, false, false); });
    benchmark::RegisterBenchmark("MainMenuFrame/Null",
                                 [](benchmark::State& s) { HostFrame(s, false, true); });
    if (hasDisplay)
    {
        benchmark::RegisterBenchmark("EmptyHostFrame/OpenGL",
                                     [](benchmark::State& s) { HostFrame(s, true, false); });
        benchmark::RegisterBenchmark("MainMenuFrame/OpenGL",
                                     [](benchmark::State& s) { HostFrame(s, true, true); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
