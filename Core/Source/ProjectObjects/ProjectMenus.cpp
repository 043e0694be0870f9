// The project's side of player interaction that no scene object owns: the
// in-game menu, dialogs opening and closing, taps, keys and window notices.

#include "FunctionInfo/Trigger.h"
#include "GameObjects/CutsceneInvoker.h"
#include "GameObjects/Dialog.h"
#include "GameObjects/ProfileDialogs.h"
#include "GameObjects/QuestionDialogs.h"
#include "GameObjects/TutorialObject.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "Input/GestureTypes.h"
#include "Objects/Scene2D.h"
#include "Objects/TapIndicator.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/ProjectSettings.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/TriggerDef.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "Widgets/HierarchySwitcher.h"
#include "Widgets/SwitcherKinds.h"

#include <algorithm>

namespace ox
{
namespace
{
// Engine key codes and modifiers.
constexpr int kKeyEnter = 19;
constexpr int kKeyEscape = 23;
constexpr int kKeyBack = 133;
constexpr uint32_t kModifierAlt = 1;

constexpr float kDialogFade = 0.125f;
// The cursor layer that dialogs take while open.
constexpr int kDialogCursorLayer = 17;

template <class T> bool Is(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    return entry && ostra_dynamic_cast<T>(entry.get()) != nullptr;
}

// Whether the object is the ancestor or the object itself.
bool Contains(const CHierarchyObject& ancestor, const CHierarchyObject* object)
{
    for (const CHierarchyObject* node = object; node; node = node->GetParentRaw())
    {
        if (node == &ancestor)
            return true;
    }
    return false;
}

// Fires the object's trigger of one argument, when it has connections.
template <class T> void FireWith(CRttiClass& object, std::string_view name, const T& value)
{
    std::shared_ptr<CTrigger> trigger = object.FindTrigger(name);
    if (!trigger)
    {
        return;
    }
    SEventCallInfo info;
    info.m_Sender = object.GetSelf();
    void* list[2] = {&info, const_cast<T*>(&value)};
    trigger->Raise(2, list);
}

// The first cut-scene invoker of the map that plays.
std::shared_ptr<CCutsceneInvoker> PlayingInvoker(const std::shared_ptr<CHierarchy>& map)
{
    auto found = map ? map->FindObjects(CCutsceneInvoker::GetStaticTypeInfoRaw()) : nullptr;
    if (!found)
    {
        return nullptr;
    }
    for (const auto& object : found->GetObjects())
    {
        auto invoker = std::dynamic_pointer_cast<CCutsceneInvoker>(object);
        if (invoker && invoker->IsCutscenePlaying())
            return invoker;
    }
    return nullptr;
}
} // namespace

int CProject::GetCurrentEntryKind() const
{
    const std::shared_ptr<CProject_Hierarchy>& entry = m_CurrentMapEntry;
    if (!entry)
    {
        return EK_OTHER;
    }
    if (Is<CProject_Location>(entry))
        return EK_LOCATION;
    if (Is<CProject_HOGame>(entry))
        return EK_HO_GAME;
    if (Is<CProject_CutScene>(entry))
        return EK_CUT_SCENE;
    if (Is<CProject_MiniGame>(entry))
        return EK_MINI_GAME;
    if (Is<CProject_Diary>(entry))
        return EK_DIARY;
    if (Is<CProject_Zoom>(entry))
        return EK_ZOOM;
    if (entry->IsMainMenu())
        return EK_MAIN_MENU;
    if (Is<CProject_Dialogs>(entry))
        return EK_DIALOGS;
    return EK_OTHER;
}

// ---- In-game menu and dialogs -------------------------------------------------------------

bool CProject::ShowInGameMenuDialog(bool noFade)
{
    if (!m_CurrentGameContent || (m_CurrentMap && m_CurrentMap->GetTopDialog()) ||
        (m_CurrentMapEntry && !m_CurrentMapEntry->IsInGameMenuAllowed()) || m_WaitingForFadeOut)
    {
        return false;
    }
    // A switcher that waits to switch: asked without taking its request.
    SPendingSwitch scratch;
    if (FindActiveSwitcher(scratch, false, false))
    {
        return false;
    }
    OX_LOG_INFO("ShowInGameMenuDialog", 1, "ShowInGameMenu");
    OX_LOG_INFO("ShowInGameMenuDialog", 1, "noFade %d", noFade ? 1 : 0);
    const std::shared_ptr<CDialog> menu = FindInGameMenuDialog();
    if (!menu)
    {
        OX_LOG_ERROR("ShowInGameMenuDialog", 1, "InGameMenuDialog not found!");
        return false;
    }
    menu->ShowDialog(m_CurrentMap, noFade ? 0.0f : kDialogFade);
    m_InGameMenuShown = true;
    menu->ConnectUniqueTriggerTo("OnHide", GetSelf(), "OnInGameMenuDialogHide", false);
    return true;
}

void CProject::OnInGameMenuDialogHide(const SEventCallInfo& info)
{
    if (std::shared_ptr<CRttiClass> sender = info.GetSender())
        sender->DisconnectTriggerFrom("OnHide", GetSelf(), "OnInGameMenuDialogHide");
    m_InGameMenuShown = false;
}

void CProject::OnDialogOpened(bool stackWasEmpty)
{
    OnDialogShown(stackWasEmpty);
}

void CProject::OnDialogShown(bool first)
{
    RefreshSwitchers();
    if (!first)
    {
        return;
    }
    const SProjectServices& services = ProjectServices();
    if (IsInGameContent(m_CurrentMapEntry))
    {
        if (services.m_SetNamedCursor)
            services.m_SetNamedCursor(kDialogCursorLayer, "Default");
        FireTrigger("OnOpenDialog");
        if (m_CurrentMap && services.m_CancelCurrentInput)
            services.m_CancelCurrentInput();
        if (services.m_PauseGameSounds)
            services.m_PauseGameSounds(true);
    }
    else
    {
        FireTrigger("OnShowDialog");
    }
    if (services.m_DialogInputFilter)
        services.m_DialogInputFilter(true);
}

void CProject::OnDialogHidden(bool last)
{
    if (!last)
    {
        return;
    }
    const SProjectServices& services = ProjectServices();
    if (IsInGameContent(m_CurrentMapEntry))
    {
        if (services.m_ClearFilterSwitchFlag)
            services.m_ClearFilterSwitchFlag();
        if (services.m_PauseGameSounds)
            services.m_PauseGameSounds(false);
    }
    FireTrigger("OnHideDialog");
    if (services.m_DialogInputFilter)
        services.m_DialogInputFilter(false);
    if (services.m_SetNamedCursor)
        services.m_SetNamedCursor(kDialogCursorLayer, std::string());
}

// ---- Taps and switcher highlights ---------------------------------------------------------

void CProject::OnListenerClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t,
                               uint32_t)
{
    HandleTap(0, widget, position);
}

