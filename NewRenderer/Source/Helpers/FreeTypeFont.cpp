#include "Helpers/FreeTypeFont.h"

#include "IO/IStream.h"
#include "Interfaces/GfxFontServices.h"
#include "Utilities/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

namespace ox
{
namespace
{
FT_Library Lib(const CFreeTypeFontLibrary& library)
{
    return static_cast<FT_Library>(library.GetHandle());
}

// The game file FreeType reads on demand through its stream callbacks.
class CFreeTypeFileStream
{
public:
    CFreeTypeFileStream(std::shared_ptr<IStream> stream, std::string path)
        : m_Stream(std::move(stream)), m_Path(std::move(path))
    {
        m_Record.base = nullptr;
        m_Record.size = m_Stream->GetSize();
        m_Record.pos = 0;
        m_Record.descriptor.pointer = this;
        m_Record.read = &Read;
        m_Record.close = &Close;
    }

    FT_StreamRec m_Record{};
    std::shared_ptr<IStream> m_Stream;
    std::string m_Path;

private:
    static unsigned long Read(FT_Stream record, unsigned long offset, unsigned char* buffer,
                              unsigned long count)
    {
        auto* self = static_cast<CFreeTypeFileStream*>(record->descriptor.pointer);
        if (!self->m_Stream)
            return count == 0 ? 1 : 0;
        if (offset != record->pos || offset != self->m_Stream->Tell())
        {
            if (offset > 0x7FFFFFFFul ||
                !self->m_Stream->Seek(static_cast<int32_t>(offset), STREAM_SEEK_BEGIN))
                return count == 0 ? 1 : 0;
        }
        if (count == 0)
            return 0;
        const uint32_t wanted = static_cast<uint32_t>(std::min<unsigned long>(count, 0xFFFFFFFFul));
        return self->m_Stream->Read(buffer, wanted);
    }

    static void Close(FT_Stream record)
    {
        auto* self = static_cast<CFreeTypeFileStream*>(record->descriptor.pointer);
        self->m_Stream.reset();
    }
};

class CFreeTypeStroker
{
public:
    // None for a radius below 1 or when the library is gone.
    static std::shared_ptr<CFreeTypeStroker> Create(const std::weak_ptr<CFreeTypeFontLibrary>& library,
                                                    float radius)
    {
        if (radius < 1.0f)
            return nullptr;
        std::shared_ptr<CFreeTypeFontLibrary> owner = library.lock();
        if (!owner)
            return nullptr;
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(Lib(*owner), &stroker) != 0)
            return nullptr;
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(radius * 64.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        auto result = std::make_shared<CFreeTypeStroker>();
        result->m_Stroker = stroker;
        result->m_Library = std::move(owner);
        return result;
    }
    ~CFreeTypeStroker()
    {
        if (m_Stroker)
            FT_Stroker_Done(m_Stroker);
    }

    FT_Stroker m_Stroker = nullptr;
    std::shared_ptr<CFreeTypeFontLibrary> m_Library;
};

// Blit modes: 0 coverage into a 1-byte page; 1 colour with coverage as alpha;
// 2 colour, alpha raised to the coverage; 3 colour blended over what is there.
enum EBlitMode
{
    BLIT_COVERAGE = 0,
    BLIT_SET = 1,
    BLIT_STROKE = 2,
    BLIT_BLEND = 3,
};

struct SBlitTarget
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 0;
};

// Source and destination pairs: the glyph slot's replacements for codes a face
// may lack.
struct SReplacement
{
    uint32_t source;
    uint32_t replacement;
};

constexpr SReplacement kReplacements[] = {
    {0x201C, 0x22}, {0x201D, 0x22}, {0x201E, 0x22}, {0x201F, 0x22}, {0x2033, 0x22}, {0x2036, 0x22},
    {0x2018, 0x27}, {0x2019, 0x27}, {0x201A, 0x27}, {0x201B, 0x27}, {0x2032, 0x27}, {0x2035, 0x27},
    {0x2010, 0x2D}, {0x2011, 0x2D}, {0x2012, 0x2D}, {0x2013, 0x2D}, {0x2014, 0x2D}, {0x2015, 0x2D},
    {0x00A0, 0x20}, {0x1680, 0x20}, {0x180E, 0x20}, {0x2000, 0x20}, {0x2001, 0x20}, {0x2002, 0x20},
    {0x2003, 0x20}, {0x2004, 0x20}, {0x2005, 0x20}, {0x2006, 0x20}, {0x2007, 0x20}, {0x2008, 0x20},
    {0x2009, 0x20}, {0x200A, 0x20}, {0x200B, 0x20}, {0x202F, 0x20}, {0x205F, 0x20}, {0x3000, 0x20},
    {0xFEFF, 0x20},
};
static_assert(sizeof(kReplacements) / sizeof(kReplacements[0]) == 37);

class CFreeTypeFont final : public ITTFFont
{
public:
    ~CFreeTypeFont() override
    {
        if (m_Face)
            FT_Done_Face(m_Face);
        m_Face = nullptr;
        m_Outer.reset();
        m_Inner.reset();
        m_Library.reset();
        m_FileStream.reset();
    }

