#pragma once

// Game event reporting shortcuts: each finds the reporting service of the
// feature pack registered with the engine core and forwards its event with
// the arguments unchanged. Without a feature pack or its reporting service
// they do nothing, so the game runs the same without reporting. Main thread.

#include <cstdint>
#include <memory>

namespace ox
{
class IFeaturePack;
class IReportingService;
struct SAchievementEvent;

// The feature pack registered with the core (the core's SetFeaturePack and
// GetFeaturePack keep it here); empty clears it.
void SetCoreFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack);
std::shared_ptr<IFeaturePack> GetCoreFeaturePack();

// Hands the three values to the feature pack's service number 1; nothing
// happens without a feature pack or that service.
void SetFeaturePackServiceValue(const char* name, const char* value, int32_t flag);

// Empty without a feature pack or without its reporting service.
std::shared_ptr<IReportingService> GetReportingService();

void ReportGameStarted(int32_t kind, const char* name);
void ReportGamePaused(int32_t kind, const char* name);
void ReportGameResumed(int32_t kind, const char* name);
void ReportGameLeaved(int32_t kind, const char* name);
void ReportGameFinished(int32_t kind, const char* name);
void ReportGameProgress(float progress);
void ReportMainMenuShown();
void ReportOptionsShown();
void ReportMoreGamesShown(int32_t value);
void ReportRateMainMenuCanceled();
void ReportHiddenObjectStart(const char* name);
void ReportHiddenObjectFound();
void ReportHiddenObjectFinished(const char* name);
void ReportHiddenObjectSkipped(const char* name);
void ReportHiddenObjectLeaved(const char* name);
void ReportItemCollected();
void ReportHintRequested();
void ReportMiniGameStart(const char* name);
void ReportMiniGameFinished(const char* name);
void ReportMiniGameSkipped(const char* name);
void ReportCutsceneStart(const char* name);
void ReportCutsceneFinished(const char* name);
void ReportCutsceneSkipped(const char* name);
void ReportEnteredBackground();
void ReportEnteredForeground();
void ReportEvent(const char* eventName, const char* value);
void ReportAchievementEvent(const SAchievementEvent& event);
} // namespace ox
