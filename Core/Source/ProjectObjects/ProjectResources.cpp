#include "ProjectObjects/ProjectResources.h"

#include "ProjectDeclare.h"
#include "SchemaAndProperty/Property.h"

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CProject_ResourcesRoot, "CProject_ResourcesRoot", kProjectClass | kDataClass | kRootClass)
OX_RTTI_IMPLEMENT(CProject_Resources, "CProject_Resources", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_TextureResources, "CProject_TextureResources", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_TextureResourcesUsed, "CProject_TextureResourcesUsed", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_TextureResourcesUnused, "CProject_TextureResourcesUnused",
                  kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_Resource, "CProject_Resource", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_TextureResource, "CProject_TextureResource", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_VideoResource, "CProject_VideoResource", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_SoundResource, "CProject_SoundResource", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_CubemapResource, "CProject_CubemapResource", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_FontResource, "CProject_FontResource", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_LocalizedTextResource, "CProject_LocalizedTextResource",
                  kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_SpineSkeletonResource, "CProject_SpineSkeletonResource",
                  kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CProject_TextureAtlasResource, "CProject_TextureAtlasResource", kProjectClass | kDataClass)

OX_PROJECT_DECLARES_NOTHING(CProject_Resources)
OX_PROJECT_DECLARES_NOTHING(CProject_TextureResources)
OX_PROJECT_DECLARES_NOTHING(CProject_TextureResourcesUsed)
OX_PROJECT_DECLARES_NOTHING(CProject_TextureResourcesUnused)
OX_PROJECT_DECLARES_NOTHING(CProject_CubemapResource)
OX_PROJECT_DECLARES_NOTHING(CProject_FontResource)
OX_PROJECT_DECLARES_NOTHING(CProject_LocalizedTextResource)
OX_PROJECT_DECLARES_NOTHING(CProject_SpineSkeletonResource)
OX_PROJECT_DECLARES_NOTHING(CProject_TextureAtlasResource)

namespace
{
// Sets a property through the object's property interface, so that the
// change is notified like an edit.
template <class T> void SetThroughProperty(CRttiClass& object, const char* name, const T& value)
{
    if (std::shared_ptr<IProperty> property = object.GetProperty("", name))
        property->SetValue(value);
}
} // namespace

bool CProject_ResourcesRoot::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    OX_PROJECT_FIELD(type, CProject_ResourcesRoot, m_GatheredContexts, "", "GatheredContexts", PFF_HIDDEN);
    return true;
}

// ---- CProject_Resource --------------------------------------------------------------------

bool CProject_Resource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_Resource;
    OX_PROJECT_FIELD(type, C, m_ErrorMessages, "", "ErrorMessages", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_MessageKeys, "", "MessageKeys", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_ResourceType, "", "Resource type", PFF_HIDDEN);
    return true;
}

CProject_Resource::CProject_Resource() = default;

CProject_Resource::~CProject_Resource() = default;

int CProject_Resource::FindMessage(const std::string& key) const
{
    for (size_t index = 0; index < m_MessageKeys.size(); ++index)
    {
        if (m_MessageKeys[index] != key)
            continue;
        // A file may hold lists of different lengths: a key without its text
        // counts as absent.
        return index < m_ErrorMessages.size() ? int(index) : -1;
    }
    return -1;
}

void CProject_Resource::ClearMessages()
{
    m_ErrorMessages.clear();
    m_MessageKeys.clear();
}

bool CProject_Resource::HasMessage(const std::string& a, const std::string& b, const std::string& c) const
{
    return FindMessage(a + "-" + b + "-" + c) >= 0;
}

std::string CProject_Resource::GetMessage(const std::string& a, const std::string& b,
                                          const std::string& c) const
{
    const int index = FindMessage(a + "-" + b + "-" + c);
    return index >= 0 ? m_ErrorMessages[size_t(index)] : std::string();
}