    bool Open(const std::shared_ptr<CFreeTypeFontLibrary>& library, std::unique_ptr<CFreeTypeFileStream> file)
    {
        m_Library = library;
        m_FileStream = std::move(file);
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &m_FileStream->m_Record;
        if (FT_Open_Face(Lib(*library), &args, 0, &m_Face) != 0)
        {
            m_Face = nullptr;
            return false;
        }
        return FT_Select_Charmap(m_Face, FT_ENCODING_UNICODE) == 0;
    }

    bool Init(float size, float outline, bool render, bool monochrome, float gamma) override
    {
        if (!m_Face || !(size > 0.0f) || size > 4096.0f ||
            FT_Set_Char_Size(m_Face, 0, static_cast<FT_F26Dot6>(size * 64.0f), 96, 96) != 0)
            return false;
        if (outline > 0.0f)
            m_Outline = std::min({outline, size / 3.5f + 1.0f, 255.0f});
        m_Render = render;
        m_Monochrome = monochrome;
        m_Size = size;
        m_Coverage.SetGamma(gamma);

        m_Outer.reset();
        m_Inner.reset();
        if (!m_Render || m_Outline == 0.0f)
            return true;
        m_Outer = CFreeTypeStroker::Create(m_Library, m_Outline);
        if (!m_Outer)
            return true;
        if (m_Outline > 4.0f && m_Outline > size * 0.25f)
            m_Inner = CFreeTypeStroker::Create(m_Library, std::min(4.0f, size * 0.25f));
        return true;
    }

    int32_t GetAscender() const override { return m_Face ? m_Face->size->metrics.ascender >> 6 : 0; }
    int32_t GetDescender() const override { return m_Face ? m_Face->size->metrics.descender >> 6 : 0; }
    int32_t GetLineHeight() const override { return m_Face ? m_Face->size->metrics.height >> 6 : 0; }
    int32_t GetBytesPerPixel() const override { return m_Outline > 0.0f ? 4 : 1; }
    int16_t GetAdvance() const override
    {
        return m_Glyph ? static_cast<int16_t>((m_Glyph->advance.x >> 6) + OutlinePixels() / 2) : 0;
    }
    int32_t GetLeft() const override
    {
        return m_Glyph ? static_cast<int32_t>(m_Glyph->metrics.horiBearingX >> 6) - OutlinePixels() : 0;
    }
    int32_t GetTop() const override
    {
        return m_Glyph ? static_cast<int32_t>(m_Glyph->metrics.horiBearingY >> 6) + OutlinePixels() : 0;
    }
    int32_t GetGlyphHeight() const override
    {
        return m_Glyph ? static_cast<int32_t>(m_Glyph->metrics.height >> 6) + 2 * OutlinePixels() : 0;
    }
    int32_t GetGlyphWidth() const override
    {
        return m_Glyph ? static_cast<int32_t>(m_Glyph->metrics.width >> 6) + 2 * OutlinePixels() : 0;
    }
    std::string GetFileName() const override { return m_FileStream ? m_FileStream->m_Path : std::string(); }

    int32_t LoadChar(uint32_t& code) override
    {
        m_Glyph = nullptr;
        if (!m_Face)
            return 2;
        FT_UInt index = FT_Get_Char_Index(m_Face, code);
        if (index == 0)
        {
            for (const SReplacement& row : kReplacements)
            {
                if (row.source != code)
                    continue;
                index = FT_Get_Char_Index(m_Face, row.replacement);
                if (index != 0)
                {
                    code = row.replacement;
                    break;
                }
            }
            if (index == 0)
                return 1;
        }
        if (FT_Load_Glyph(m_Face, index, FT_LOAD_CROP_BITMAP) != 0)
            return 2;
        m_Glyph = m_Face->glyph;
        return m_Glyph ? 0 : 2;
    }