void CProject::OnListenerTap(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    HandleTap(0, widget, position);
}

void CProject::OnListenerGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture)
{
    if (gesture)
        HandleTap(static_cast<int>(gesture->type), widget, gesture->position);
}

void CProject::OnListenerGestureBegan(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture)
{
    if (gesture)
        HandleTap(static_cast<int>(gesture->type), widget, gesture->position);
}

void CProject::HandleTap(int kind, const std::shared_ptr<CHierarchyObject>& object, const vec2& position)
{
    if (object && ProjectServices().m_HeldObjects)
    {
        // A tap on what the player holds (or on what contains it) is no tap.
        for (const auto& held : ProjectServices().m_HeldObjects())
        {
            if (held && Contains(*object, held.get()))
                return;
        }
    }
    if (kind != 0)
    {
        constexpr int kGesturesStoppingHighlights[] = {1, 3, 23};
        if (object)
            StopSwitcherHighlights(object);
        else if (std::find(std::begin(kGesturesStoppingHighlights), std::end(kGesturesStoppingHighlights),
                           kind) != std::end(kGesturesStoppingHighlights))
            StopSwitcherHighlights(nullptr);
        return;
    }
    const std::shared_ptr<CProject_TapSettings> settings = GetTapSettings();
    if (!settings)
    {
        return;
    }
    // Hidden-object scenes show their own indicators.
    if (IsCurrentEntryHOGame())
    {
        StopSwitcherHighlights(object);
        return;
    }
    const bool inGame = m_CurrentGameContent != nullptr;
    if (object)
    {
        m_MissTapCount = 0;
        if (inGame ? settings->IsTapInGame() : settings->IsTapInMenu())
            ShowTapIndicator("OnTap", position);
    }
    else
    {
        ++m_MissTapCount;
        if (inGame ? settings->IsMissTapInGame() : settings->IsMissTapInMenu())
            ShowTapIndicator("OnMissTap", position);
    }
    // Exactly the count: the highlight starts once per run of misses.
    if (settings->IsHighlightSwitchersOnMissTap() &&
        m_MissTapCount == settings->GetHighlightSwitchersOnMissTapCount())
    {
        HighlightSwitchers(false);
        return;
    }
    StopSwitcherHighlights(object);
}

