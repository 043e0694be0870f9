#pragma once

// TrueType and OpenType faces through FreeType: a library opens faces from
// the game's files; a face set to one size (with an optional outline made by
// strokers) answers glyph metrics and renders the current glyph into a
// caller's pixel buffer.

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
class ITTFFont
{
public:
    virtual ~ITTFFont() = default;
    virtual bool Init(float size, float outline, bool render, bool monochrome, float gamma) = 0;
    virtual int32_t GetAscender() const = 0;
    virtual int32_t GetDescender() const = 0;
    virtual int32_t GetLineHeight() const = 0;
    virtual int32_t GetBytesPerPixel() const = 0;
    virtual int16_t GetAdvance() const = 0;
    virtual int32_t GetLeft() const = 0;
    virtual int32_t GetTop() const = 0;
    virtual int32_t GetGlyphHeight() const = 0;
    virtual int32_t GetGlyphWidth() const = 0;
    virtual std::string GetFileName() const = 0;
    // 0 loaded (the code may have become its replacement), 1 no glyph, 2
    // FreeType failed.
    virtual int32_t LoadChar(uint32_t& code) = 0;
    virtual bool HasChar(uint32_t code) const = 0;
    virtual bool RenderGlyph(uint8_t* destination, uint32_t size, int32_t pitch, uint32_t bodyColor,
                             uint32_t outlineColor) = 0;
};

class ITTFFontLibrary
{
public:
    virtual ~ITTFFontLibrary() = default;
    virtual std::shared_ptr<ITTFFont> OpenFont(const std::string& path) = 0;
};

class CFreeTypeFontLibrary final : public ITTFFontLibrary
{
public:
    // Empty when FreeType cannot start.
    static std::shared_ptr<CFreeTypeFontLibrary> Create();
    ~CFreeTypeFontLibrary() override;

    // The file opened through the game's file system; empty on failure.
    std::shared_ptr<ITTFFont> OpenFont(const std::string& path) override;
    // A face read from a stream already open; empty on failure.
    std::shared_ptr<ITTFFont> OpenStream(const std::shared_ptr<IStream>& stream, const std::string& path);

    // FT_Library; kept opaque so that callers need no FreeType header.
    void* GetHandle() const { return m_Library; }

private:
    CFreeTypeFontLibrary() = default;

    std::weak_ptr<CFreeTypeFontLibrary> m_Self;
    void* m_Library = nullptr;
};

// A glyph's coverage mapped to alpha: the square-root curve until a gamma
// other than 1 replaces it.
struct SCoverageTable
{
    SCoverageTable();
    void SetGamma(float gamma);
    uint8_t m_Values[256];
};
} // namespace ox
