#pragma once

// What the font classes ask of the engine core: the font descriptions by
// name, the key of a description, the characters a face must hold and the
// files of the game. The engine core fills this in when it starts; until then
// (and in tests) the defaults answer as a headless engine without a project:
// no descriptions, the standard key, no characters, baked fonts used.

#include "Helpers/FontRecords.h"
#include "Utilities/MathTypes.h"

#include "KernelNamespace.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
// The engine core's font definition as the renderer reads it.
struct SGfxFontDescription
{
    std::string m_Source;
    float m_Size = 12.0f;
    float m_GenSize = 12.0f;
    float m_OutlineSize = 0.0f;
    int32_t m_LineHeight = 0;
    bool m_HasLineHeight = false;
    int32_t m_Ascender = 0;
    bool m_HasAscender = false;
    int32_t m_Descender = 0;
    bool m_HasDescender = false;
    int32_t m_BaselineOffset = 0;
    int32_t m_CharacterWidthOffset = 0;
    vec2 m_ShadowOffset{0.0f, 0.0f};
    bool m_HasShadow = false;
    color m_ShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_Dynamic = false;
    bool m_Mono = false;
    float m_Gamma = 1.0f;
    CharacterSet m_Characters;
};

// The source upper-cased with '.' made '_', then "_" and the generation size
// in 1/64 pixel, then "_O" and the outline in 1/64 pixel when there is one:
// "ARIAL_TTF_768", "ARIAL_TTF_768_O96".
std::string MakeFontKey(const std::string& source, float genSize, float outlineSize);

struct SGfxFontServices
{
    // The description of a font name; false when the project has none.
    std::function<bool(const std::string&, SGfxFontDescription&)> m_LookupFontDefinition;
    // The instance id of a description (also the legacy loader's baked font
    // name); MakeFontKey when unset.
    std::function<std::string(const SGfxFontDescription&)> m_GetFontKey;
    // Adds the characters the project's texts need of a face (source,
    // generation size, outline); false when there are none.
    std::function<bool(const std::string&, float, float, CharacterSet&)> m_GetFaceCharacters;
    // Every file of the game whose name matches the regular expression.
    std::function<std::vector<std::string>(const std::string&)> m_FindFiles;
    // Opens a game file for reading; unset: through the renderer's core.
    std::function<std::shared_ptr<IStream>(const std::string&)> m_OpenFile;
    // Baked font data (".desc") is not used and baked pages are reloaded.
    bool m_SkipBakedFonts = false;

    std::string GetFontKey(const SGfxFontDescription& description) const;
    std::shared_ptr<IStream> OpenFile(const std::string& path) const;
};

// The process-wide services; change them only while no font loads.
SGfxFontServices& GfxFontServices();
} // namespace ox
