// Minimal: to be completed by the project subsystem.

#include "ProjectObjects/ProjectEntries.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProject_Hierarchy, "CProject_Hierarchy", 0)
OX_RTTI_IMPLEMENT(CProject_Location, "CProject_Location", 0)
OX_RTTI_IMPLEMENT(CProject_HUD, "CProject_HUD", 0)
OX_RTTI_IMPLEMENT(CProject_InGameMenu, "CProject_InGameMenu", 0)
OX_RTTI_IMPLEMENT(CProject_CutScene, "CProject_CutScene", 0)
OX_RTTI_IMPLEMENT(CProject_Zoom, "CProject_Zoom", 0)

bool CProject_Hierarchy::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Hierarchy, m_FileName, "", "Filename"))
        << FieldFlags{CFF_FILENAME};
    type->AddField(OX_RTTI_FIELD(type, CProject_Hierarchy, m_NoResGroup, "", "No Res Group"));
    return true;
}

bool CProject_Location::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_HUD::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_InGameMenu::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_CutScene::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_Zoom::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Zoom, m_UseOwnResGroup, "", "Use Own Res Group"));
    return true;
}
} // namespace ox
