#include "Core/Reporting.h"

#include "FeaturePack/IFeaturePack.h"
#include "FeaturePack/IFeaturePackService.h"
#include "FeaturePack/IReportingService.h"

#include <mutex>

namespace ox
{
namespace
{
struct SFeaturePackSlot
{
    std::mutex m_Lock;
    std::shared_ptr<IFeaturePack> m_FeaturePack;
};

SFeaturePackSlot& Slot()
{
    static SFeaturePackSlot slot;
    return slot;
}
} // namespace

void SetCoreFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack)
{
    std::lock_guard lock(Slot().m_Lock);
    Slot().m_FeaturePack = featurePack;
}

std::shared_ptr<IFeaturePack> GetCoreFeaturePack()
{
    std::lock_guard lock(Slot().m_Lock);
    return Slot().m_FeaturePack;
}

void SetFeaturePackServiceValue(const char* name, const char* value, int32_t flag)
{
    const std::shared_ptr<IFeaturePack> featurePack = GetCoreFeaturePack();
    if (!featurePack)
        return;
    if (const std::shared_ptr<IFeaturePackService> service = featurePack->GetIndexedService(1))
        service->SetValue(name != nullptr ? name : "", value != nullptr ? value : "", flag);
}

std::shared_ptr<IReportingService> GetReportingService()
{
    const std::shared_ptr<IFeaturePack> featurePack = GetCoreFeaturePack();
    return featurePack ? featurePack->GetReportingService() : nullptr;
}

namespace
{
// Hands the event to the reporting service, when there is one.
template <class Call> void Forward(const Call& call)
{
    if (const std::shared_ptr<IReportingService> service = GetReportingService())
        call(*service);
}
} // namespace

void ReportGameStarted(int32_t kind, const char* name)
{
    Forward([&](IReportingService& service) { service.GameStarted(kind, name); });
}

void ReportGamePaused(int32_t kind, const char* name)
{
    Forward([&](IReportingService& service) { service.GamePaused(kind, name); });
}

void ReportGameResumed(int32_t kind, const char* name)
{
    Forward([&](IReportingService& service) { service.GameResumed(kind, name); });
}

void ReportGameLeaved(int32_t kind, const char* name)
{
    Forward([&](IReportingService& service) { service.GameLeaved(kind, name); });
}

void ReportGameFinished(int32_t kind, const char* name)
{
    Forward([&](IReportingService& service) { service.GameFinished(kind, name); });
}

void ReportGameProgress(float progress)
{
    Forward([&](IReportingService& service) { service.GameProgress(progress); });
}

void ReportMainMenuShown()
{
    Forward([](IReportingService& service) { service.MainMenuShown(); });
}

void ReportOptionsShown()
{
    Forward([](IReportingService& service) { service.OptionsShown(); });
}

void ReportMoreGamesShown(int32_t value)
{
    Forward([&](IReportingService& service) { service.MoreGamesShown(value); });
}

void ReportRateMainMenuCanceled()
{
    Forward([](IReportingService& service) { service.RateMainMenuCanceled(); });
}

void ReportHiddenObjectStart(const char* name)
{
    Forward([&](IReportingService& service) { service.HiddenObjectStart(name); });
}

void ReportHiddenObjectFound()
{
    Forward([](IReportingService& service) { service.HiddenObjectFound(); });
}

void ReportHiddenObjectFinished(const char* name)
{
    Forward([&](IReportingService& service) { service.HiddenObjectFinished(name); });
}

void ReportHiddenObjectSkipped(const char* name)
{
    Forward([&](IReportingService& service) { service.HiddenObjectSkipped(name); });
}

void ReportHiddenObjectLeaved(const char* name)
{
    Forward([&](IReportingService& service) { service.HiddenObjectLeaved(name); });
}

void ReportItemCollected()
{
    Forward([](IReportingService& service) { service.ItemCollected(); });
}

void ReportHintRequested()
{
    Forward([](IReportingService& service) { service.HintRequested(); });
}

void ReportMiniGameStart(const char* name)
{
    Forward([&](IReportingService& service) { service.MiniGameStart(name); });
}

void ReportMiniGameFinished(const char* name)
{
    Forward([&](IReportingService& service) { service.MiniGameFinished(name); });
}

void ReportMiniGameSkipped(const char* name)
{
    Forward([&](IReportingService& service) { service.MiniGameSkipped(name); });
}

void ReportCutsceneStart(const char* name)
{
    Forward([&](IReportingService& service) { service.CutsceneStart(name); });
}

void ReportCutsceneFinished(const char* name)
{
    Forward([&](IReportingService& service) { service.CutsceneFinished(name); });
}

void ReportCutsceneSkipped(const char* name)
{
    Forward([&](IReportingService& service) { service.CutsceneSkipped(name); });
}

void ReportEnteredBackground()
{
    Forward([](IReportingService& service) { service.EnteredBackground(); });
}

void ReportEnteredForeground()
{
    Forward([](IReportingService& service) { service.EnteredForeground(); });
}

void ReportEvent(const char* eventName, const char* value)
{
    Forward([&](IReportingService& service) { service.ReportEvent(eventName, value); });
}

void ReportAchievementEvent(const SAchievementEvent& event)
{
    Forward([&](IReportingService& service) { service.AchievementEvent(event); });
}

} // namespace ox
