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

    bool operator==(const STextIconFrame&) const = default;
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
    // Empty once the definition was removed; a definition that goes without
    // telling its registry leaves an expired pointer, never a dangling one.
    std::weak_ptr<CTextIconDefinition> m_Definition;
    std::vector<uint32_t> m_CodePoints;
    int32_t m_CurrentFrame = 0;
    int32_t m_FrameCount = 0;
    int32_t m_TotalDuration = 0;
    // Kernel milliseconds from which the animation counts (0: the clock's
    // start, so icons never restarted run in step).
    uint32_t m_AnimationStart = 0;
    // The next animation step starts the animation again.
    bool m_Restart = false;

    bool IsOf(const CTextIconDefinition& definition) const;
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
    int32_t GetTextureWidth() const { return m_TextureWidth; }
    int32_t GetTextureHeight() const { return m_TextureHeight; }
    bool IsRegistered() const { return m_Registered; }
    // Set when loading frames changed the definition; the registry's rebuild
    // clears it.
    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }

    // The frames of the named image: the whole image when the renderer knows
    // it, else the entries of its animated-image description; none (and an
    // empty "Texture") when neither reads. Nothing changes without a
    // renderer.
    void LoadFrames(const std::string& imageName);

    // A fresh definition registers with its registry; a loaded one loads its
    // frames first.
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    // Moves and renames take the record along: it leaves the old registry
    // (or name) and is added under the new one.
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnParentMoved(CHierarchyObject& moved, int depth) override;
    bool SetName(std::string_view name) override;
    // "Texture" reloads the frames, "Base Line" republishes.
    void OnPropertyChange(const CClassField& field) override;
    // Leaves its registry's record to the next rebuild.
    void Deinitialize(uint32_t reason) override;

private:
    std::string m_Texture;
    bool m_IgnoreFontColor = true;
    bool m_UseFontSize = false;
    float m_BaseLine = 0.0f;
    bool m_Registered = false;
    bool m_Changed = false;
    int32_t m_TextureWidth = 0;
    int32_t m_TextureHeight = 0;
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
    // Registers, then rebuilds once the last icon a project load waits for
    // has come.
    void AddIcon(CTextIconDefinition& definition);
    // In tools only (the hierarchy's state flag): the published record of the
    // definition waits again and the set is rebuilt.
    void OnIconChanged(const CTextIconDefinition& definition);
    // The record of the definition fails and loses it; the next rebuild
    // drops it.
    void RemoveIcon(const CTextIconDefinition& definition);
    // The published record of the definition starts its animation again.
    void RestartIconAnimation(const CTextIconDefinition& definition);

    // Publishes the waiting records (code points, dictionary keys, glyphs)
    // and drops the failed ones; postponed while there is no dictionary.
    void Validate();
    // Moves every animated icon to the frame the kernel clock is in.
    void UpdateAnimations();
    // Reloads the frames of every published icon and rebuilds.
    void RefreshChangedIcons();

    std::vector<STextIconRecord>& GetRecords() { return m_IconRecords; }
    const std::vector<STextIconRecord>& GetRecords() const { return m_IconRecords; }
    bool AreIconsDirty() const { return m_IconsDirty; }
    int32_t GetPendingIconCount() const { return m_PendingIconCount; }

    void OnCreate(bool loaded) override;
    // Rebuilds, then waits for the icons of the "Icons" list to register.
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void Update(float deltaTime) override;

    static std::string GetFrameKey(const STextIconRecord& record, int32_t frame);
    static std::string GetFrameMacro(const STextIconRecord& record, int32_t frame);
    static std::string CodePointToUtf8(uint32_t codePoint);

    // The rebuild's allocator: the first candidate of the symbol blocks, from
    // `from` on, that is neither in use nor handed out; 0 when none is left.
    static uint32_t FindFreeCodePoint(const std::unordered_set<uint32_t>& taken, uint32_t from = 0);

private:
    STextIconRecord* FindRecord(const CTextIconDefinition& definition);
    // Gives every frame of the waiting record a code point and publishes its
    // keys; false (the record failed) when the code points ran out.
    bool PublishRecord(STextIconRecord& record, std::unordered_set<uint32_t>& inUse, uint32_t& cursor);
    void RemoveRecordKeys(const STextIconRecord& record, int32_t frameCount);
    void PublishGlyphs();

    bool m_RefreshRequest = false;
    bool m_IconsDirty = false;
    std::vector<STextIconRecord> m_IconRecords;
    int32_t m_PendingIconCount = -1;
};
} // namespace ox
