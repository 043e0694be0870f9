#include "Helpers/TTFFontInterface.h"

#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Helpers/FreeTypeFont.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <mutex>

namespace ox
{
namespace
{
std::mutex g_ReportLock;
std::weak_ptr<ITextSink> g_ReportSink;

// Logs the message and copies it to the report stream, when one is set.
void Report(bool error, const char* function, const std::string& message)
{
    if (error)
        OX_LOG_ERROR(function, 0, "%s", message.c_str());
    else
        OX_LOG_WARNING(function, 0, "%s", message.c_str());
    std::shared_ptr<ITextSink> sink;
    {
        std::lock_guard lock(g_ReportLock);
        sink = g_ReportSink.lock();
    }
    if (sink)
    {
        sink->WriteText(("ERROR: " + message).c_str());
        sink->WriteText("\n<BR/>");
    }
}

// Where glyphs are drawn: a page's bytes.
struct SRenderTarget
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    size_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 0;
};

SRenderTarget MakeTarget(std::vector<uint8_t>& bytes, const IFontTextureLayout& layout)
{
    SRenderTarget target;
    target.begin = bytes.data();
    target.size = bytes.size();
    target.end = target.begin + target.size;
    target.width = layout.GetWidth();
    target.height = layout.GetHeight();
    target.pitch = layout.GetPitch();
    target.bytesPerPixel = layout.GetBytesPerPixel();
    return target;
}

// Copies a glyph rendered on its own into the page at its position.
bool RenderLoadedChar(const SRenderTarget& target, const CharacterMetric& record)
{
    if (!record.handle || !record.handle->image)
        return false;
    const CTextureImageData& image = *record.handle->image;
    if (image.m_BytesPerPixel != target.bytesPerPixel)
        return false;
    const CFontInfo* font = record.handle->owner;
    const ptrdiff_t start = static_cast<ptrdiff_t>(record.y) * target.pitch +
                            static_cast<ptrdiff_t>(record.x) * target.bytesPerPixel;
    for (int32_t row = 0; row < image.m_Height; ++row)
    {
        const ptrdiff_t offset = start + static_cast<ptrdiff_t>(row) * target.pitch;
        const size_t source = static_cast<size_t>(row) * static_cast<size_t>(image.m_Pitch);
        if (offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(image.m_Pitch) > target.size ||
            source + static_cast<size_t>(image.m_Pitch) > image.m_Data.size())
        {
            Report(false, "ox::CTTFFontInterface::RenderLoadedChar",
                   Util::Format("Memory override - %d for font %s !", static_cast<int>(record.code),
                                font ? font->GetName().c_str() : ""));
            return false;
        }
        std::copy_n(image.m_Data.data() + source, image.m_Pitch, target.begin + offset);
    }
    return true;
}

// Result 1 collects the code; the others are logged.
void PrintLoadCharError(int32_t result, uint32_t code, const std::string& name,
                        std::vector<uint32_t>& missing)
{
    if (result == 0)
        return;
    if (result == 1)
    {
        missing.push_back(code);
        return;
    }
    const char* format =
        result == 2 ? "ERROR: Can't load glyph for character id='U+%04X' from file '%s'"
                    : "ERROR: Unknown error during load glyph for character id='U+%04X' from file '%s'";
    Report(false, "ox::CTTFFontInterface::PrintLoadCharError", Util::Format(format, code, name.c_str()));
}

void ReportReplacement(uint32_t wanted, const std::string& name, uint32_t replacement)
{
    Report(
        false, "ox::CTTFFontInterface::Load",
        Util::Format("WARNING: Glyph for character id='U+%04X' doesn't exist in font file %s! Replacing with "
                     "'U+%04X'",
                     wanted, name.c_str(), replacement));
}

// Fills a record from the face's current glyph.
void FillMetrics(CharacterMetric& record, const ITTFFont& face)
{
    record.advance = face.GetAdvance();
    record.left = static_cast<int16_t>(face.GetLeft());
    record.top = static_cast<int16_t>(face.GetTop());
    record.height = static_cast<int16_t>(face.GetGlyphHeight());
    record.width = static_cast<int16_t>(face.GetGlyphWidth());
}

// Renders the current glyph into an image of its own, kept in the handle.
bool LoadImageToExData(const CharacterMetric& record, ITTFFont& face, CharacterHandle& handle)
{
    auto image = std::make_shared<CTextureImageData>(record.width, record.height, face.GetBytesPerPixel());
    image->Allocate();
    handle.image = image;
    if (record.width != 0 && record.height != 0 &&
        !face.RenderGlyph(image->m_Data.data(), static_cast<uint32_t>(image->m_Data.size()), image->m_Pitch,
                          0xFFFFFF, 0x000000))
    {
        Report(false, "ox::CTTFFontInterface::LoadImageToExData",
               Util::Format("ERROR: Can't render glyph for character id='U+%04X' from file '%s'", record.code,
                            face.GetFileName().c_str()));
        return false;
    }
    return true;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

CTTFFontInterface& CTTFFontInterface::Instance()
{
    static CTTFFontInterface s_Instance;
    return s_Instance;
}

void CTTFFontInterface::SetReportStream(const std::weak_ptr<ITextSink>& sink)
{
    std::lock_guard lock(g_ReportLock);
    g_ReportSink = sink;
}

std::shared_ptr<CFreeTypeFontLibrary> CTTFFontInterface::CreateLibrary()
{
    return CFreeTypeFontLibrary::Create();
}

std::shared_ptr<IFontInfo> CTTFFontInterface::Load(const TTFFontDescription& description)
{
    const std::shared_ptr<CFreeTypeFontLibrary> library = CreateLibrary();
    if (!library)
        return nullptr;
    const std::shared_ptr<ITTFFont> face = library->OpenFont(description.path);
    if (!face || !face->Init(description.size, description.outline, description.renderImages != 0,
                             description.monochrome != 0, description.gamma))
        return nullptr;

    const std::string name = FileNameOf(description.path);
    auto font = std::make_shared<CFontInfo>();
    font->SetName(name);
    const int32_t bytesPerPixel = face->GetBytesPerPixel();
    if (bytesPerPixel != 1 && bytesPerPixel != 4)
    {
        Report(false, "ox::CTTFFontInterface::Load",
               Util::Format("ERROR: Unsupported bytes per pixel in font '%s'", name.c_str()));
        return nullptr;
    }
    font->SetBytesPerPixel(bytesPerPixel);
    font->SetSize(description.size);
    font->SetOutlineSize(description.outline);
    font->SetScale(description.scale);
    font->SetMonochrome(description.monochrome != 0);
    font->SetGamma(description.gamma);
    font->SetMetrics(static_cast<int16_t>(face->GetAscender()), static_cast<int16_t>(face->GetDescender()),
                     static_cast<int16_t>(face->GetLineHeight()));
    font->SetMinBottom(1024);

    std::vector<CharacterMetric>& characters = font->GetCharacters();
    std::vector<CharacterHandle>& handles = font->GetHandles();
    std::vector<uint32_t> missing;
    int16_t maxTop = font->GetMaxTop();
    int16_t minBottom = font->GetMinBottom();
    if (description.charset)
    {
        for (const uint32_t wanted : *description.charset)
        {
            if (!IsValidCodePoint(wanted))
                continue;
            uint32_t code = wanted;
            const int32_t result = face->LoadChar(code);
            if (result != 0)
            {
                PrintLoadCharError(result, wanted, name, missing);
                continue;
            }
            if (code != wanted)
                ReportReplacement(wanted, name, code);
            CharacterMetric record;
            record.code = wanted;
            FillMetrics(record, *face);
            CharacterHandle handle;
            handle.owner = font.get();
            maxTop = std::max(maxTop, record.top);
            minBottom = std::min<int16_t>(minBottom, static_cast<int16_t>(record.top - record.height));
            if (description.renderImages)
                LoadImageToExData(record, *face, handle);
            characters.push_back(record);
            handles.push_back(std::move(handle));
        }
    }
    font->SetMaxTop(maxTop);
    font->SetMinBottom(minBottom);
    LogMissingText(std::move(missing), name.c_str());
    font->RebuildLinks();
    return font;
}

bool CTTFFontInterface::AppendCharset(CFontInfo& font, const CharacterSet& characters, bool renderImages,
                                      int32_t& count)
{
    count = 0;
    std::vector<uint32_t> wanted;
    for (const uint32_t code : characters)
    {
        if (IsValidCodePoint(code) && !font.GetCharacter(code))
            wanted.push_back(code);
    }
    if (wanted.empty())
        return true;

    const std::shared_ptr<CFreeTypeFontLibrary> library = CreateLibrary();
    if (!library)
        return false;
    const std::shared_ptr<ITTFFont> face = library->OpenFont(font.GetName());
    if (!face || !face->Init(font.GetSize(), font.GetOutlineSize(), renderImages, font.IsMonochrome(),
                             font.GetGamma()))
        return false;

    int16_t maxTop = font.GetMaxTop();
    int16_t minBottom = font.GetMinBottom();
    std::vector<CharacterMetric> records;
    std::vector<CharacterHandle> handles;
    for (const uint32_t code : wanted)
    {
        uint32_t loaded = code;
        const int32_t result = face->LoadChar(loaded);
        if (result != 0)
        {
            std::vector<uint32_t> missing;
            PrintLoadCharError(result, code, font.GetName(), missing);
            LogMissingText(std::move(missing), font.GetName().c_str());
            return false;
        }
        if (loaded != code)
            ReportReplacement(code, font.GetName(), loaded);
        CharacterMetric record;
        record.code = code;
        FillMetrics(record, *face);
        CharacterHandle handle;
        handle.owner = &font;
        maxTop = std::max(maxTop, record.top);
        minBottom = std::min<int16_t>(minBottom, static_cast<int16_t>(record.top - record.height));
        if (renderImages && !LoadImageToExData(record, *face, handle))
            return false;
        records.push_back(record);
        handles.push_back(std::move(handle));
    }

    font.SetMaxTop(maxTop);
    font.SetMinBottom(minBottom);
    std::vector<CharacterMetric>& fontCharacters = font.GetCharacters();
    fontCharacters.insert(fontCharacters.end(), records.begin(), records.end());
    std::vector<CharacterHandle>& fontHandles = font.GetHandles();
    fontHandles.insert(fontHandles.end(), handles.begin(), handles.end());
    font.RebuildLinks();
    count = static_cast<int32_t>(records.size());
    return true;
}

void CTTFFontInterface::LogMissingText(std::vector<uint32_t> codes, const char* name)
{
    if (codes.empty())
        return;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    // The process keeps the "C" locale, which calls the private-use area
    // unprintable: test with a UTF-8 locale object instead.
    static const locale_t s_Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string printable;
    std::string unprintable;
    int printableCount = 0;
    int unprintableCount = 0;
    for (const uint32_t code : codes)
    {
        const wint_t low = static_cast<wint_t>(code & 0xFFFF);
        const bool isPrintable = s_Locale ? iswprint_l(low, s_Locale) != 0 : iswprint(low) != 0;
        if (isPrintable)
        {
            Util::AppendUtf8(printable, static_cast<char32_t>(code));
            ++printableCount;
        }
        else
        {
            unprintable += "\\Ux";
            if (code != 0)
                unprintable += Util::Format("%X", code);
            ++unprintableCount;
        }
    }
    if (!printable.empty())
    {
        Report(false, "ox::CTTFFontInterface::LogMissingText",
               name ? Util::Format("'%s' has %d missing glyphs '%s'", name, printableCount, printable.c_str())
                    : Util::Format("%d missing glyphs '%s'", printableCount, printable.c_str()));
    }
    if (!unprintable.empty())
    {
        Report(true, "ox::CTTFFontInterface::LogMissingText",
               name ? Util::Format("%d unprintable characters in charset for '%s'. Invalid characters: '%s'",
                                   unprintableCount, name, unprintable.c_str())
                    : Util::Format("%d unprintable characters in charset. Invalid characters: '%s'",
                                   unprintableCount, unprintable.c_str()));
    }
}

bool CTTFFontInterface::RenderCharacters(CFontInfo& font, bool reserve32Bits)
{
    std::shared_ptr<CFreeTypeFontLibrary> library;
    std::shared_ptr<ITTFFont> face;
    for (const std::shared_ptr<CFontTextureLayout>& layout : font.GetTextureLayouts())
    {
        if (!layout || layout->IsBaked())
            continue;
        CTextureImageData& image = layout->GetImage();
        if (reserve32Bits)
            image.m_Data.reserve(static_cast<size_t>(image.m_Width) * static_cast<size_t>(image.m_Height) *
                                 4);
        if (image.m_Data.empty())
            image.Allocate();
        const SRenderTarget target = MakeTarget(image.m_Data, *layout);
        for (CharacterMetric* record : layout->GetCharacters())
        {
            if (!record || !record->handle || record->handle->owner != &font)
                continue;
            if (record->handle->image)
            {
                if (!RenderLoadedChar(target, *record))
                    return false;
                continue;
            }
            if (record->width == 0 || record->height == 0)
                continue;
            const ptrdiff_t offset = static_cast<ptrdiff_t>(record->x) * target.bytesPerPixel +
                                     static_cast<ptrdiff_t>(record->y) * target.pitch;
            if (offset < 0 || static_cast<size_t>(offset) >= target.size)
                return false;
            if (!face)
            {
                library = CreateLibrary();
                face = library ? library->OpenFont(font.GetName()) : nullptr;
                if (!face || !face->Init(font.GetSize(), font.GetOutlineSize(), true, font.IsMonochrome(),
                                         font.GetGamma()))
                    return false;
            }
            uint32_t code = record->code;
            if (face->LoadChar(code) != 0 ||
                !face->RenderGlyph(target.begin + offset, static_cast<uint32_t>(target.size - offset),
                                   target.pitch, 0xFFFFFF, 0x000000))
                return false;
        }
    }
    return true;
}

bool CTTFFontInterface::RenderTextureLayout(std::vector<uint8_t>& bytes, IFontTextureLayout& layout)
{
    bytes.assign(
        static_cast<size_t>(layout.GetPitch()) * static_cast<size_t>(std::max(0, layout.GetHeight())), 0);
    if (bytes.empty())
        return false;
    const SRenderTarget target = MakeTarget(bytes, layout);
    for (CharacterMetric* record : layout.GetCharacters())
    {
        if (!record || !RenderLoadedChar(target, *record))
            return false;
    }
    return true;
}
} // namespace ox