    bool HasChar(uint32_t code) const override
    {
        if (!m_Face)
            return false;
        if (FT_Get_Char_Index(m_Face, code) != 0)
            return true;
        for (const SReplacement& row : kReplacements)
        {
            if (row.source == code && FT_Get_Char_Index(m_Face, row.replacement) != 0)
                return true;
        }
        return false;
    }

    bool RenderGlyph(uint8_t* destination, uint32_t size, int32_t pitch, uint32_t bodyColor,
                     uint32_t outlineColor) override
    {
        if (!m_Render || !m_Glyph || !destination)
            return false;
        const int32_t width = GetGlyphWidth();
        const int32_t height = GetGlyphHeight();
        if (width <= 0 || height <= 0)
            return true;
        const int32_t bytesPerPixel = GetBytesPerPixel();
        // Rows lie a pitch apart: the last row starts pitch x (height - 1) in.
        if (pitch < bytesPerPixel * width ||
            static_cast<uint64_t>(size) <
                static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height - 1) +
                    static_cast<uint64_t>(bytesPerPixel) * static_cast<uint64_t>(width))
            return false;
        const FT_Render_Mode renderMode =
            (m_Monochrome || m_Size < 8.0f) ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
        const SBlitTarget target{destination, destination + size, pitch, bytesPerPixel};

        if (m_Outline > 0.0f && m_Outer)
        {
            if (m_Inner && !Blit(target, destination, width, height, true, BLIT_SET, m_Inner.get(),
                                 renderMode, outlineColor))
                return false;
            if (!Blit(target, destination, width, height, false, BLIT_STROKE, m_Outer.get(), renderMode,
                      outlineColor))
                return false;
            const int32_t o = OutlinePixels();
            uint8_t* body =
                destination + static_cast<ptrdiff_t>(o) * pitch + static_cast<ptrdiff_t>(o) * bytesPerPixel;
            return Blit(target, body, width - o, height - o, false, BLIT_BLEND, nullptr, renderMode,
                        bodyColor);
        }
        return Blit(target, destination, width, height, false, bytesPerPixel == 4 ? BLIT_SET : BLIT_COVERAGE,
                    nullptr, renderMode, bodyColor);
    }

private:
    int32_t OutlinePixels() const { return static_cast<int32_t>(std::ceil(m_Outline)); }

    // Draws the current glyph (stroked when a stroker is given) into the box
    // at dst; every write stays inside the target.
    bool Blit(const SBlitTarget& target, uint8_t* dst, int32_t boxWidth, int32_t boxHeight, bool centre,
              EBlitMode mode, CFreeTypeStroker* stroker, FT_Render_Mode renderMode, uint32_t color)
    {
        if ((mode == BLIT_COVERAGE) != (target.bytesPerPixel == 1) ||
            (target.bytesPerPixel != 1 && target.bytesPerPixel != 4))
            return false;
        if (renderMode != FT_RENDER_MODE_NORMAL && renderMode != FT_RENDER_MODE_MONO)
            return false;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(m_Glyph, &glyph) != 0)
            return false;
        if (stroker && FT_Glyph_StrokeBorder(&glyph, stroker->m_Stroker, 0, 1) != 0)
        {
            FT_Done_Glyph(glyph);
            return false;
        }
        if (FT_Glyph_To_Bitmap(&glyph, renderMode, nullptr, 1) != 0 ||
            glyph->format != FT_GLYPH_FORMAT_BITMAP)
        {
            FT_Done_Glyph(glyph);
            return false;
        }
        const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap;
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        {
            FT_Done_Glyph(glyph);
            return false;
        }
        const int32_t copyWidth = std::max(0, std::min(static_cast<int32_t>(bitmap.width), boxWidth));
        const int32_t copyRows = std::max(0, std::min(static_cast<int32_t>(bitmap.rows), boxHeight));
        const int32_t bpp = target.bytesPerPixel;
        if (centre)
            dst += static_cast<ptrdiff_t>(bpp) * ((boxWidth - copyWidth) / 2) +
                   static_cast<ptrdiff_t>(target.pitch) * ((boxHeight - copyRows) / 2);
        const uint8_t colorBytes[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                                       static_cast<uint8_t>(color >> 16)};
        for (int32_t row = 0; row < copyRows; ++row)
        {
            const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            uint8_t* line = dst + static_cast<ptrdiff_t>(row) * target.pitch;
            for (int32_t column = 0; column < copyWidth; ++column)
            {
                uint8_t* d = line + static_cast<ptrdiff_t>(column) * bpp;
                if (d < target.begin || d + bpp > target.end)
                    continue;
                const uint8_t raw =
                    mono ? ((source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0) : source[column];
                const uint8_t c = m_Coverage.m_Values[raw];
                switch (mode)
                {
                case BLIT_COVERAGE:
                    d[0] = c;
                    break;
                case BLIT_SET:
                    d[0] = colorBytes[0];
                    d[1] = colorBytes[1];
                    d[2] = colorBytes[2];
                    d[3] = c;
                    break;
                case BLIT_STROKE:
                    d[0] = colorBytes[0];
                    d[1] = colorBytes[1];
                    d[2] = colorBytes[2];
                    d[3] = std::max(d[3], c);
                    break;
                case BLIT_BLEND:
                    for (int i = 0; i < 3; ++i)
                        d[i] = static_cast<uint8_t>((colorBytes[i] * c + d[i] * (255 - c)) >> 8);
                    d[3] = std::max(d[3], c);
                    break;
                }
            }
        }
        FT_Done_Glyph(glyph);
        return true;
    }

