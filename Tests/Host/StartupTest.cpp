#include "HostTestSupport.h"

#include "Core/CoreServices.h"
#include "Core/Reporting.h"
#include "FeaturePack/IFeaturePack.h"
#include "FeaturePack/IFeaturePackService.h"
#include "Host/InstanceLock.h"
#include "Platform/DispatchQueue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ox;

TEST(DevicePresetTest, ChosenByScreenHeight)
{
    const std::pair<int, std::string> cases[] = {
        {899, "windows"}, {900, "windows_900p"}, {1079, "windows_900p"}, {1080, "windows_1080p"}};
    for (const auto& [height, preset] : cases)
        EXPECT_EQ(Application::ChooseDevicePreset(height), preset) << height;
}

using StartupTest = test::HostTest;

TEST_F(StartupTest, HeadlessStartLoadsTheDemoProject)
{
    test::ScopedLogCapture log;
    ASSERT_TRUE(Start(true));
    EXPECT_EQ(log.Count("Core was successfully initialized."), 1u);
    EXPECT_EQ(log.Count("Project file \"project_test.vellproject\" was loaded successfully."), 1u);
    EXPECT_EQ(m_DeviceName, "windows_1080p");
    // Without "STARTUP_PROJECT" the default is written back.
    std::string startup;
    EXPECT_TRUE(CVell::Vell()->GetConfig()->GetString("STARTUP_PROJECT", startup));
    EXPECT_EQ(startup, "project_test.vellproject");
    ASSERT_TRUE(m_Application->GetProject());
    // No dictionary: the project's name with a capital first letter.
    EXPECT_EQ(m_Application->GetWindowTitle(), "Raviza");
    EXPECT_EQ(CVell::Vell()->GetHost(), m_Application.get());
    EXPECT_EQ(m_Application->GetOrientation(), 12);
    EXPECT_TRUE(m_Presenter->m_Boxes.empty());
}

TEST_F(StartupTest, TitleFromTheEditionsKey)
{
    WriteTexts({{"GAME_TITLE", "Collector"}, {"GAME_TITLE_SE", "Standard"}});
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_Application->GetWindowTitle(), "Standard");
    m_Project->m_CE = true;
    EXPECT_EQ(m_Application->GetWindowTitle(), "Collector");
}

TEST_F(StartupTest, NamedProjectIsLoaded)
{
    m_Overrides = {{"STARTUP_PROJECT", "other.vellproject"}};
    test::ScopedLogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_LoadedName, "other.vellproject");
    EXPECT_EQ(log.Count("Project file \"other.vellproject\" was loaded successfully."), 1u);
    EXPECT_EQ(m_Project->m_Starts, 1);
}

TEST_F(StartupTest, MissingProjectFails)
{
    m_Project = nullptr;
    test::ScopedLogCapture log;
    EXPECT_FALSE(Start());
    EXPECT_EQ(log.Count("Failed to load project \"project_test.vellproject\"."), 1u);
    EXPECT_TRUE(m_Presenter->m_Boxes.empty());
}

TEST_F(StartupTest, NoPacksShowsTheCorruptionBoxOtherFailuresNone)
{
    std::ofstream(m_Root / "Game_hires.vlq") << "not a package";
    m_Overrides = {{"FileSystem.OnlyPacks", "1"}};
    EXPECT_FALSE(Start());
    ASSERT_EQ(m_Presenter->m_Boxes.size(), 1u);
    EXPECT_EQ(m_Presenter->m_Boxes[0].m_Title, "Error");
    EXPECT_EQ(m_Presenter->m_Boxes[0].m_Text, "Data corrupted. Please reinstall the application.");
    EXPECT_EQ(m_Presenter->m_Boxes[0].m_Flags & SDL_MESSAGEBOX_ERROR,
              static_cast<uint32_t>(SDL_MESSAGEBOX_ERROR));
}