void CProject::ShowTapIndicator(const std::string& templateName, const vec2& position)
{
    if (m_Paused || !m_CurrentMap)
    {
        return;
    }
    std::shared_ptr<CHierarchyObject> scene;
    if (std::shared_ptr<CHierarchyObject> root = m_CurrentMap->GetRoot())
    {
        for (const CHierarchyObject* child : root->GetChildren())
        {
            if (child->IsType(CBaseScene2D::GetStaticTypeInfoRaw()))
                scene = std::static_pointer_cast<CHierarchyObject>(child->GetSelf());
        }
    }
    if (!scene)
    {
        return;
    }
    auto indicator = std::dynamic_pointer_cast<CTapIndicator>(
        m_CurrentMap->CreateFromTemplate("TapIndicator", templateName, scene));
    if (!indicator)
    {
        return;
    }
    indicator->SetPositionAbsolute(position);
    indicator->Play();
}

void CProject::HighlightSwitchers(bool forced)
{
    if (IsCurrentEntryHOGame() || !m_CurrentGameContent)
    {
        return;
    }
    if (!forced && CTutorialObject::GetActiveTutorial())
    {
        return;
    }
    OX_LOG_INFO("HighlightSwitchers", 1, "Highlight switchers");
    for (const auto& weak : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        // Only switchers to other locations draw the eye, and only those the
        // player can use now.
        if (switcher && switcher->GetTypeInfoRaw() == CLocationSwitcher::GetStaticTypeInfoRaw() &&
            switcher->IsEnabled() && switcher->IsVisible())
            switcher->StartHighlight();
    }
}

void CProject::StopSwitcherHighlights(const std::shared_ptr<CHierarchyObject>& except)
{
    for (const auto& weak : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (switcher && switcher != except && switcher->IsHighlighting())
            switcher->StopHighlight();
    }
}

bool CProject::IsAnySwitcherBusy() const
{
    return std::any_of(m_Switchers.begin(), m_Switchers.end(),
                       [](const std::weak_ptr<CHierarchySwitcher>& weak)
                       {
                           std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
                           return switcher && switcher->IsBusy();
                       });
}

// ---- Window, focus and the end of a play-through ------------------------------------------

std::vector<std::shared_ptr<CHierarchy>> CProject::GetShownHierarchies() const
{
    std::vector<std::shared_ptr<CHierarchy>> shown;
    const auto add = [&shown](const std::shared_ptr<CHierarchy>& hierarchy)
    {
        if (hierarchy && std::find(shown.begin(), shown.end(), hierarchy) == shown.end())
            shown.push_back(hierarchy);
    };
    add(m_StructureHierarchy);
    add(m_CurrentMap);
    for (const auto& weak : m_SwitchListeners)
    {
        std::shared_ptr<CProject_TypedHUD> hud = weak.lock();
        if (hud && hud->IsActive())
            add(FindHierarchyEntry(hud));
    }
    return shown;
}

void CProject::CallOnShownObjects(std::string_view function, std::string_view trigger, void* value)
{
    const CClassTypeInfo* own = GetTypeInfoRaw();
    std::shared_ptr<CTriggerDef> definition = own ? own->FindTriggerDef(trigger) : nullptr;
    std::shared_ptr<CFunctionType> signature = definition ? definition->GetFunctionType() : nullptr;
    if (!signature)
    {
        return;
    }
    SEventCallInfo info;
    info.m_Sender = GetSelf();
    void* list[2] = {&info, value};
    for (const std::shared_ptr<CHierarchy>& hierarchy : GetShownHierarchies())
    {
        auto objects = hierarchy->FindObjects(CHierarchyObject::GetStaticTypeInfoRaw());
        if (!objects)
            continue;
        // A copy: a called function may change the hierarchy.
        const std::vector<std::shared_ptr<CHierarchyObject>> all = objects->GetObjects();
        for (const std::shared_ptr<CHierarchyObject>& object : all)
        {
            CClassTypeInfo* type = object ? object->GetTypeInfoRaw() : nullptr;
            std::shared_ptr<CFunctionDef> found = type ? type->FindFunction(function, signature) : nullptr;
            if (found && !found->IsStatic())
                found->CallNoReturn(2, list, object.get());
        }
    }
}

