// Minimal: to be completed by the scene-interaction subsystem.

#include "GameObjects/CutsceneInvoker.h"

#include "RTTI/ClassFieldImpl.h"
#include "Widgets/Widget.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CCutsceneInvoker, "CCutsceneInvoker", 0)

bool CCutsceneInvoker::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCutsceneInvoker;
    type->AddField(OX_RTTI_FIELD(type, C, m_SkipOnBackButton, "", "Skip on back button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowSkip, "", "Show skip"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowBlackbars, "", "Show blackbars"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CustomSkipButton, "", "Custom skip button"));
    return true;
}

bool CCutsceneInvoker::IsCustomSkipButtonVisible() const
{
    const std::shared_ptr<CWidget> button = m_CustomSkipButton.lock();
    return button && button->IsVisible();
}

void CCutsceneInvoker::FastForward()
{
    if (!m_Playing)
    {
        return;
    }
    m_Playing = false;
    ++m_Skips;
}
} // namespace ox
