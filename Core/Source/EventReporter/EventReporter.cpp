#include "EventReporter/EventReporter.h"

#include "EventRecords.h"
#include "EventReporter/EventReportingServices.h"
#include "EventReporter/IEventReportingProject.h"
#include "EventReporter/IEventTrackingService.h"
#include "Utilities/Log.h"

#include <string>

namespace ox
{
namespace records = event_records;
using event_records::OrEmpty;

namespace
{
bool HasGameContent(const std::shared_ptr<IEventReportingProject>& project)
{
    return project && project->HasGameContent();
}
} // namespace

// ---- Delivery routes ---------------------------------------------------------------

int32_t CEventReporter::GameContentNumber() const
{
    const std::shared_ptr<IEventReportingProject> project = m_Project.lock();
    return project ? project->GetGameContentMode() : 0;
}

void CEventReporter::ReportEvent(const std::string& record)
{
    const std::shared_ptr<IEventTrackingProvider> featurePack = GetEventTrackingProvider();
    if (!featurePack)
    {
        return;
    }
    if (const std::shared_ptr<IEventTrackingService> service = featurePack->GetEventTrackingService())
    {
        service->ReportEvent(record);
    }
}

void CEventReporter::ReportGameEvent(const std::string& record)
{
    const std::shared_ptr<IEventTrackingProvider> featurePack = GetEventTrackingProvider();
    if (!featurePack)
    {
        return;
    }
    const std::shared_ptr<IEventReportingProject> project = m_Project.lock();
    if (!project)
    {
        OX_LOG_WARNING("ox::CEventReporter::ReportGameEvent", 0, "Empty Project!");
        return;
    }
    if (!project->HasGameContent() || !project->GetGameContentReportFlag())
    {
        return;
    }
    if (const std::shared_ptr<IEventTrackingService> service = featurePack->GetEventTrackingService())
    {
        service->ReportGameEvent(record, project->GetGameContentValue());
    }
}

void CEventReporter::ReportByProject(const std::string& record)
{
    ReportByContext(record, true);
}

void CEventReporter::ReportByContext(const std::string& record, bool inGame)
{
    if (!GetEventTrackingProvider())
    {
        return;
    }
    if (inGame && HasGameContent(m_Project.lock()))
    {
        ReportGameEvent(record);
    }
    else
    {
        ReportEvent(record);
    }
}

// ---- Events ---------------------------------------------------------------------------

void CEventReporter::ReportStartNewGame()
{
    const std::shared_ptr<IEventTrackingProvider> featurePack = GetEventTrackingProvider();
    if (!featurePack)
    {
        return;
    }
    // Only the main game's start counts as a new game.
    const std::shared_ptr<IEventReportingProject> project = m_Project.lock();
    if (!project || project->GetGameContentMode() != 0)
    {
        return;
    }
    if (const std::shared_ptr<IEventTrackingService> service = featurePack->GetEventTrackingService())
    {
        service->ReportGameEvent(records::MakeShort("startnewgame", 0), 0);
    }
}

void CEventReporter::ReportShowHelpDialog()
{
    ReportByProject(records::MakeShort("showhelpdialog", GameContentNumber()));
}

void CEventReporter::ReportShowAchievementsDialog()
{
    const std::shared_ptr<IEventReportingProject> project = m_Project.lock();
    if (HasGameContent(project))
    {
        const std::string location = project->GetCurrentLocationHierarchyName();
        ReportGameEvent(records::MakePlace("showachievementsdialog", records::SplitPath(location.c_str()),
                                           project->GetGameContentMode()));
    }
    else
    {
        ReportEvent(records::MakeShort("showachievementsdialog", GameContentNumber()));
    }
}

void CEventReporter::ReportEnterLocation(const char* path)
{
    ReportGameEvent(records::MakePlace("enterlocation", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportStartHO(const char* path)
{
    ReportGameEvent(records::MakePlace("startho", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportStartHOGame(const char* path)
{
    ReportGameEvent(records::MakePlace("startho", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportFinishHO(const char* path, int32_t data)
{
    ReportGameEvent(
        records::MakePlaceWithData("finishho", records::SplitPath(path), data, GameContentNumber()));
}

void CEventReporter::ReportStartIHOS(const char* path)
{
    ReportGameEvent(records::MakePlace("startihos", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportFinishIHOS(const char* path, int32_t data)
{
    ReportGameEvent(
        records::MakePlaceWithData("finishihos", records::SplitPath(path), data, GameContentNumber()));
}

void CEventReporter::ReportHOMinigameUsed(const char* path, int32_t data)
{
    ReportGameEvent(
        records::MakePlaceWithData("hominigameused", records::SplitPath(path), data, GameContentNumber()));
}

void CEventReporter::ReportFinishMinigame(const char* path, int32_t data)
{
    ReportGameEvent(
        records::MakePlaceWithData("finishmg", records::SplitPath(path), data, GameContentNumber()));
}

void CEventReporter::ReportSkipMinigame(const char* path, int32_t data)
{
    ReportGameEvent(
        records::MakePlaceWithData("skipmg", records::SplitPath(path), data, GameContentNumber()));
}

void CEventReporter::ReportStartMinigame(const char* path)
{
    ReportGameEvent(records::MakePlace("startmg", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportSkipCutscene(const char* path, int32_t data)
{
    // Cut-scenes skipped by the automatic play-through are not the player's.
    const std::shared_ptr<IEventReportingProject> project = m_Project.lock();
    if (!project || project->IsFastForwarding())
    {
        return;
    }
    ReportGameEvent(records::MakePlaceWithData("skipcutscene", records::SplitPath(path), data,
                                               project->GetGameContentMode()));
}

void CEventReporter::ReportStartCutscene(const char* path)
{
    ReportGameEvent(records::MakePlace("startcutscene", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportShowMap(const char* path)
{
    ReportGameEvent(records::MakePlace("showmap", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportSkipTutorial(const char* path)
{
    ReportGameEvent(records::MakePlace("skiptutorial", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportCustomEventWithData(const char* eventName, const char* path, int32_t data,
                                               bool inGame)
{
    ReportByContext(
        records::MakePlaceWithData(OrEmpty(eventName), records::SplitPath(path), data, GameContentNumber()),
        inGame);
}

void CEventReporter::ReportCustomEvent(const char* eventName, const char* path, bool inGame)
{
    ReportByContext(records::MakePlace(OrEmpty(eventName), records::SplitPath(path), GameContentNumber()),
                    inGame);
}

void CEventReporter::ReportCustomEventAt(const char* eventName, const char* object, const char* location,
                                         int32_t data, bool inGame)
{
    const records::SPlace place{std::string(OrEmpty(location)), std::string(OrEmpty(object))};
    ReportByContext(records::MakePlaceWithData(OrEmpty(eventName), place, data, GameContentNumber()), inGame);
}

namespace
{
// The object, without its "Save..._" prefix, in the named location.
records::SPlace PlaceInLocation(const char* objectPath, const char* locationName)
{
    std::string path(OrEmpty(locationName));
    path += '.';
    path += records::StripSavePrefix(OrEmpty(objectPath));
    return records::SplitPath(path.c_str());
}
} // namespace

void CEventReporter::ReportItemCollect(const char* objectPath, const char* locationName)
{
    ReportGameEvent(
        records::MakePlace("itemcollect", PlaceInLocation(objectPath, locationName), GameContentNumber()));
}

void CEventReporter::ReportItemGoodUse(const char* objectPath, const char* locationName, int32_t data)
{
    ReportGameEvent(records::MakePlaceWithData("itemgooduse", PlaceInLocation(objectPath, locationName), data,
                                               GameContentNumber()));
}

void CEventReporter::ReportUseHint(const char* path, bool data)
{
    ReportGameEvent(
        records::MakePlaceWithData("usehint", records::SplitPath(path), data ? 1 : 0, GameContentNumber()));
}

void CEventReporter::ReportOpenDiary(const char* path)
{
    ReportGameEvent(records::MakePlace("opendiary", records::SplitPath(path), GameContentNumber()));
}

void CEventReporter::ReportOpenStrategyGuide()
{
    ReportByProject(records::MakeShort("openstrategyguide", GameContentNumber()));
}

void CEventReporter::ReportShowRatePrompt(int32_t data)
{
    const std::shared_ptr<IEventReportingProject> project = m_Project.lock();
    const std::string location = project ? project->GetCurrentLocationHierarchyName() : std::string();
    ReportByProject(records::MakePlaceWithData("showrateprompt", records::SplitPath(location.c_str()), data,
                                               GameContentNumber()));
}

void CEventReporter::ReportRateAction()
{
    ReportByProject(records::MakeShort("rateaction", GameContentNumber()));
}

void CEventReporter::ReportVoiceOversEnabledChanged(bool enabled)
{
    ReportByProject(
        records::MakePlaceWithData("voiceoversenabledchanged", {}, enabled ? 1 : 0, GameContentNumber()));
}

void CEventReporter::ReportLeftHandedModeChanged(bool leftHanded)
{
    ReportByProject(
        records::MakePlaceWithData("lefthandedmodechanged", {}, leftHanded ? 1 : 0, GameContentNumber()));
}

void CEventReporter::ReportDifficultyChanged(int32_t difficulty)
{
    ReportByProject(records::MakePlaceWithData("difficultychanged", {}, difficulty, GameContentNumber()));
}

void CEventReporter::ReportOpenNewsletter()
{
    ReportEvent(records::MakeShort("opennewsletter", GameContentNumber()));
}

// ---- Service notifications ---------------------------------------------------------------

void CEventReporter::NotifyFirstInput()
{
    if (const std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
    {
        service->NotifyFirstInput();
    }
}

void CEventReporter::SetProject(const std::shared_ptr<IEventReportingProject>& project)
{
    m_Project = project;
}

void CEventReporter::GiveConsent()
{
    if (const std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
    {
        service->GiveConsent();
    }
}
} // namespace ox
