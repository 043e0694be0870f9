#pragma once

// The table that gives each cursor type its image file, hot spot, hot-spot
// type and hint offset; it registers itself with the cursor as the standard
// or the custom preset.

#include "Cursor/CursorInfo.h"
#include "Cursor/CursorType.h"
#include "HierarchyAndObjects/HierarchyObject.h"

#include <array>

namespace ox
{
struct SCursorPresetEntry
{
    std::string fileName;
    vec2 hotSpot;
    int32_t hotSpotType = 0;
    vec2 hintContextOffset;
};

class CCursorPreset : public CHierarchyObject
{
    OX_RTTI_CLASS(CCursorPreset, CHierarchyObject)
public:
    void Deinitialize(uint32_t reason) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;

    // Copies the type's entry into a request named by a cursor type; false
    // (and nothing copied) for any other name.
    bool FillCursorInfo(SCursorInfo& info) const;

    bool IsCustomPreset() const { return m_IsCustomPreset; }
    SCursorPresetEntry& Entry(ECursorType::TYPE type) { return m_Entries[static_cast<size_t>(type)]; }

private:
    void Register(bool on);

    bool m_IsCustomPreset = false;
    std::array<SCursorPresetEntry, ECursorType::Count> m_Entries;
};
} // namespace ox
