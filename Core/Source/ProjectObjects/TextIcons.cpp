// Minimal: to be completed by the project subsystem.

#include "ProjectObjects/TextIcons.h"

#include "Utilities/Utilities.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CTextIconDefinition, "CTextIconDefinition", 0)
OX_RTTI_IMPLEMENT(CProject_TextIcons, "CProject_TextIcons", 0)

bool CTextIconDefinition::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_TextIcons::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CProject_TextIcons::RegisterIcon(const std::shared_ptr<CTextIconDefinition>& definition)
{
    if (definition)
    {
        m_Entries.push_back(SIconEntry{definition, EIconState::WaitingForPreparation, false, 0});
    }
}

void CProject_TextIcons::Update(float deltaTime)
{
    CHierarchyObject::Update(deltaTime);
    for (SIconEntry& entry : m_Entries)
    {
        if (!entry.m_RestartRequested)
            continue;
        entry.m_AnimationStart = Util::GetTimeMilliseconds();
        entry.m_RestartRequested = false;
    }
}
} // namespace ox
