#include "Interfaces/Resources/GfxFont.h"

#include "Helpers/FontInfo.h"
#include "Helpers/FreeTypeFont.h"
#include "Helpers/TTFFontInterface.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/RendererUtils.h"
#include "LowLevel/Texture.h"
#include "ResourceManagers/FontInstance.h"
#include "ResourceManagers/FontManager.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ox
{
namespace
{
bool LookupDescription(const std::string& name, SGfxFontDescription& description)
{
    return CGfxRenderer::LookupFontDefinition(name, description);
}

float ScaleOf(float size, float genSize)
{
    return genSize != 0.0f ? size / genSize : 1.0f;
}

// One code point; a bad or cut-off sequence is U+FFFD over its first byte.
uint32_t DecodeChecked(const unsigned char* bytes, size_t available, size_t& length)
{
    length = 1;
    const unsigned lead = bytes[0];
    if (lead < 0x80)
        return lead;
    size_t extra = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    else
        return 0xFFFD;
    if (extra >= available)
        return 0xFFFD;
    for (size_t i = 1; i <= extra; ++i)
    {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    length = extra + 1;
    return code;
}

// Calls visit(code, first byte, byte count) for each code point of the text.
template <class Visit> void ForEachCodePoint(const std::string& text, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t position = 0;
    while (position < text.size())
    {
        size_t length = 1;
        const uint32_t code = DecodeChecked(bytes + position, text.size() - position, length);
        if (!visit(code, position, length))
            return;
        position += length;
    }
}

uint32_t CountCodePoints(const std::string& text)
{
    uint32_t count = 0;
    ForEachCodePoint(text, [&count](uint32_t, size_t, size_t) { return ++count, true; });
    return count;
}

bool Differs(float a, float b)
{
    return !(a == b);
}
} // namespace

std::shared_ptr<CGfxFont> CGfxFont::Create(const std::string& name,
                                           const std::shared_ptr<CGfxFontInstance>& instance,
                                           const SGfxFontDescription& description)
{
    std::shared_ptr<CGfxFont> font = MakeOwned<CGfxFont>();
    font->m_name = name;
    font->m_instance = instance;
    font->ApplyDescription(description);
    return font;
}

CGfxFont::~CGfxFont() = default;

float CGfxFont::Scale() const
{
    return ScaleOf(m_size, m_genSize);
}

CGfxFont::SMetrics CGfxFont::ComputeMetrics(const SGfxFontDescription& description) const
{
    const float s = ScaleOf(description.m_Size, description.m_GenSize);
    const float g = s > 0.0f ? 1.0f / s : 1.0f;
    SMetrics m;
    m.baselineOffset = static_cast<int16_t>(RoundToInt(static_cast<float>(description.m_BaselineOffset) * g));
    m.charWidthOffset =
        static_cast<int16_t>(RoundToInt(static_cast<float>(description.m_CharacterWidthOffset) * g));
    const CGfxFontInstance* instance = m_instance.get();
    auto scaled = [s](int16_t value)
    { return static_cast<int16_t>(RoundToInt(static_cast<float>(value) * s)); };
    m.ascender = scaled(instance ? instance->GetAscender() : 0);
    m.descender = scaled(instance ? instance->GetDescender() : 0);
    m.lineHeight = scaled(instance ? instance->GetLineHeight() : 0);
    m.maxTop = scaled(instance ? instance->GetMaxTop() : 0);
    m.minBottom = scaled(instance ? instance->GetMinBottom() : 0);
    if (description.m_HasLineHeight && description.m_LineHeight > 0)
        m.lineHeight = static_cast<int16_t>(description.m_LineHeight);
    if (description.m_HasAscender)
        m.ascender = static_cast<int16_t>(description.m_Ascender);
    if (description.m_HasDescender)
        m.descender = static_cast<int16_t>(description.m_Descender);
    return m;
}

void CGfxFont::ApplyDescription(const SGfxFontDescription& description)
{
    m_size = description.m_Size;
    m_genSize = description.m_GenSize;
    m_outlineSize = description.m_OutlineSize;
    const SMetrics m = ComputeMetrics(description);
    m_baselineOffset = m.baselineOffset;
    m_charWidthOffset = m.charWidthOffset;
    m_ascender = m.ascender;
    m_descender = m.descender;
    m_lineHeight = m.lineHeight;
    m_maxTop = m.maxTop;
    m_minBottom = m.minBottom;
    m_hasShadow = description.m_HasShadow ? 1 : 0;
    m_shadowOffset = description.m_ShadowOffset;
    m_shadowColor = description.m_ShadowColor;
}

void CGfxFont::UpdateMetrics()
{
    SGfxFontDescription description;
    if (LookupDescription(m_name, description))
        ApplyDescription(description);
}

bool CGfxFont::DescriptionChanged() const
{
    SGfxFontDescription d;
    if (!LookupDescription(m_name, d))
        return false;
    const SMetrics m = ComputeMetrics(d);
    const std::string id = GfxFontServices().GetFontKey(d);
    return Differs(d.m_Size, m_size) || Differs(d.m_GenSize, m_genSize) ||
           Differs(d.m_OutlineSize, m_outlineSize) || !m_instance || id != m_instance->GetFontName() ||
           (d.m_HasShadow ? 1 : 0) != m_hasShadow || Differs(d.m_ShadowColor.r, m_shadowColor.r) ||
           Differs(d.m_ShadowColor.g, m_shadowColor.g) || Differs(d.m_ShadowColor.b, m_shadowColor.b) ||
           Differs(d.m_ShadowColor.a, m_shadowColor.a) || Differs(d.m_ShadowOffset.x, m_shadowOffset.x) ||
           Differs(d.m_ShadowOffset.y, m_shadowOffset.y) || m.baselineOffset != m_baselineOffset ||
           m.charWidthOffset != m_charWidthOffset || m.ascender != m_ascender || m.descender != m_descender ||
           m.lineHeight != m_lineHeight;
}

void CGfxFont::Refresh()
{
    if (DescriptionChanged())
        Reload();
}

void CGfxFont::Restore()
{
    if (IsCaptured())
        OnCapture();
}

void CGfxFont::OnCapture()
{
    m_instanceCapture = m_instance ? m_instance->Capture() : nullptr;
}

void CGfxFont::OnRelease()
{
    m_instanceCapture.reset();
}

void CGfxFont::Reload()
{
    CharacterSet characters;
    if (IsCaptured() && m_instance)
        characters = m_instance->CopyCharacters();
    m_instanceCapture.reset();
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    CGfxFontManager* manager = renderer ? renderer->GetFontManager() : nullptr;
    if (manager && m_instance)
    {
        manager->ReleaseInstance(m_instance->GetFontName());
        const std::shared_ptr<CGfxFont> made = manager->Create(m_name);
        if (made && made->m_instance)
        {
            m_instance = made->m_instance;
            if (!characters.empty())
                m_instance->AddCharacters(characters);
            m_instanceCapture = m_instance->Capture();
        }
    }
    UpdateMetrics();
}

bool CGfxFont::CreateMissingCharacters(const CharacterSet& characters)
{
    if (!m_instance)
    {
        OX_LOG_ERROR("ox::CGfxFont::CreateMissingCharacters", 0,
                     "No instance when adding characters to font %s", m_name.c_str());
        return false;
    }
    return m_instance->AddCharacters(characters);
}

bool CGfxFont::HasCharacters(const std::string& text) const
{
    std::set<uint32_t> codes;
    ForEachCodePoint(text, [&codes](uint32_t code, size_t, size_t) { return codes.insert(code), true; });
    return std::all_of(codes.begin(), codes.end(),
                       [this](uint32_t code) { return m_instance && m_instance->HasCharacter(code); });
}

void CGfxFont::CollectMissingCharacters(const std::string& text, CharacterSet& characters) const
{
    ForEachCodePoint(text,
                     [this, &characters](uint32_t code, size_t, size_t)
                     {
                         if (!m_instance || !m_instance->HasCharacter(code))
                             characters.insert(code);
                         return true;
                     });
}

bool CGfxFont::CanRenderCharacter(uint32_t code) const
{
    const std::shared_ptr<IFontInfo> info = m_instance ? m_instance->GetFontInfo() : nullptr;
    if (!info)
        return false;
    if (info->GetCharacter(code))
        return true;
    const std::shared_ptr<CFreeTypeFontLibrary> library = CTTFFontInterface::Instance().CreateLibrary();
    const std::shared_ptr<ITTFFont> face = library ? library->OpenFont(info->GetName()) : nullptr;
    return face && face->HasChar(code);
}

float CGfxFont::Advance(const CharacterMetric& glyph) const
{
    return static_cast<float>(m_charWidthOffset + glyph.advance) * Scale();
}

float CGfxFont::Extent(const CharacterMetric& glyph) const
{
    return static_cast<float>(glyph.left + glyph.width) * Scale();
}

void CGfxFont::MeasureGlyphs(const std::string& text, uint32_t utf8Count, float* positions,
                             float* widths) const
{
    const uint32_t available = CountCodePoints(text);
    if (available < utf8Count)
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "ox::CGfxFont::MeasureGlyphs",
                          "utf::distance(text.begin(), text.end()) >= (int)utf8Count");
        utf8Count = available;
    }
    float pen = 0.0f;
    uint32_t index = 0;
    ForEachCodePoint(text,
                     [&](uint32_t code, size_t, size_t)
                     {
                         if (index >= utf8Count)
                             return false;
                         const CharacterMetric& glyph = GetCharacter(code);
                         if (positions)
                             positions[index] = pen;
                         if (widths)
                             widths[index] = Extent(glyph);
                         pen += Advance(glyph);
                         ++index;
                         return true;
                     });
}

