#include "HierarchyAndObjects/PresetOverrides.h"

#include "HierarchyAndObjects/HierarchyObject.h"

#include <algorithm>

namespace ox
{
namespace
{
bool SamePreset(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
} // namespace

const std::vector<SPresetOverride>* CPresetOverrides::Find(std::string_view property) const
{
    for (const auto& [name, overrides] : m_Properties)
    {
        if (name == property)
            return &overrides;
    }
    return nullptr;
}

void CPresetOverrides::Set(std::string_view property, std::string_view preset,
                           std::vector<std::string> values)
{
    auto entry = std::find_if(m_Properties.begin(), m_Properties.end(),
                              [&](const auto& candidate) { return candidate.first == property; });
    if (entry == m_Properties.end())
    {
        entry =
            m_Properties.emplace(m_Properties.end(), std::string(property), std::vector<SPresetOverride>());
    }
    for (SPresetOverride& existing : entry->second)
    {
        if (SamePreset(existing.m_Preset, preset))
        {
            existing.m_Values = std::move(values);
            return;
        }
    }
    entry->second.push_back(SPresetOverride{std::string(preset), std::move(values)});
}

CPresetOverrides& CHierarchyObject::GetPresetOverrides()
{
    if (!m_PresetOverrides)
    {
        m_PresetOverrides = std::make_unique<CPresetOverrides>();
    }
    return *m_PresetOverrides;
}
} // namespace ox