void CProject::SetGameAreaSize(const vec2i& size)
{
    // Stored before anyone hears of the change.
    m_GameAreaSize = size;
    vec2i value = size;
    CallOnShownObjects("OnWindowChanged", "OnWindowChanged", &value);
    FireWith(*this, "OnWindowChanged", size);
}

void CProject::OnApplicationFocus(bool active)
{
    if (active)
        SetInputResetRequest(true);
    if (m_CurrentGameContent)
    {
        m_CurrentGameContent->SetApplicationActive(active, Util::GetTimeMilliseconds());
        m_CurrentGameContent->UpdatePlayReporting(m_Paused);
    }
}

void CProject::StartEngagement(int padId)
{
    OX_LOG_INFO("StartEngagement", 1, "Start Engagement Gamepad ID: %d", padId);
    if (!m_CurrentGameContent)
    {
        OX_LOG_INFO("StartEngagement", 1, "GameContent is not set when switch to Engagement Screen.");
        for (const auto& weak : m_GameContents)
        {
            std::shared_ptr<CProject_GameContent> content = weak.lock();
            if (!content)
                continue;
            const bool waited = content->WaitForAsyncTask();
            if (!waited && !content->IsGameLoaded())
                continue;
            OX_LOG_INFO("StartEngagement", 1,
                        "Switch to Engagement Screen out of game content with GameContent loaded Name: %s. "
                        "Unloading GameContent.",
                        content->GetName().c_str());
            content->UnloadGame(2);
        }
    }
    const auto& engagement = ProjectServices().m_LoadInfoEngagementEntry;
    std::shared_ptr<CHierarchyObject> object = engagement ? engagement() : nullptr;
    auto entry = ostra_dynamic_cast<CProject_Hierarchy>(std::static_pointer_cast<CRttiClass>(object));
    if (entry && entry != m_CurrentMapEntry)
        RequestSwitch(entry, false);
}

void CProject::NotifyFastForwardStopped(int reason, bool quit)
{
    if (m_CurrentMap)
        m_CurrentMap->LoadResources();
    auto stopReason = static_cast<EFastForwardStopReason::TYPE>(reason);
    FireWith(*this, "FastForwardStopped", stopReason);
    CallOnShownObjects("OnFastForwardStopped", "FastForwardStopped", &stopReason);
    // The run ended by its own request: the game is saved and left.
    constexpr int kStoppedToQuit = 8;
    if (reason != kStoppedToQuit)
    {
        return;
    }
    FastForwardBeforeSaveGame(0);
    DoSaveGameProgress(false, true);
    const SProjectServices& services = ProjectServices();
    if (quit && services.m_SetExitCode)
        services.m_SetExitCode(1);
    if (services.m_PostQuit)
        services.m_PostQuit();
}

// ---- The map cheat ------------------------------------------------------------------------

std::shared_ptr<CProject_Hierarchy> CProject::GetCheatMapTarget() const
{
    return m_CheatMapTarget.lock();
}

bool CProject::SwitchToMapByCheat(const std::string& name)
{
    const auto byCheat = [&name](const MapList& maps) -> std::shared_ptr<CProject_Hierarchy>
    {
        for (const auto& [entry, record] : maps)
        {
            if (entry && entry->GetCheat() == name)
                return entry;
        }
        return nullptr;
    };
    std::shared_ptr<CProject_Hierarchy> found = byCheat(m_Maps);
    std::shared_ptr<CProject_Hierarchy> inContent;
    if (m_CurrentGameContent && IsInGameContent(m_CurrentMapEntry))
        inContent = byCheat(m_CurrentGameContent->GetHierarchies());
    if (!inContent)
    {
        for (const auto& weak : m_GameContents)
        {
            std::shared_ptr<CProject_GameContent> content = weak.lock();
            if (content && (inContent = byCheat(content->GetHierarchies())))
                break;
        }
    }
    // A content's entry wins over the project's own.
    if (inContent)
        found = inContent;
    if (!found)
    {
        return false;
    }
    m_CheatMapTarget = reference_ptr<CProject_Hierarchy>(found);
    return true;
}

// ---- Keys ---------------------------------------------------------------------------------

