// The dialog stack of a hierarchy and the entering of the location it shows
// (leaving it is a frame entry point).

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/VisibleObject.h"
#include "HierarchyAndObjects/Walks.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
IDialogRole* DialogRole(const std::shared_ptr<CHierarchyObject>& dialog)
{
    return dialog ? dynamic_cast<IDialogRole*>(dialog.get()) : nullptr;
}
} // namespace

std::shared_ptr<CHierarchy> CHierarchy::GetDialogHost()
{
    const auto& current = HierarchyServices().m_CurrentProject;
    std::shared_ptr<CHierarchyObject> project = current ? current() : nullptr;
    if (auto* owner = project ? dynamic_cast<IHierarchyOwnerRole*>(project.get()) : nullptr)
    {
        std::shared_ptr<CHierarchy> host = owner->GetDialogHierarchy();
        if (host && host.get() != this)
            return host;
    }
    return GetSelf();
}

void CHierarchy::DoShowDialog(const std::shared_ptr<CHierarchyObject>& dialog, float fade,
                              bool keepLowerVisible)
{
    if (!dialog)
    {
        return;
    }
    for (const auto& entry : m_OpenDialogs)
    {
        if (entry.lock() == dialog)
        {
            OX_LOG_WARNING("ox::CHierarchy::DoShowDialog", 2, "Dialog is already opened!");
            return;
        }
    }
    const bool wasEmpty = m_OpenDialogs.empty();
    if (!keepLowerVisible && !wasEmpty)
    {
        if (IDialogRole* top = DialogRole(m_OpenDialogs.back().lock()))
            top->SetAlpha(0.0f);
    }
    m_OpenDialogs.push_back(dialog);
    if (IDialogRole* role = DialogRole(dialog))
    {
        role->InvokeShowAnim(fade);
    }
    dialog->FireActions("OnOpen");
    dialog->FireTrigger("OnOpen");
    if (auto owner = GetOwner())
    {
        if (auto* role = dynamic_cast<IHierarchyOwnerRole*>(owner.get()))
            role->OnDialogOpened(wasEmpty);
    }
}

void CHierarchy::ShowDialog(const std::shared_ptr<CHierarchyObject>& dialog, float fade,
                            bool keepLowerVisible)
{
    if (std::shared_ptr<CHierarchy> host = GetDialogHost())
    {
        host->DoShowDialog(dialog, fade, keepLowerVisible);
    }
}

void CHierarchy::DoHideDialog(const std::shared_ptr<CHierarchyObject>& dialog, bool cancel, float fade,
                              bool keepLowerHidden)
{
    if (m_OpenDialogs.empty())
    {
        OX_LOG_WARNING("ox::CHierarchy::DoHideDialog", 1, "No dialog to close");
        return;
    }
    const size_t size = m_OpenDialogs.size();
    for (size_t position = size; position-- > 0;)
    {
        if (position >= m_OpenDialogs.size())
            continue;
        std::shared_ptr<CHierarchyObject> current = m_OpenDialogs[position].lock();
        if (!current)
            continue;
        const bool target = current == dialog;
        IDialogRole* role = DialogRole(current);
        if (role && !role->IsAnimating())
        {
            role->InvokeHideAnim(target ? fade : 0.0f);
            if (cancel)
                role->Cancel();
            else
                role->Accept();
        }
        if (target)
        {
            if (!keepLowerHidden && position > 0 && position - 1 < m_OpenDialogs.size())
            {
                if (IDialogRole* below = DialogRole(m_OpenDialogs[position - 1].lock()))
                    below->SetAlpha(1.0f);
            }
            return;
        }
    }
}

void CHierarchy::HideDialog(const std::shared_ptr<CHierarchyObject>& dialog, bool cancel, float fade,
                            bool keepLowerHidden)
{
    if (std::shared_ptr<CHierarchy> host = GetDialogHost())
    {
        host->DoHideDialog(dialog, cancel, fade, keepLowerHidden);
    }
}

void CHierarchy::RemoveDialog(const CHierarchyObject& dialog)
{
    OnDialogHidden(dialog);
}

std::shared_ptr<CHierarchyObject> CHierarchy::GetTopDialog()
{
    std::shared_ptr<CHierarchy> host = GetDialogHost();
    if (!host || host->m_OpenDialogs.empty())
    {
        return nullptr;
    }
    return host->m_OpenDialogs.back().lock();
}

void CHierarchy::GetOpenDialogsFrom(std::string_view className, bool exact,
                                    std::vector<std::shared_ptr<CHierarchyObject>>& out)
{
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    std::shared_ptr<CHierarchy> host = GetDialogHost();
    if (!type || !host)
    {
        return;
    }
    bool started = false;
    for (const auto& entry : host->m_OpenDialogs)
    {
        std::shared_ptr<CHierarchyObject> dialog = entry.lock();
        if (!dialog)
            continue;
        if (!started)
        {
            started = exact ? dialog->GetTypeInfoRaw() == type.get() : dialog->IsType(type.get());
        }
        if (started)
            out.push_back(std::move(dialog));
    }
}

void CHierarchy::EnterLocation()
{
    if (m_InLocation)
    {
        OX_LOG_WARNING("ox::CHierarchy::EnterLocation", 3,
                       "EnterLocation, second call without LeaveLocation");
        return;
    }
    m_InLocation = true;
    if (std::shared_ptr<CHierarchyObject> root = GetRoot())
    {
        walks::PreOrder(*root,
                        [](CHierarchyObject& object)
                        {
                            object.EnterLocation();
                            return walks::Continue;
                        });
    }
    std::shared_ptr<CHierarchyObject> menu = m_MenuObject.lock();
    if (menu && (menu->GetStateFlags() & OSF_VISIBLE_OBJECT) &&
        static_cast<CVisibleObject&>(*menu).IsVisible())
    {
        if (const auto& shown = HierarchyServices().m_MainMenuShown)
            shown();
    }
    m_LocationTime = 0.0f;
}
} // namespace ox
