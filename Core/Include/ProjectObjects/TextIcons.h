#pragma once

// Text icons: small pictures drawn inside texts. The project's registry
// gives every frame of every icon a code point of its own, taken from
// Unicode symbol blocks, and publishes a dictionary entry per frame (its key
// "<icon>_FRAME_<n>" to the code point's UTF-8 text) and per icon (the icon's
// name to "$(<key of its current frame>)").

#include "HierarchyAndObjects/HierarchyObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace ox
{
class CTextIconDefinition;

struct STextIconFrame
{
    int32_t m_Duration = 0; // milliseconds
    std::string m_TextureName;
    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// One published frame, as the renderer draws it.
struct STextIconGlyph
{
    uint32_t m_CodePoint = 0;
    std::string m_TextureName;
    float m_BaseLine = 0.0f;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Right = 0;  // texture width - left - width
    int32_t m_Bottom = 0; // texture height - top - height
    uint8_t m_Flags = 0;  // bit 0 "Ignore Font Color", bit 1 "Use Font Size"
};

// One record per icon name.
struct STextIconRecord
{
    enum EState : int32_t
    {
        Published = 0,
        // New or changed: the next rebuild publishes it.
        Waiting = 1,
        // Failed or removed: the next rebuild drops it.
        Failed = 2,
    };

    std::string m_Name;
    int32_t m_State = Waiting;
    // Null once the definition was removed.
    CTextIconDefinition* m_Definition = nullptr;
    std::vector<uint32_t> m_CodePoints;
    int32_t m_CurrentFrame = 0;
    int32_t m_FrameCount = 0;
    int32_t m_TotalDuration = 0;
    // Kernel milliseconds from which the animation counts.
    int32_t m_AnimationStart = 0;
    // The next animation step starts the animation again.
    bool m_Restart = false;
};

class CTextIconDefinition : public CHierarchyObject
{
    OX_RTTI_CLASS(CTextIconDefinition, CHierarchyObject)
public:
    CTextIconDefinition();
    ~CTextIconDefinition() override;

    const std::string& GetTexture() const { return m_Texture; }
    bool IsIgnoreFontColor() const { return m_IgnoreFontColor; }
    bool IsUseFontSize() const { return m_UseFontSize; }
    float GetBaseLine() const { return m_BaseLine; }
    const std::vector<STextIconFrame>& GetFrames() const { return m_Frames; }

    // Leaves its registry's record to the next rebuild.
    void Deinitialize(uint32_t reason) override;

private:
    std::string m_Texture;
    bool m_IgnoreFontColor = true;
    bool m_UseFontSize = false;
    float m_BaseLine = 0.0f;
    std::vector<STextIconFrame> m_Frames;
};

class CProject_TextIcons : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_TextIcons, CHierarchyObject)
public:
    CProject_TextIcons();
    ~CProject_TextIcons() override;

    // The nearest registry above the definition; null when none.
    static CProject_TextIcons* FindRegistry(const CHierarchyObject& definition);

    // Adds the definition's record, or re-registers the record of its name
    // (waiting again, pointing at this definition).
    void RegisterIcon(CTextIconDefinition& definition);
    // The record of the definition fails and loses it; the next rebuild
    // drops it.
    void RemoveIcon(const CTextIconDefinition& definition);
    // The published record of the definition starts its animation again.
    void RestartIconAnimation(const CTextIconDefinition& definition);

    std::vector<STextIconRecord>& GetRecords() { return m_IconRecords; }
    const std::vector<STextIconRecord>& GetRecords() const { return m_IconRecords; }
    bool AreIconsDirty() const { return m_IconsDirty; }

    // Restarted animations take the current time as their start.
    void Update(float deltaTime) override;

    static std::string GetFrameKey(const STextIconRecord& record, int32_t frame);
    static std::string GetFrameMacro(const STextIconRecord& record, int32_t frame);
    static std::string CodePointToUtf8(uint32_t codePoint);

    // The rebuild's allocator: the first candidate of the symbol blocks, from
    // `from` on, that is neither in use nor handed out; 0 when none is left.
    static uint32_t FindFreeCodePoint(const std::unordered_set<uint32_t>& taken, uint32_t from = 0);

private:
    bool m_RefreshRequest = false;
    bool m_IconsDirty = false;
    std::vector<STextIconRecord> m_IconRecords;
    std::vector<STextIconGlyph> m_GlyphRecords;
};
} // namespace ox
