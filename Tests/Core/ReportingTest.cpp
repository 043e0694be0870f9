#include "Core/Reporting.h"
#include "FeaturePack/IFeaturePack.h"
#include "FeaturePack/IFeaturePackService.h"
#include "FeaturePack/IReportingService.h"
#include "HierarchyAndObjects/AchievementEvent.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ox;

namespace
{
std::string Text(const char* text)
{
    return text;
}
std::string Text(int32_t value)
{
    return std::to_string(value);
}
std::string Text(float value)
{
    return std::to_string(value);
}

class CRecordingService final : public IReportingService
{
public:
    void GameStarted(int32_t kind, const char* name) override
    {
        m_Calls.push_back(std::string("GameStarted") + " " + Text(kind) + " " + Text(name));
    }
    void GamePaused(int32_t kind, const char* name) override
    {
        m_Calls.push_back(std::string("GamePaused") + " " + Text(kind) + " " + Text(name));
    }
    void GameResumed(int32_t kind, const char* name) override
    {
        m_Calls.push_back(std::string("GameResumed") + " " + Text(kind) + " " + Text(name));
    }
    void GameLeaved(int32_t kind, const char* name) override
    {
        m_Calls.push_back(std::string("GameLeaved") + " " + Text(kind) + " " + Text(name));
    }
    void GameFinished(int32_t kind, const char* name) override
    {
        m_Calls.push_back(std::string("GameFinished") + " " + Text(kind) + " " + Text(name));
    }
    void GameProgress(float progress) override
    {
        m_Calls.push_back(std::string("GameProgress") + " " + Text(progress));
    }
    void MainMenuShown() override { m_Calls.push_back(std::string("MainMenuShown")); }
    void OptionsShown() override { m_Calls.push_back(std::string("OptionsShown")); }
    void MoreGamesShown(int32_t value) override
    {
        m_Calls.push_back(std::string("MoreGamesShown") + " " + Text(value));
    }
    void RateMainMenuCanceled() override { m_Calls.push_back(std::string("RateMainMenuCanceled")); }
    void HiddenObjectStart(const char* name) override
    {
        m_Calls.push_back(std::string("HiddenObjectStart") + " " + Text(name));
    }
    void HiddenObjectFound() override { m_Calls.push_back(std::string("HiddenObjectFound")); }
    void HiddenObjectFinished(const char* name) override
    {
        m_Calls.push_back(std::string("HiddenObjectFinished") + " " + Text(name));
    }
    void HiddenObjectSkipped(const char* name) override
    {
        m_Calls.push_back(std::string("HiddenObjectSkipped") + " " + Text(name));
    }
    void HiddenObjectLeaved(const char* name) override
    {
        m_Calls.push_back(std::string("HiddenObjectLeaved") + " " + Text(name));
    }
    void ItemCollected() override { m_Calls.push_back(std::string("ItemCollected")); }
    void HintRequested() override { m_Calls.push_back(std::string("HintRequested")); }
    void MiniGameStart(const char* name) override
    {
        m_Calls.push_back(std::string("MiniGameStart") + " " + Text(name));
    }
    void MiniGameFinished(const char* name) override
    {
        m_Calls.push_back(std::string("MiniGameFinished") + " " + Text(name));
    }
    void MiniGameSkipped(const char* name) override
    {
        m_Calls.push_back(std::string("MiniGameSkipped") + " " + Text(name));
    }
    void CutsceneStart(const char* name) override
    {
        m_Calls.push_back(std::string("CutsceneStart") + " " + Text(name));
    }
    void CutsceneFinished(const char* name) override
    {
        m_Calls.push_back(std::string("CutsceneFinished") + " " + Text(name));
    }
    void CutsceneSkipped(const char* name) override
    {
        m_Calls.push_back(std::string("CutsceneSkipped") + " " + Text(name));
    }
    void EnteredBackground() override { m_Calls.push_back(std::string("EnteredBackground")); }
    void EnteredForeground() override { m_Calls.push_back(std::string("EnteredForeground")); }
    void ReportEvent(const char* eventName, const char* value) override
    {
        m_Calls.push_back(std::string("ReportEvent") + " " + Text(eventName) + " " + Text(value));
    }
    void AchievementEvent(const SAchievementEvent&) override { m_Calls.push_back("AchievementEvent"); }

    std::vector<std::string> m_Calls;
};

class CValueService final : public IFeaturePackService
{
public:
    void SetValue(const char* name, const char* value, int32_t flag) override
    {
        m_Calls.push_back(std::string(name) + "=" + value + " " + std::to_string(flag));
    }
    std::vector<std::string> m_Calls;
};

class CTestFeaturePack final : public IFeaturePack
{
public:
    std::shared_ptr<IReportingService> GetReportingService() override { return m_Service; }
    std::shared_ptr<IFeaturePackService> GetIndexedService(int32_t index) override
    {
        m_AskedIndex = index;
        return m_ValueService;
    }
    std::shared_ptr<CRecordingService> m_Service;
    std::shared_ptr<CValueService> m_ValueService;
    int32_t m_AskedIndex = -1;
};
} // namespace

TEST(ReportingShortcuts, ForwardToTheServiceOrDoNothing)
{
    test::ScopedLogCapture log;
    SetCoreFeaturePack(nullptr);
    ReportGameStarted(1, "Main");
    ReportEvent("Stage", "Launched");
    auto pack = std::make_shared<CTestFeaturePack>();
    SetCoreFeaturePack(pack); // a pack without the reporting service
    EXPECT_FALSE(GetReportingService());
    ReportHintRequested();
    EXPECT_TRUE(log.Entries().empty());

    pack->m_Service = std::make_shared<CRecordingService>();
    ReportGameStarted(1, "Main");
    ReportGameFinished(2, "Bonus");
    ReportGameProgress(0.5f);
    ReportMoreGamesShown(3);
    ReportHiddenObjectStart("HO1");
    ReportMiniGameSkipped("Puzzle");
    ReportCutsceneFinished("Intro");
    ReportEnteredBackground();
    ReportEvent("Stage", "Launched");
    ReportAchievementEvent(SAchievementEvent());
    EXPECT_EQ(pack->m_Service->m_Calls,
              (std::vector<std::string>{"GameStarted 1 Main", "GameFinished 2 Bonus", "GameProgress 0.500000",
                                        "MoreGamesShown 3", "HiddenObjectStart HO1", "MiniGameSkipped Puzzle",
                                        "CutsceneFinished Intro", "EnteredBackground",
                                        "ReportEvent Stage Launched", "AchievementEvent"}));
    SetCoreFeaturePack(nullptr);
}

TEST(ReportingShortcuts, ServiceValuesGoToServiceNumberOne)
{
    SetCoreFeaturePack(nullptr);
    SetFeaturePackServiceValue("Stage", "Launched", 1); // no pack: nothing happens
    auto pack = std::make_shared<CTestFeaturePack>();
    SetCoreFeaturePack(pack);
    SetFeaturePackServiceValue("Stage", "Launched", 1); // no such service: nothing happens
    EXPECT_EQ(pack->m_AskedIndex, 1);
    pack->m_ValueService = std::make_shared<CValueService>();
    SetFeaturePackServiceValue("Stage", "Launched", 1);
    SetFeaturePackServiceValue("DeviceType", "PC", 0);
    EXPECT_EQ(pack->m_ValueService->m_Calls,
              (std::vector<std::string>{"Stage=Launched 1", "DeviceType=PC 0"}));
    SetCoreFeaturePack(nullptr);
}