void CGfxFont::MeasureGlyphsRaw(const std::string& text, uint32_t count, float* positions,
                                float* widths) const
{
    if (text.size() < count)
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "ox::CGfxFont::MeasureGlyphsRaw", "text.size() >= count");
        count = static_cast<uint32_t>(text.size());
    }
    const std::string measured = text.substr(0, count);
    float pen = 0.0f;
    ForEachCodePoint(measured,
                     [&](uint32_t code, size_t start, size_t length)
                     {
                         const CharacterMetric& glyph = GetCharacter(code);
                         const float extent = Extent(glyph);
                         for (size_t i = start; i < start + length; ++i)
                         {
                             if (positions)
                                 positions[i] = pen;
                             if (widths)
                                 widths[i] = extent;
                         }
                         pen += Advance(glyph);
                         return true;
                     });
}

float CGfxFont::MeasureText(const std::string& text, float* top, float* bottom) const
{
    return MeasureText(UINT32_MAX, text, top, bottom, false);
}

float CGfxFont::MeasureText(uint32_t utf8Count, const std::string& text, float* top, float* bottom) const
{
    return MeasureText(utf8Count, text, top, bottom, true);
}

float CGfxFont::MeasureText(uint32_t utf8Count, const std::string& text, float* top, float* bottom,
                            bool checkCount) const
{
    // One pass in whole generation pixels, scaled once at the end.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t position = 0;
    uint32_t index = 0;
    int32_t width = 0;
    int highest = 0;
    int lowest = 0;
    const CharacterMetric* last = nullptr;
    uint32_t lastCode = 0;
    const bool extent = top || bottom;
    while (index < utf8Count && position < size)
    {
        uint32_t code = bytes[position];
        size_t length = 1;
        if (code >= 0x80)
            code = DecodeChecked(bytes + position, size - position, length);
        position += length;
        const CharacterMetric& glyph = GetCharacter(code);
        width += m_charWidthOffset + glyph.advance;
        if (extent)
        {
            highest = std::max<int>(highest, glyph.top);
            lowest = std::min<int>(lowest, glyph.top - glyph.height);
        }
        last = &glyph;
        lastCode = code;
        ++index;
    }
    if (checkCount && index < utf8Count)
    {
        // Measuring on would walk past the text: what is there is measured.
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "ox::CGfxFont::MeasureText",
                          "utf::distance(text.begin(), text.end()) >= (int)utf8Count");
    }
    // The last character ends where its glyph ends, unless it is a space.
    if (last && lastCode != ' ')
        width += last->left + last->width - (m_charWidthOffset + last->advance);
    const float s = Scale();
    if (top)
        *top = static_cast<float>(highest) * s;
    if (bottom)
        *bottom = static_cast<float>(lowest) * s;
    return static_cast<float>(width) * s;
}

