#include "Core/PortingManager.h"

#include "Core/DeviceTypeInfo.h"
#include "RTTI/ValueText.h"

#include <algorithm>
#include <cstring>

namespace ox
{
CPortingManager::CPortingManager(std::function<std::shared_ptr<IDeviceTypeInfo>()> currentDevice,
                                 std::function<bool()> leftHanded)
    : m_CurrentDevice(std::move(currentDevice)), m_LeftHanded(std::move(leftHanded))
{
}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::FindDeviceById(int32_t id) const
{
    for (const auto& device : GetStaticDeviceTypeInfoList())
    {
        if (device->GetId() == id)
            return device;
    }
    return nullptr;
}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::FindDeviceByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& device : GetStaticDeviceTypeInfoList())
    {
        if (device->GetName() == name)
            return device;
    }
    return nullptr;
}

int CPortingManager::FindPreferredResourceSet(const std::vector<std::string>& names) const
{
    if (names.empty())
        return -1;
    for (const std::string& stored : m_ResourceSetNames)
    {
        const auto found = std::find(names.begin(), names.end(), stored);
        if (found != names.end())
            return static_cast<int>(found - names.begin());
    }
    return -1;
}

std::vector<std::shared_ptr<IDeviceTypeInfo>> CPortingManager::GetAllDevices() const
{
    return GetStaticDeviceTypeInfoList();
}

vec2 CPortingManager::GetDragOffset() const
{
    vec2 offset{0.0f, 0.0f};
    const std::shared_ptr<IDeviceTypeInfo> device = m_CurrentDevice ? m_CurrentDevice() : nullptr;
    if (const char* text = device ? device->GetProperty("DragOffset") : nullptr)
        offset = StringToVec2(text, std::strlen(text));
    if (m_LeftHanded && m_LeftHanded())
        offset.x = -offset.x;
    return offset;
}

std::string CPortingManager::GetDictionaries() const
{
    const std::shared_ptr<IDeviceTypeInfo> device = m_CurrentDevice ? m_CurrentDevice() : nullptr;
    const char* text = device ? device->GetProperty("Dictionaries") : nullptr;
    std::string dictionaries = text != nullptr ? text : "";
    std::replace(dictionaries.begin(), dictionaries.end(), ',', ';');
    return dictionaries;
}
} // namespace ox
