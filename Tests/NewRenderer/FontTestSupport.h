#pragma once

// Font tests: the TrueType face opened from disk, records placed by hand.

#include "Helpers/FontInfo.h"
#include "IO/MemoryStream.h"
#include "Interfaces/GfxFontServices.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace ox::test
{
inline const char* TestFontPath()
{
    return OX_TEST_FONT_PATH;
}

// Game files are files on disk while in scope; counts what is opened.
class ScopedDiskFonts
{
public:
    ScopedDiskFonts()
    {
        GfxFontServices().m_OpenFile = [this](const std::string& path) -> std::shared_ptr<IStream>
        {
            ++m_Opened;
            // Fonts name their file without its folder.
            std::string full = path;
            if (full.find('/') == std::string::npos)
            {
                const std::string folder = TestFontPath();
                full = folder.substr(0, folder.rfind('/') + 1) + path;
            }
            std::ifstream file(full, std::ios::binary);
            if (!file)
                return nullptr;
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            return Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true,
                                            path.c_str());
        };
    }
    ~ScopedDiskFonts() { GfxFontServices() = SGfxFontServices(); }

    int m_Opened = 0;
};

// The renderer's description of fontName is the face source at size, with
// the printable ASCII characters; other names have none.
inline void DescribeDiskFace(const std::string& fontName, const std::string& source, float size)
{
    SGfxFontServices& fonts = GfxFontServices();
    fonts.m_LookupFontDefinition = [fontName, source, size](const std::string& name, SGfxFontDescription& out)
    {
        if (name != fontName)
            return false;
        out.m_Source = source;
        out.m_Size = size;
        out.m_GenSize = size;
        return true;
    };
    fonts.m_GetFaceCharacters = [](const std::string&, float, float, CharacterSet& set)
    {
        for (char c = ' '; c <= '~'; ++c)
            set.insert(static_cast<uint32_t>(c));
        return true;
    };
}

inline CharacterMetric Glyph(uint32_t code, int16_t width, int16_t height, int16_t x = -1, int16_t y = -1)
{
    CharacterMetric glyph;
    glyph.code = code;
    glyph.width = width;
    glyph.height = height;
    glyph.top = height;
    glyph.advance = static_cast<int16_t>(width + 1);
    glyph.x = x;
    glyph.y = y;
    return glyph;
}
} // namespace ox::test