uint32_t CGfxFont::GetCharacterFlags(const CharacterMetric& character) const
{
    return m_instance ? m_instance->GetCharacterFlags(character) : 0;
}

int32_t CGfxFont::GetTexturePageCount() const
{
    return m_instance ? m_instance->GetTexturePageCount() : 0;
}

std::shared_ptr<cTexture> CGfxFont::GetTexture(int32_t page) const
{
    return m_instance ? m_instance->GetTexture(page) : nullptr;
}

std::shared_ptr<cTexture> CGfxFont::GetAlphaTexture(int32_t page) const
{
    return m_instance ? m_instance->GetAlphaTexture(page) : nullptr;
}

bool CGfxFont::HasAlphaTexture(int32_t page) const
{
    return m_instance && m_instance->HasAlphaTexture(page);
}

int32_t CGfxFont::GetTextureGeneration() const
{
    return m_instance ? m_instance->GetTextureGeneration() : 0;
}

int16_t CGfxFont::GetRawAscender() const
{
    return m_instance ? m_instance->GetAscender() : 0;
}

uint32_t CGfxFont::GetShadowColorArgb(const color& value) const
{
    color packed = m_shadowColor;
    packed.a = std::clamp(value.a, 0.0f, 1.0f) * std::clamp(m_shadowColor.a, 0.0f, 1.0f);
    return RenderUtil::ColorToArgb(packed);
}
} // namespace ox
