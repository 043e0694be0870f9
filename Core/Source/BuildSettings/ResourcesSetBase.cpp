#include "BuildSettings/ResourcesSetBase.h"

#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ValueText.h"
#include "SettingsDeclare.h"
#include "Utilities/Utilities.h"

#include <limits>

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_ResourcesSetBase, "CBuildSettings_ResourcesSetBase", 0)

namespace
{
constexpr const char* kDragOffsetGroup = "Drag Offset";
constexpr const char* kDragOffset = "Drag Offset";
constexpr const char* kResetDragOffset = "Reset Default Drag Offset Values";
// A stored x at or above this is the unset offset.
constexpr float kUnsetDragOffset = 100000.0f;
} // namespace

CBuildSettings_ResourcesSetBase::CBuildSettings_ResourcesSetBase()
{
    m_DragOffset.x = std::numeric_limits<float>::infinity();
    m_DragOffset.y = std::numeric_limits<float>::infinity();
}

bool CBuildSettings_ResourcesSetBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_ResourcesSetBase;
    const uint32_t listed = BSF_PICKED_FROM_LIST | BSF_SETTING;
    OX_SETTINGS_FIELD(type, C, m_DragOffset, "General", kDragOffsetGroup, kDragOffset, 0);
    settings::AddButton(type, "General", kDragOffsetGroup, kResetDragOffset);
    OX_SETTINGS_FIELD(type, C, m_SupportedDevices, "", "", "Supported devices", listed);
    OX_SETTINGS_FIELD(type, C, m_UseCustomMultivalueGroups, "Maps", "", "Use custom multivalue groups",
                      BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_MultivalueGroups, "Maps", "", "Multivalue Groups", listed);
    return true;
}

int32_t CBuildSettings_ResourcesSetBase::GetParentPlatform() const
{
    const auto* group = ostra_dynamic_cast<CBuildSettings_ResSetGroup>(GetParentRaw());
    return group ? group->GetTargetPlatform() : BP_WINDOWS;
}

void CBuildSettings_ResourcesSetBase::ApplyPlatformDefaults()
{
    const int32_t platform = GetParentPlatform();
    for (const SDevicePreset& preset : BuildSettingsServices().m_DevicePresets)
    {
        if (preset.m_Platform == platform)
            m_SupportedDevices.push_back(preset.m_Name);
    }
}

void CBuildSettings_ResourcesSetBase::OnPropertyChange(const CClassField& field)
{
    if (m_Hierarchy && m_Hierarchy->IsEditMode() && IsField(field, kDragOffsetGroup, kResetDragOffset))
    {
        ResetDragOffset();
    }
    Super::OnPropertyChange(field);
}

vec2 CBuildSettings_ResourcesSetBase::GetDragOffset() const
{
    vec2 offset = m_DragOffset;
    const std::function<bool()>& leftHanded = BuildSettingsServices().m_LeftHanded;
    if (leftHanded && leftHanded())
        offset.x = -offset.x;
    return offset;
}

void CBuildSettings_ResourcesSetBase::EnsureDragOffset()
{
    if (!(m_DragOffset.x < kUnsetDragOffset))
        ResetDragOffset();
}

void CBuildSettings_ResourcesSetBase::ResetDragOffset()
{
    vec2 offset;
    const SBuildSettingsServices& services = BuildSettingsServices();
    for (const std::string& device : m_SupportedDevices)
    {
        const SDevicePreset* preset = services.FindDevicePreset(device);
        const std::string* text = preset ? preset->FindProperty("DragOffset") : nullptr;
        if (text)
            offset = StringToVec2(text->c_str(), text->size());
    }
    m_DragOffset = offset;
    if (CClassTypeInfo* type = GetTypeInfoRaw())
        NotifyFieldChanged(type->FindMemberByName(kDragOffsetGroup, kDragOffset));
}

bool CBuildSettings_ResourcesSetBase::SupportsHDDevice() const
{
    const SBuildSettingsServices& services = BuildSettingsServices();
    for (const std::string& device : m_SupportedDevices)
    {
        const SDevicePreset* preset = services.FindDevicePreset(device);
        const std::string* text = preset ? preset->FindProperty("HD") : nullptr;
        bool hd = false;
        if (text && Util::TryParseBool(*text, hd) && hd)
            return true;
    }
    return false;
}

bool CBuildSettings_ResourcesSetBase::GetCustomMultivalueGroups(std::vector<std::string>& out) const
{
    out = m_MultivalueGroups;
    return m_UseCustomMultivalueGroups;
}
} // namespace ox
