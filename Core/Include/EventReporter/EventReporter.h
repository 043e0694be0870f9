#pragma once

// The event reporter of the engine core; see IEventReporter.

#include "EventReporter/IEventReporter.h"

#include <memory>
#include <string>

namespace ox
{
class CEventReporter final : public IEventReporter
{
public:
    void ReportStartNewGame() override;
    void ReportShowHelpDialog() override;
    void ReportShowAchievementsDialog() override;
    void ReportEnterLocation(const char* path) override;
    void ReportStartHO(const char* path) override;
    void ReportStartHOGame(const char* path) override;
    void ReportFinishHO(const char* path, int32_t data) override;
    void ReportStartIHOS(const char* path) override;
    void ReportFinishIHOS(const char* path, int32_t data) override;
    void ReportHOMinigameUsed(const char* path, int32_t data) override;
    void ReportFinishMinigame(const char* path, int32_t data) override;
    void ReportSkipMinigame(const char* path, int32_t data) override;
    void ReportStartMinigame(const char* path) override;
    void ReportSkipCutscene(const char* path, int32_t data) override;
    void ReportStartCutscene(const char* path) override;
    void ReportShowMap(const char* path) override;
    void ReportSkipTutorial(const char* path) override;
    void ReportCustomEventWithData(const char* eventName, const char* path, int32_t data,
                                   bool inGame) override;
    void ReportCustomEvent(const char* eventName, const char* path, bool inGame) override;
    void ReportCustomEventAt(const char* eventName, const char* object, const char* location, int32_t data,
                             bool inGame) override;
    void ReportItemCollect(const char* objectPath, const char* locationName) override;
    void ReportItemGoodUse(const char* objectPath, const char* locationName, int32_t data) override;
    void ReportUseHint(const char* path, bool data) override;
    void ReportOpenDiary(const char* path) override;
    void ReportOpenStrategyGuide() override;
    void ReportShowRatePrompt(int32_t data) override;
    void ReportRateAction() override;
    void ReportVoiceOversEnabledChanged(bool enabled) override;
    void ReportLeftHandedModeChanged(bool leftHanded) override;
    void ReportDifficultyChanged(int32_t difficulty) override;
    void ReportOpenNewsletter() override;
    void NotifyFirstInput() override;
    void SetProject(const std::shared_ptr<IEventReportingProject>& project) override;
    void GiveConsent() override;

    // The in-game route: delivered only when the project's current game
    // content wants its events reported; logs "Empty Project!" without a
    // project.
    void ReportGameEvent(const std::string& record);

private:
    // The outside route.
    void ReportEvent(const std::string& record);
    // In a game when the project has a game content, else outside.
    void ReportByProject(const std::string& record);
    void ReportByContext(const std::string& record, bool inGame);
    // The game-content number of the records: 0 without a project.
    int32_t GameContentNumber() const;

    std::weak_ptr<IEventReportingProject> m_Project;
};
} // namespace ox