    FT_Face m_Face = nullptr;
    float m_Size = 0.0f;
    float m_Outline = 0.0f;
    bool m_Render = false;
    bool m_Monochrome = false;
    FT_GlyphSlot m_Glyph = nullptr;
    std::unique_ptr<CFreeTypeFileStream> m_FileStream;
    std::shared_ptr<CFreeTypeFontLibrary> m_Library;
    std::shared_ptr<CFreeTypeStroker> m_Outer;
    std::shared_ptr<CFreeTypeStroker> m_Inner;
    SCoverageTable m_Coverage;
};
} // namespace

SCoverageTable::SCoverageTable()
{
    for (int i = 0; i < 256; ++i)
        m_Values[i] = static_cast<uint8_t>(255.0 * std::pow(i / 255.0, 0.5));
}

void SCoverageTable::SetGamma(float gamma)
{
    if (!(gamma > 0.0f) || std::fabs(gamma - 1.0f) <= FLT_EPSILON)
        return;
    for (int i = 0; i < 256; ++i)
        m_Values[i] = static_cast<uint8_t>(255.0 * std::pow(i / 255.0, 0.5 / static_cast<double>(gamma)));
}

std::shared_ptr<CFreeTypeFontLibrary> CFreeTypeFontLibrary::Create()
{
    FT_Library handle = nullptr;
    if (FT_Init_FreeType(&handle) != 0)
        return nullptr;
    static std::atomic<bool> s_Announced{false};
    if (!s_Announced.exchange(true))
    {
        FT_Int major = 0;
        FT_Int minor = 0;
        FT_Int patch = 0;
        FT_Library_Version(handle, &major, &minor, &patch);
        OX_LOG_INFO("ox::CFreeTypeFontLibrary::Create", 0, "Using FreeType %d.%d.%d", major, minor, patch);
    }
    std::shared_ptr<CFreeTypeFontLibrary> library(new CFreeTypeFontLibrary());
    library->m_Library = handle;
    library->m_Self = library;
    return library;
}

CFreeTypeFontLibrary::~CFreeTypeFontLibrary()
{
    if (m_Library)
        FT_Done_FreeType(static_cast<FT_Library>(m_Library));
}

std::shared_ptr<ITTFFont> CFreeTypeFontLibrary::OpenFont(const std::string& path)
{
    if (path.empty())
        return nullptr;
    return OpenStream(GfxFontServices().OpenFile(path), path);
}

std::shared_ptr<ITTFFont> CFreeTypeFontLibrary::OpenStream(const std::shared_ptr<IStream>& stream,
                                                           const std::string& path)
{
    std::shared_ptr<CFreeTypeFontLibrary> self = m_Self.lock();
    if (!stream || !self)
        return nullptr;
    auto font = std::make_shared<CFreeTypeFont>();
    if (!font->Open(self, std::make_unique<CFreeTypeFileStream>(stream, path)))
        return nullptr;
    return font;
}
} // namespace ox