TEST_F(StartupTest, SecondInstanceIsRefusedUnderAnyTitle)
{
    // A child process holds the lock, as a running first copy would.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstanceLock lock;
        const bool held = lock.Acquire(m_Options.m_LockFolder, Application::kBundleId);
        char byte = held ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);

    WriteTexts({{"GAME_TITLE_SE", "Other Language Title"}});
    test::ScopedLogCapture log;
    EXPECT_FALSE(Start());
    EXPECT_EQ(log.Count("Another instance of an application is already running. Application will be closed."),
              1u);
    ASSERT_EQ(m_Presenter->m_Boxes.size(), 1u);
    EXPECT_EQ(m_Presenter->m_Boxes[0].m_Text, "Another instance of application is running!");
    EXPECT_EQ(m_Presenter->m_Boxes[0].m_Title, "Other Language Title");

    // The dictionary's text when it has one.
    m_Application.reset();
    CVell::Finalize();
    WriteTexts({{"GAME_ALREADY_RUN", "Already running"}});
    EXPECT_FALSE(Start());
    ASSERT_EQ(m_Presenter->m_Boxes.size(), 2u);
    EXPECT_EQ(m_Presenter->m_Boxes[1].m_Text, "Already running");

    (void)!write(release[1], &byte, 1);
    int status = 0;
    waitpid(child, &status, 0);
    // Once the first copy ended, the next one starts.
    m_Application.reset();
    CVell::Finalize();
    EXPECT_TRUE(Start());
}

TEST_F(StartupTest, ProfilesInGameFolderFollowTheConfiguration)
{
    Application bare;
    EXPECT_FALSE(bare.AreProfilesInGameFolder());
    m_Overrides = {{"PROFILES_IN_GAME_DIR", "1"}};
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_Application->AreProfilesInGameFolder());
}

TEST_F(StartupTest, UnknownDevicePresetStopsTheStartWithoutABox)
{
    const auto adjust = m_Options.m_AdjustParams;
    m_Options.m_AdjustParams = [adjust](SStartupParams& params)
    {
        adjust(params);
        params.m_DeviceName = "no_such_device";
    };
    test::ScopedLogCapture log;
    EXPECT_FALSE(Start());
    EXPECT_EQ(log.Count("Device is not set."), 1u);
    EXPECT_TRUE(m_Presenter->m_Boxes.empty());
}

TEST_F(StartupTest, PreferredFullScreenWaitsForTheFirstDispatch)
{
    // The demo's native 1024 x 768 does not fit below a screen of that size.
    m_Screen = vec2i{1024, 768};
    test::ScopedLogCapture log;
    ASSERT_TRUE(Start(true));
    // The core fitted the game to the window once it was sized.
    EXPECT_GE(log.Count("Configuring size:"), 1u);
    IHost& host = *m_Application;
    EXPECT_EQ(host.GetWindowMode(), EWindowMode::Windowed);
    DispatchQueue::Dispatch();
    EXPECT_EQ(host.GetWindowMode(), EWindowMode::FullScreen);
}

namespace
{
class CRecordingFeaturePack final : public IFeaturePack, public IFeaturePackService
{
public:
    std::shared_ptr<IReportingService> GetReportingService() override { return {}; }
    std::shared_ptr<IFeaturePackService> GetIndexedService(int32_t index) override
    {
        if (index != 1)
            return {};
        return std::shared_ptr<IFeaturePackService>(m_Self.lock(), this);
    }
    void SetValue(const char* name, const char* value, int32_t flag) override
    {
        m_Values.push_back(std::string(name) + "=" + value + "/" + std::to_string(flag));
    }
    void Update() override { ++m_Updates; }
    void OnActivate() override { m_Calls.push_back("activate"); }
    void OnDeactivate() override { m_Calls.push_back("deactivate"); }

    std::weak_ptr<CRecordingFeaturePack> m_Self;
    std::vector<std::string> m_Values;
    int m_Updates = 0;
    std::vector<std::string> m_Calls;
};
} // namespace

TEST_F(StartupTest, FeaturePackHearsTheDeviceTheFramesAndTheActivation)
{
    auto featurePack = std::make_shared<CRecordingFeaturePack>();
    featurePack->m_Self = featurePack;
    SetCoreFeaturePack(featurePack);
    ASSERT_TRUE(Start());
    EXPECT_EQ(featurePack->m_Values, (std::vector<std::string>{"DeviceType=PC/0"}));
    m_Application->Step();
    m_Application->Step();
    EXPECT_EQ(featurePack->m_Updates, 2);
    m_Application->Activate(false);
    m_Application->Activate(false);
    m_Application->Activate(true);
    EXPECT_EQ(featurePack->m_Calls, (std::vector<std::string>{"deactivate", "activate"}));
    SetCoreFeaturePack(nullptr);
}
