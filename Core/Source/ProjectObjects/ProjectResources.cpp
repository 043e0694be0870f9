// Minimal: to be completed by the project subsystem.

#include "ProjectObjects/ProjectResources.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProject_ResourcesRoot, "CProject_ResourcesRoot", 0)
OX_RTTI_IMPLEMENT(CProject_Resources, "CProject_Resources", 0)
OX_RTTI_IMPLEMENT(CProject_TextureResources, "CProject_TextureResources", 0)
OX_RTTI_IMPLEMENT(CProject_Resource, "CProject_Resource", 0)
OX_RTTI_IMPLEMENT(CProject_TextureResource, "CProject_TextureResource", 0)
OX_RTTI_IMPLEMENT(CProject_Group, "CProject_Group", 0)

bool CProject_ResourcesRoot::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_Resources::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_TextureResources::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_Resource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_TextureResource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_TextureResource, m_AtlasCategory, "", "Atlas category"));
    type->AddField(
        OX_RTTI_FIELD(type, CProject_TextureResource, m_ExcludeFromAtlas, "", "Exclude from atlas"));
    type->AddField(
        OX_RTTI_FIELD(type, CProject_TextureResource, m_ForceCommonGroup, "", "Force common group"));
    type->AddField(
        OX_RTTI_FIELD(type, CProject_TextureResource, m_AtlasDownscaleFactor, "", "Atlas downscale factor"));
    return true;
}

float CProject_TextureResource::DownscaleFactorOf(int32_t choice)
{
    static constexpr float kFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 0.125f};
    return choice >= 0 && choice < 7 ? kFactors[choice] : 1.0f;
}

bool CProject_Group::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
