// Screen faders and the hand-off that makes a map switch run at the end of a
// frame: a fade-out covers the old map, its end arms the one-shot "SwitchMap"
// trigger, and the new map fades in.

#include "HierarchyAndObjects/Hierarchy.h"
#include "Objects/Scenario.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/FunctionTypeInfo.h"
#include "Utilities/Log.h"
#include "Widgets/Widget.h"

#include <string_view>

namespace ox
{
using project::EqualsAsciiNoCase;

namespace
{
constexpr int kFadeIn = 0;
constexpr int kFadeOut = 1;
constexpr int kFallbackKind = 3;

bool IsFaderSlot(int direction, int kind)
{
    return direction >= 0 && direction < 2 && kind >= 0 && kind < 4;
}
std::shared_ptr<CFaderScenario> AsFader(const std::shared_ptr<CHierarchyObject>& object)
{
    return ostra_dynamic_cast<CFaderScenario>(std::static_pointer_cast<CRttiClass>(object));
}
} // namespace

std::shared_ptr<CFaderScenario> CProject::GetFader(int direction, int kind) const
{
    return IsFaderSlot(direction, kind) ? m_Faders[direction][kind].lock() : nullptr;
}

void CProject::RegisterFader(const std::shared_ptr<CHierarchyObject>& object)
{
    const std::shared_ptr<CFaderScenario> fader = AsFader(object);
    if (!fader)
    {
        return;
    }
    const int kind = fader->GetType();
    const int direction = fader->GetDirection();
    const std::shared_ptr<CFaderScenario> holder = GetFader(direction, kind);
    if (holder == fader)
    {
        return;
    }
    if (holder)
    {
        OX_LOG_WARNING("RegisterFader", 3, "Registering of fader scenario will overwrite previous data");
        OX_LOG_WARNING("RegisterFader", 4, "  previous: %s", holder->GetNameAbsolute().c_str());
        OX_LOG_WARNING("RegisterFader", 4, "  new:      %s", fader->GetNameAbsolute().c_str());
    }
    // A fader of another direction or kind is reported but never played.
    if (IsFaderSlot(direction, kind))
        m_Faders[direction][kind] = fader;
    OX_LOG_INFO("RegisterFader", 2, "Scenario was registered: %s", fader->GetNameAbsolute().c_str());
}

void CProject::UnregisterFader(const std::shared_ptr<CHierarchyObject>& object)
{
    const std::shared_ptr<CFaderScenario> fader = AsFader(object);
    if (fader && GetFader(fader->GetDirection(), fader->GetType()) == fader)
    {
        m_Faders[fader->GetDirection()][fader->GetType()].reset();
        OX_LOG_INFO("UnregisterFader", 2, "Scenario was unregistered: %s", fader->GetNameAbsolute().c_str());
        return;
    }
    if (!fader)
    {
        return;
    }
    OX_LOG_WARNING("UnregisterFader", 3, "Try to unregister not registered scenario");
    OX_LOG_WARNING("UnregisterFader", 4, "  scenario: %s", fader->GetNameAbsolute().c_str());
}

int CProject::GetFaderKind(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    if (!entry)
    {
        return 0;
    }
    if (ostra_dynamic_cast<CProject_CutScene>(entry.get()))
    {
        return 1;
    }
    if (std::string_view(entry->GetClassName()) == "CProject_MainMenu" ||
        EqualsAsciiNoCase(entry->GetName(), "mainmenu"))
    {
        return 2;
    }
    return 0;
}

void CProject::PlayFader(int direction, const std::shared_ptr<CProject_Hierarchy>& entry)
{
    const int kind = GetFaderKind(entry);
    std::shared_ptr<CFaderScenario> fader = GetFader(direction, kind);
    if (!fader)
        fader = GetFader(direction, kFallbackKind);
    if (fader)
    {
        // The fader draws above everything beside it.
        if (CHierarchyObject* parent = fader->GetParentRaw())
        {
            while (parent->MoveDown())
            {
            }
        }
    }
    // A fader of a map kind only serves maps of its own hierarchy; the
    // fallback may live anywhere (the structure hierarchy, say).
    const bool usable =
        fader && (fader->GetCHierarchy() == m_CurrentMap.get() || fader->GetType() == kFallbackKind);

    if (direction == kFadeIn)
    {
        if (!usable)
        {
            return;
        }
        fader->Play();
        if (m_ShowInGameMenuAfterFade)
        {
            m_ShowInGameMenuAfterFade = false;
            fader->FastForward();
            ShowInGameMenuDialog(true);
        }
        return;
    }
    if (direction != kFadeOut)
    {
        return;
    }
    m_WaitingForFadeOut = true;
    if (!usable)
    {
        OX_LOG_WARNING("PlayFader", 2, "Call NotifyOnFadeOutEnd");
        NotifyOnFadeOutEnd(SEventCallInfo());
        return;
    }
    fader->ConnectUniqueTriggerTo("OnEnd", GetSelf(), "NotifyOnFadeOutEnd");
    if (CHierarchyObject* parent = fader->GetParentRaw())
    {
        if (auto* widget = ostra_dynamic_cast<CWidget>(parent))
            widget->Show();
    }
    fader->Play();
    OX_LOG_INFO("PlayFader", 3, "Play FadeOut fader");
}

void CProject::NotifyOnFadeOutEnd(const SEventCallInfo& info)
{
    // The fader can be played again without arming the switch twice.
    if (std::shared_ptr<CRttiClass> sender = info.GetSender())
        sender->DisconnectTriggerFrom("OnEnd", GetSelf(), "NotifyOnFadeOutEnd");
    m_WaitingForFadeOut = false;
    // "SwitchMap" fires at the end of the frame and then loses its
    // connections, so the switch runs once.
    if (ConnectUniqueTriggerTo("SwitchMap", GetSelf(), "DoSwitchMap"))
    {
        OX_LOG_INFO("NotifyOnFadeOutEnd", 2, "Trigger SwitchMap connected");
    }
    else
    {
        OX_LOG_ERROR("NotifyOnFadeOutEnd", 3, "Failed to connect trigger SwitchMap");
    }
}

void CProject::MarkMapForReload(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    if (!ostra_dynamic_cast<CProject_CutSceneWorkingThread>(entry.get()))
    {
        return;
    }
    if (SMapRecord* record = FindMapRecord(entry.get()))
        record->m_ReloadPending = true;
}

void CProject::ReloadMapIfMarked(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    SMapRecord* record = entry ? FindMapRecord(entry.get()) : nullptr;
    if (!record || !record->m_ReloadPending)
    {
        return;
    }
    if (record->m_Hierarchy)
    {
        record->m_Hierarchy->UnloadResources();
        record->m_Hierarchy->Finalize(3);
    }
    record->m_Hierarchy = CreateHierarchyFor(entry);
    if (!entry->GetFileName().empty())
        record->m_Hierarchy->Load(entry->GetFileName(), false);
    record->m_Hierarchy->BeginPlay();
    record->m_ReloadPending = false;
}
} // namespace ox
