#pragma once

// The common part of every resources set: the devices it supports, the drag
// offset of those devices and the set's own multivalue groups.

#include "BuildSettings/BuildSettings.h"
#include "Utilities/MathTypes.h"

#include <string>
#include <vector>

namespace ox
{
class CBuildSettings_ResourcesSetBase : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_ResourcesSetBase, CBuildSettings)
public:
    CBuildSettings_ResourcesSetBase();

    // Appends the name of every device preset of the group's platform to
    // "Supported devices" (which is not cleared first).
    void ApplyPlatformDefaults() override;
    // In an edited hierarchy the button "Reset Default Drag Offset Values"
    // resets the drag offset.
    void OnPropertyChange(const CClassField& field) override;

    // The drag offset, mirrored (x negated) for a left-handed profile.
    virtual vec2 GetDragOffset() const;
    // Fills the drag offset from the device presets while it is still unset.
    virtual void EnsureDragOffset();
    // Fills the drag offset from the "DragOffset" of the supported devices'
    // presets, the last one found winning; (0, 0) without any.
    virtual void ResetDragOffset();

    // Some supported device has a preset whose "HD" property reads true.
    bool SupportsHDDevice() const;
    // Copies the set's "Multivalue Groups"; answers "Use custom multivalue groups".
    bool GetCustomMultivalueGroups(std::vector<std::string>& out) const;
    const std::vector<std::string>& GetSupportedDevices() const { return m_SupportedDevices; }
    // The stored drag offset (+infinity while unset).
    const vec2& GetStoredDragOffset() const { return m_DragOffset; }

protected:
    // The "Target platform" of the parent group; 0 without one.
    int32_t GetParentPlatform() const;

private:
    vec2 m_DragOffset;
    std::vector<std::string> m_SupportedDevices;
    bool m_UseCustomMultivalueGroups = false;
    std::vector<std::string> m_MultivalueGroups;
};
} // namespace ox
