#pragma once

// The feature pack's reporting service: one operation per game event, logged
// and passed to an analytics back end by the feature pack. Texts are
// NUL-terminated UTF-8. The feature pack subsystem implements it.

#include <cstdint>

namespace ox
{
struct SAchievementEvent;

class IReportingService
{
public:
    virtual ~IReportingService() = default;
    virtual void GameStarted(int32_t kind, const char* name) = 0;
    virtual void GamePaused(int32_t kind, const char* name) = 0;
    virtual void GameResumed(int32_t kind, const char* name) = 0;
    virtual void GameLeaved(int32_t kind, const char* name) = 0;
    virtual void GameFinished(int32_t kind, const char* name) = 0;
    virtual void GameProgress(float progress) = 0;
    virtual void MainMenuShown() = 0;
    virtual void OptionsShown() = 0;
    virtual void MoreGamesShown(int32_t value) = 0;
    virtual void RateMainMenuCanceled() = 0;
    virtual void HiddenObjectStart(const char* name) = 0;
    virtual void HiddenObjectFound() = 0;
    virtual void HiddenObjectFinished(const char* name) = 0;
    virtual void HiddenObjectSkipped(const char* name) = 0;
    virtual void HiddenObjectLeaved(const char* name) = 0;
    virtual void ItemCollected() = 0;
    virtual void HintRequested() = 0;
    virtual void MiniGameStart(const char* name) = 0;
    virtual void MiniGameFinished(const char* name) = 0;
    virtual void MiniGameSkipped(const char* name) = 0;
    virtual void CutsceneStart(const char* name) = 0;
    virtual void CutsceneFinished(const char* name) = 0;
    virtual void CutsceneSkipped(const char* name) = 0;
    virtual void EnteredBackground() = 0;
    virtual void EnteredForeground() = 0;
    virtual void ReportEvent(const char* eventName, const char* value) = 0;
    virtual void AchievementEvent(const SAchievementEvent& event) = 0;
};
} // namespace ox
