#pragma once

// Device-preset overrides of an object's properties: for a property, the
// values it takes on particular device presets instead of its own. Each value
// is kept as text, as the property writes and reads it; a vector property's
// value element by element. Properties are named by their full name
// ("Group.Name", or the name alone); preset names are data names and compare
// without regard to ASCII letter case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
struct SPresetOverride
{
    std::string m_Preset;
    // One text for a plain property, one per element for a vector property.
    std::vector<std::string> m_Values;
};

class CPresetOverrides
{
public:
    // The property's overrides in the order their presets were first given;
    // null when it has none.
    const std::vector<SPresetOverride>* Find(std::string_view property) const;
    // Gives the preset its value for the property, replacing an earlier one.
    void Set(std::string_view property, std::string_view preset, std::vector<std::string> values);
    bool IsEmpty() const { return m_Properties.empty(); }

private:
    std::vector<std::pair<std::string, std::vector<SPresetOverride>>> m_Properties;
};
} // namespace ox