void CProject::OnListenerKeyDown(int32_t key, uint32_t modifiers, bool handled)
{
    HandleKeyInput(key, modifiers, handled);
    const SProjectServices& services = ProjectServices();
    if (services.m_ConsoleKey && services.m_ConsoleKey(key, modifiers))
    {
        return;
    }
    // Alt+Enter toggles between windowed and full screen, when the host
    // offers the other mode.
    if (key != kKeyEnter || modifiers != kModifierAlt || !services.m_WindowModes || !services.m_WindowMode ||
        !services.m_SetWindowMode)
    {
        return;
    }
    const std::vector<int> modes = services.m_WindowModes();
    const int current = services.m_WindowMode();
    const auto offers = [&modes](int mode)
    { return std::find(modes.begin(), modes.end(), mode) != modes.end(); };
    if (current == 0 && offers(1))
        services.m_SetWindowMode(1);
    else if (current == 1 && offers(0))
        services.m_SetWindowMode(0);
}

void CProject::OnListenerChar(uint32_t character, bool)
{
    if (ProjectServices().m_ConsoleChar)
        ProjectServices().m_ConsoleChar(character);
}

void CProject::HandleKeyInput(int key, uint32_t, bool handledByScene)
{
    if (key == kKeyEnter)
    {
        if (handledByScene || !m_CurrentMap)
            return;
        auto dialog = std::dynamic_pointer_cast<CDialog>(m_CurrentMap->GetTopDialog());
        if (!dialog || dialog->IsAnimating())
            return;
        if (dialog->CanAcceptWithEnter())
            dialog->HideDialog(false, kDialogFade);
        else if (auto question = std::dynamic_pointer_cast<CQuestionDialog>(dialog))
            question->OnOKClick();
        return;
    }
    if (key != kKeyEscape && key != kKeyBack)
    {
        return;
    }
    const bool back = key == kKeyBack;
    const std::shared_ptr<CCutsceneInvoker> invoker = PlayingInvoker(m_CurrentMap);
    const auto top =
        std::dynamic_pointer_cast<CDialog>(m_CurrentMap ? m_CurrentMap->GetTopDialog() : nullptr);
    const std::shared_ptr<CProject_Hierarchy>& entry = m_CurrentMapEntry;
    const int kind = GetCurrentEntryKind();

    // An open dialog takes the key, unless the playing cut scene lies in it.
    if (top && !(invoker && Contains(*top, invoker.get())))
    {
        if (top->CanBeCancelled() && !top->IsAnimating())
            top->HideDialog(true, kDialogFade);
        if (auto profile = std::dynamic_pointer_cast<CCreateNewProfileDialog>(top))
            profile->CreateDefaultProfileIfNeeded();
        return;
    }
    if (kind == EK_CUT_SCENE)
    {
        if (!back)
        {
            ShowInGameMenuDialog(false);
            return;
        }
        if (invoker)
        {
            const bool hiddenSkip =
                Is<CProject_CutSceneWorkingThread>(entry) && !invoker->IsCustomSkipButtonVisible();
            if (!hiddenSkip && invoker->IsSkipOnBackButton())
                invoker->FastForward();
        }
        else if (entry && entry->IsBackSwitchToMainMenu())
        {
            m_GoToMainMenuRequested = true;
        }
        return;
    }
    if (back && invoker && invoker->IsShowSkip() && invoker->IsShowBlackbars())
    {
        invoker->FastForward();
        return;
    }
    if (invoker && Is<CProject_Extras>(entry))
    {
        invoker->FastForward();
        return;
    }
    if (back && CTutorialObject::GetActiveTutorial())
    {
        ShowInGameMenuDialog(false);
        return;
    }
    // Game maps, the diary, hidden-object inventories, the new-object panel,
    // zoom scenes and extras pages would close here; none of them exists yet.
    if (entry && entry->HandleBackButton(true))
    {
        entry->HandleBackButton(false);
        return;
    }
    if (m_CurrentGameContent)
    {
        if (!top && entry && entry->IsInGameMenuAllowed())
            ShowInGameMenuDialog(false);
        return;
    }
    if (entry && entry->IsBackSwitchToMainMenu())
    {
        m_GoToMainMenuRequested = true;
        return;
    }
    if (!handledByScene && (kind == EK_MAIN_MENU || (entry && entry->IsBackExitGame())))
    {
        if (std::shared_ptr<CDialog> quit = FindDialog("CQuestionQuitDialog"))
            quit->ShowDialog(m_CurrentMap, kDialogFade);
    }
}
} // namespace ox