void CProject_Resource::SetMessage(const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& text)
{
    const std::string key = a + "-" + b + "-" + c;
    const int index = FindMessage(key);
    if (index >= 0)
    {
        if (!text.empty())
        {
            m_ErrorMessages[size_t(index)] = text;
            return;
        }
        m_ErrorMessages.erase(m_ErrorMessages.begin() + index);
        m_MessageKeys.erase(m_MessageKeys.begin() + index);
        return;
    }
    if (text.empty())
    {
        return;
    }
    // Unequal lists from a file are cut to their common length first, so
    // that the new pair stays paired.
    const size_t common = std::min(m_ErrorMessages.size(), m_MessageKeys.size());
    m_ErrorMessages.resize(common);
    m_MessageKeys.resize(common);
    m_MessageKeys.push_back(key);
    m_ErrorMessages.push_back(text);
}

// ---- CProject_TextureResource -------------------------------------------------------------

bool CProject_TextureResource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_TextureResource;
    OX_PROJECT_FIELD(type, C, m_ExcludeFromAtlas, "", "Exclude from atlas", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_ForceCommonGroup, "", "Force common group", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_AtlasDownscaleFactor, "", "Atlas downscale factor", PFF_LIST);
    OX_PROJECT_FIELD(type, C, m_SharpenIfScaled, "", "Sharpen if scaled", PFF_HIDDEN);
    type->AddField(OX_RTTI_FIELD(type, C, m_IsWrapped, "", "Is wrapped"));
    OX_PROJECT_FIELD(type, C, m_AtlasCategory, "", "Atlas category", PFF_LIST);
    return true;
}

CProject_TextureResource::CProject_TextureResource() = default;

CProject_TextureResource::~CProject_TextureResource() = default;

float CProject_TextureResource::DownscaleFactorOf(int32_t choice)
{
    static constexpr float kFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 0.125f};
    return choice >= 0 && choice < 7 ? kFactors[choice] : 1.0f;
}

int32_t CProject_TextureResource::GetResourceType() const
{
    return GetTypeOrImplied(0);
}

void CProject_TextureResource::SetResourceType(int32_t type)
{
    SetTypeUnlessImplied(type, 0);
}

void CProject_TextureResource::ClearSharpenWhenDownscaled()
{
    if (GetAtlasDownscaleFactor() > 1.0f && m_SharpenIfScaled)
        SetThroughProperty(*this, "Sharpen if scaled", false);
}

void CProject_TextureResource::OnLoad()
{
    CProject_Resource::OnLoad();
    ClearSharpenWhenDownscaled();
}

void CProject_TextureResource::OnPropertyChange(const CClassField& field)
{
    if (field.GetName() == "Atlas downscale factor" || field.GetName() == "Sharpen if scaled")
        ClearSharpenWhenDownscaled();
}

// ---- CProject_VideoResource ---------------------------------------------------------------

bool CProject_VideoResource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_VideoResource;
    type->AddField(OX_RTTI_FIELD(type, C, m_FullscreenVideo, "", "Fullscreen video"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ForceSourceFormat, "", "Force source format"));
    OX_PROJECT_FIELD(type, C, m_SizeScale, "", "Size scale", PFF_LIST);
    OX_PROJECT_FIELD(type, C, m_BitrateScale, "", "Bitrate scale", PFF_LIST);
    return true;
}

int32_t CProject_VideoResource::GetResourceType() const
{
    return GetTypeOrImplied(2);
}

void CProject_VideoResource::SetResourceType(int32_t type)
{
    SetTypeUnlessImplied(type, 2);
}

void CProject_VideoResource::OnPropertyChange(const CClassField& field)
{
    CProject_Resource::OnPropertyChange(field);
    const std::string_view name = field.GetName();
    // A scale that is not a number differs from 1.0 (the comparison is false).
    if (name == "Force source format")
    {
        if (m_ForceSourceFormat)
        {
            SetThroughProperty(*this, "Size scale", 1.0f);
            SetThroughProperty(*this, "Bitrate scale", 1.0f);
        }
    }
    else if ((name == "Size scale" && !(m_SizeScale == 1.0f)) ||
             (name == "Bitrate scale" && !(m_BitrateScale == 1.0f)))
    {
        if (m_ForceSourceFormat)
            SetThroughProperty(*this, "Force source format", false);
    }
}

// ---- CProject_SoundResource ---------------------------------------------------------------

bool CProject_SoundResource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    OX_PROJECT_FIELD(type, CProject_SoundResource, m_SoundCategory, "", "Sound category", PFF_LIST);
    return true;
}
} // namespace ox
