#pragma once

// Turns game events into event records for the feature pack's event-tracking
// service. It keeps nothing and sends nothing itself; a missing feature pack,
// service, project or game content drops the event.
//
// Most events take the path of the object concerned (a null path is empty):
// a leading "Save..._" of a saved object's name is cut off, the text up to the
// first '.' is the location and the rest the object.

#include <cstdint>
#include <memory>

namespace ox
{
class IEventReportingProject;

class IEventReporter
{
public:
    virtual ~IEventReporter() = default;

    virtual void ReportStartNewGame() = 0;
    virtual void ReportShowHelpDialog() = 0;
    virtual void ReportShowAchievementsDialog() = 0;
    virtual void ReportEnterLocation(const char* path) = 0;
    virtual void ReportStartHO(const char* path) = 0;
    virtual void ReportStartHOGame(const char* path) = 0;
    virtual void ReportFinishHO(const char* path, int32_t data) = 0;
    virtual void ReportStartIHOS(const char* path) = 0;
    virtual void ReportFinishIHOS(const char* path, int32_t data) = 0;
    virtual void ReportHOMinigameUsed(const char* path, int32_t data) = 0;
    virtual void ReportFinishMinigame(const char* path, int32_t data) = 0;
    virtual void ReportSkipMinigame(const char* path, int32_t data) = 0;
    virtual void ReportStartMinigame(const char* path) = 0;
    virtual void ReportSkipCutscene(const char* path, int32_t data) = 0;
    virtual void ReportStartCutscene(const char* path) = 0;
    virtual void ReportShowMap(const char* path) = 0;
    virtual void ReportSkipTutorial(const char* path) = 0;
    // Custom events: inside a game when inGame is set and the project has a
    // game content, otherwise outside.
    virtual void ReportCustomEventWithData(const char* eventName, const char* path, int32_t data,
                                           bool inGame) = 0;
    virtual void ReportCustomEvent(const char* eventName, const char* path, bool inGame) = 0;
    // Location and object as given, not split from a path.
    virtual void ReportCustomEventAt(const char* eventName, const char* object, const char* location,
                                     int32_t data, bool inGame) = 0;
    // The object path (without its "Save..._" prefix) is reported in the
    // named location.
    virtual void ReportItemCollect(const char* objectPath, const char* locationName) = 0;
    virtual void ReportItemGoodUse(const char* objectPath, const char* locationName, int32_t data) = 0;
    virtual void ReportUseHint(const char* path, bool data) = 0;
    virtual void ReportOpenDiary(const char* path) = 0;
    virtual void ReportOpenStrategyGuide() = 0;
    virtual void ReportShowRatePrompt(int32_t data) = 0;
    virtual void ReportRateAction() = 0;
    virtual void ReportVoiceOversEnabledChanged(bool enabled) = 0;
    virtual void ReportLeftHandedModeChanged(bool leftHanded) = 0;
    virtual void ReportDifficultyChanged(int32_t difficulty) = 0;
    virtual void ReportOpenNewsletter() = 0;
    virtual void NotifyFirstInput() = 0;
    // The reporter keeps only a weak reference to the project.
    virtual void SetProject(const std::shared_ptr<IEventReportingProject>& project) = 0;
    virtual void GiveConsent() = 0;
};
} // namespace ox
