#include "Actions/CheckProfilesAction.h"

#include "GameObjects/Dialog.h"
#include "GameObjects/DialogProjectRole.h"
#include "GameObjects/DialogServices.h"
#include "GameObjects/ProfileDialogs.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
constexpr float kCheckDialogFade = 0.125f;
} // namespace

OX_RTTI_IMPLEMENT(CCheckProfilesAction, "CCheckProfilesAction", 0)

bool CCheckProfilesAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCheckProfilesAction;
    type->AddField(OX_RTTI_FIELD(type, C, m_CreateDefaultProfile, "", "Create Deafult Profile"));
    type->AddFunction(MakeFunctionDef("CurrentDialogHiden", &C::CurrentDialogHiden));
    return true;
}

std::shared_ptr<CDialog> CCheckProfilesAction::FindDialogType(const std::string& className) const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    auto* project = hierarchy ? dynamic_cast<IDialogProjectRole*>(hierarchy->GetOwner().get()) : nullptr;
    std::shared_ptr<CDialog> dialog = project ? project->FindDialog(className) : nullptr;
    if (!dialog)
        OX_LOG_ERROR("ox::CCheckProfilesAction::FindDialogType", 1, "Failed to find dialog: %s!",
                     className.c_str());
    return dialog;
}

bool CCheckProfilesAction::DoFireAction()
{
    m_Step = 0;
    RunSteps();
    return true;
}

void CCheckProfilesAction::CurrentDialogHiden(const SEventCallInfo& info)
{
    if (std::shared_ptr<CRttiClass> sender = info.GetSender())
        sender->DisconnectTriggerFrom("OnHide", GetSelf(), "CurrentDialogHiden");
    RunSteps();
}

void CCheckProfilesAction::RunSteps()
{
    for (;;)
    {
        bool waits = false;
        if (m_Step == 0)
            waits = RunSoundCardStep();
        else if (m_Step == 1)
            waits = RunProfileStep();
        else
        {
            ++m_Step;
            return;
        }
        ++m_Step;
        if (waits)
            return;
    }
}

bool CCheckProfilesAction::RunSoundCardStep()
{
    const auto& hasDevice = DialogServices().m_HasAudioDevice;
    if (m_SoundWarningShown || !hasDevice || hasDevice())
        return false;
    std::shared_ptr<CDialog> dialog = FindDialogType("CInfoNoSoundCardDialog");
    if (!dialog)
        return false;
    dialog->ShowDialog(GetHierarchy(), kCheckDialogFade);
    dialog->ConnectUniqueTriggerTo("OnHide", GetSelf(), "CurrentDialogHiden");
    m_SoundWarningShown = true;
    return true;
}

bool CCheckProfilesAction::RunProfileStep()
{
    std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance();
    return box && box->CheckProfiles(GetHierarchy(), m_CreateDefaultProfile);
}
} // namespace ox
