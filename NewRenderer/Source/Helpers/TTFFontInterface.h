#pragma once

// Builds and extends font information from TrueType files: creates a font
// for a description, appends characters, renders glyphs into texture pages,
// reports characters a file cannot supply, and starts glyph packing. One
// stateless instance serves the process.

#include "Helpers/FontRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IFontInfo;
class CFontInfo;
class IFontTextureLayout;
class CFreeTypeFontLibrary;
struct CharacterMetric;

// Where failure messages are also written, when set.
class ITextSink
{
public:
    virtual ~ITextSink() = default;
    virtual void WriteText(const char* text) = 0;
};

class ITTFFontInterface
{
public:
    virtual ~ITTFFontInterface() = default;
    virtual void SetReportStream(const std::weak_ptr<ITextSink>& sink) = 0;
    virtual std::shared_ptr<CFreeTypeFontLibrary> CreateLibrary() = 0;
    virtual std::shared_ptr<IFontInfo> Load(const TTFFontDescription& description) = 0;
    virtual bool BuildLayouts(IFontInfo* font, const AtlasSettings& settings) = 0;
    virtual bool BuildLayouts(const std::vector<IFontInfo*>& fonts, const AtlasSettings& settings) = 0;
    virtual bool RenderTextureLayout(std::vector<uint8_t>& bytes, IFontTextureLayout& layout) = 0;
};

class CTTFFontInterface final : public ITTFFontInterface
{
public:
    static CTTFFontInterface& Instance();

    void SetReportStream(const std::weak_ptr<ITextSink>& sink) override;
    std::shared_ptr<CFreeTypeFontLibrary> CreateLibrary() override;
    std::shared_ptr<IFontInfo> Load(const TTFFontDescription& description) override;
    bool BuildLayouts(IFontInfo* font, const AtlasSettings& settings) override;
    bool BuildLayouts(const std::vector<IFontInfo*>& fonts, const AtlasSettings& settings) override;
    bool RenderTextureLayout(std::vector<uint8_t>& bytes, IFontTextureLayout& layout) override;

    // Adds the codes the font lacks, all or nothing; count is how many.
    virtual bool AppendCharset(CFontInfo& font, const CharacterSet& characters, bool renderImages,
                               int32_t& count);
    // Draws every character of the font into its pages that are not baked.
    bool RenderCharacters(CFontInfo& font, bool reserve32Bits);
    // Logs the codes a font file lacks: the printable ones as text, the rest
    // escaped. name may be null.
    void LogMissingText(std::vector<uint32_t> codes, const char* name);
};
} // namespace ox
