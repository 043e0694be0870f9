#pragma once

// The porting manager: finds device presets by id or name and answers the
// device-dependent questions of the game from the current preset.

#include "Utilities/MathTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IDeviceTypeInfo;

class IPortingManager
{
public:
    virtual ~IPortingManager() = default;
    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceById(int32_t id) const = 0;
    // Exact, case-sensitive name; empty for a null or unknown name.
    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const char* name) const = 0;
    // For the stored resource-set names in order: the position of the first
    // text of the list equal to one; -1 when none matches or the list is empty.
    virtual int FindPreferredResourceSet(const std::vector<std::string>& names) const = 0;
    virtual std::vector<std::shared_ptr<IDeviceTypeInfo>> GetAllDevices() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual const std::string& GetText() const = 0;
    // The current preset's "DragOffset" (0:0 without one), x negated for a
    // left-handed player.
    virtual vec2 GetDragOffset() const = 0;
    virtual bool IsSceneZoomAllowed() const = 0;
    // The current preset's "Dictionaries" with ',' turned into ';'.
    virtual std::string GetDictionaries() const = 0;
    virtual void SetResourceSetNames(const std::vector<std::string>& names) = 0;
    virtual void ClearFlag() = 0;
    virtual bool GetFlag() const = 0;
};

class CPortingManager final : public IPortingManager
{
public:
    // The engine core hands over how to reach its current preset and the
    // active profile's left-handed mode; either may be empty.
    CPortingManager(std::function<std::shared_ptr<IDeviceTypeInfo>()> currentDevice,
                    std::function<bool()> leftHanded);

    std::shared_ptr<IDeviceTypeInfo> FindDeviceById(int32_t id) const override;
    std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const char* name) const override;
    int FindPreferredResourceSet(const std::vector<std::string>& names) const override;
    std::vector<std::shared_ptr<IDeviceTypeInfo>> GetAllDevices() const override;
    void SetText(const std::string& text) override { m_Text = text; }
    const std::string& GetText() const override { return m_Text; }
    vec2 GetDragOffset() const override;
    bool IsSceneZoomAllowed() const override { return true; }
    std::string GetDictionaries() const override;
    void SetResourceSetNames(const std::vector<std::string>& names) override { m_ResourceSetNames = names; }
    void ClearFlag() override { m_Flag = false; }
    bool GetFlag() const override { return m_Flag; }

private:
    std::function<std::shared_ptr<IDeviceTypeInfo>()> m_CurrentDevice;
    std::function<bool()> m_LeftHanded;
    std::vector<std::string> m_ResourceSetNames;
    std::string m_Text;
    bool m_Flag = false;
};
} // namespace ox
