#pragma once

// Everything the renderer knows about one font at one size: its metrics, one
// record per character, the texture pages holding the glyphs and the lookup
// from code point to record. Made by loading a font file (current or legacy
// format) or by the TrueType font interface.

#include "Helpers/FontRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace OX_KERNEL_NS
{
class IStreamReader;
class IStreamWriter;
} // namespace OX_KERNEL_NS

namespace ox
{
class CFontTextureLayout;

class IFontInfo
{
public:
    virtual ~IFontInfo() = default;
    virtual const std::string& GetName() const = 0;
    virtual int32_t GetBytesPerPixel() const = 0;
    virtual float GetSize() const = 0;
    virtual float GetOutlineSize() const = 0;
    virtual int16_t GetAscender() const = 0;
    virtual int16_t GetDescender() const = 0;
    virtual int16_t GetLineHeight() const = 0;
    virtual int16_t GetMaxTop() const = 0;
    virtual int16_t GetMinBottom() const = 0;
    virtual std::vector<CharacterMetric>& GetCharacters() = 0;
    virtual std::vector<std::shared_ptr<CFontTextureLayout>>& GetTextureLayouts() = 0;
    // U+00A0 is looked up as U+0020; null when the font has no record.
    virtual CharacterMetric* GetCharacter(uint32_t code) = 0;
    virtual uint32_t GetCharacterFlags(const CharacterMetric& character) const = 0;
    virtual bool Save(const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual bool Load(const std::shared_ptr<IStreamReader>& reader) = 0;
    virtual bool RenderCharacters(bool reserve32Bits) = 0;
    virtual void ReleaseLayoutImages() = 0;
    virtual bool AddCharacters(const CharacterSet& characters, int32_t& added) = 0;
    virtual bool OverrideCharacters(const std::vector<CharacterOverride>& overrides) = 0;
};

class CFontInfo final : public IFontInfo
{
public:
    static constexpr uint32_t FILE_MAGIC = 0xF071DE5Cu;
    static constexpr uint32_t FILE_VERSION = 3;
    // A character record's size in the current font file.
    static constexpr uint16_t RECORD_SIZE = 52;

    CFontInfo();
    ~CFontInfo() override;
    CFontInfo(const CFontInfo&) = delete;
    CFontInfo& operator=(const CFontInfo&) = delete;

    const std::string& GetName() const override { return m_Name; }
    int32_t GetBytesPerPixel() const override { return m_BytesPerPixel; }
    float GetSize() const override { return m_Size; }
    float GetOutlineSize() const override { return m_OutlineSize; }
    int16_t GetAscender() const override { return m_Ascender; }
    int16_t GetDescender() const override { return m_Descender; }
    int16_t GetLineHeight() const override { return m_LineHeight; }
    int16_t GetMaxTop() const override { return m_MaxTop; }
    int16_t GetMinBottom() const override { return m_MinBottom; }
    std::vector<CharacterMetric>& GetCharacters() override { return m_Characters; }
    std::vector<std::shared_ptr<CFontTextureLayout>>& GetTextureLayouts() override { return m_Layouts; }
    CharacterMetric* GetCharacter(uint32_t code) override
    {
        if (code == 0xA0)
            code = 0x20;
        if (code < FLAT_CODES)
            return code < m_FlatMap.size() ? m_FlatMap[code] : nullptr;
        const auto found = m_Map.find(code);
        return found != m_Map.end() ? found->second : nullptr;
    }
    uint32_t GetCharacterFlags(const CharacterMetric& character) const override;
    bool Save(const std::shared_ptr<IStreamWriter>& writer) override;
    bool Load(const std::shared_ptr<IStreamReader>& reader) override;
    bool RenderCharacters(bool reserve32Bits) override;
    void ReleaseLayoutImages() override;
    bool AddCharacters(const CharacterSet& characters, int32_t& added) override;
    bool OverrideCharacters(const std::vector<CharacterOverride>& overrides) override;

    // The index of the layout, appended when the font does not hold it yet.
    uint16_t AddLayout(const std::shared_ptr<CFontTextureLayout>& layout);
    // Re-links handles and characters and rebuilds the code lookup.
    void RebuildLinks();

    std::vector<CharacterHandle>& GetHandles() { return m_Handles; }
    float GetGamma() const { return m_Gamma; }
    float GetScale() const { return m_Scale; }
    bool IsMonochrome() const { return m_Monochrome != 0; }

    void SetName(const std::string& name) { m_Name = name; }
    void SetBytesPerPixel(int32_t bytesPerPixel) { m_BytesPerPixel = bytesPerPixel; }
    void SetSize(float size) { m_Size = size; }
    void SetOutlineSize(float size) { m_OutlineSize = size; }
    void SetGamma(float gamma) { m_Gamma = gamma; }
    void SetScale(float scale) { m_Scale = scale; }
    void SetMonochrome(bool monochrome) { m_Monochrome = monochrome ? 1 : 0; }
    void SetMetrics(int16_t ascender, int16_t descender, int16_t lineHeight);
    void SetMaxTop(int16_t top) { m_MaxTop = top; }
    void SetMinBottom(int16_t bottom) { m_MinBottom = bottom; }

private:
    bool LoadCurrent(IStreamReader& reader);
    bool LoadLegacy(IStreamReader& reader, uint32_t count);
    void FindLegacySource(IStreamReader& reader);
    void TrackExtent(const CharacterMetric& character);

    // Codes below this are looked up in a flat table, the rest in a hash map.
    static constexpr uint32_t FLAT_CODES = 0x800;

    std::string m_Name;
    int32_t m_BytesPerPixel = 1;
    float m_Size = 0.0f;
    float m_OutlineSize = 0.0f;
    float m_Gamma = 1.0f;
    float m_Scale = 1.0f;
    uint8_t m_Monochrome = 0;
    int16_t m_Ascender = 0;
    int16_t m_Descender = 0;
    int16_t m_LineHeight = 0;
    int16_t m_MaxTop = 0;
    int16_t m_MinBottom = 1024;
    std::vector<CharacterHandle> m_Handles;
    std::vector<CharacterMetric> m_Characters;
    std::vector<CharacterMetric*> m_FlatMap;
    std::unordered_map<uint32_t, CharacterMetric*> m_Map;
    std::vector<std::shared_ptr<CFontTextureLayout>> m_Layouts;
    std::vector<uint32_t> m_OverriddenCodes;
    std::vector<CharacterMetric> m_ReplacedCharacters;
};
} // namespace ox
