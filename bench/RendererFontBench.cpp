// Fonts: building a font's pages from a TrueType file against a bare FreeType
// loop, measuring text against a bare decode over an advance table, and the
// font manager's look-up against a locked hash map.

#include "Helpers/FontInfo.h"
#include "Helpers/TTFFontInterface.h"
#include "IO/MemoryStream.h"
#include "Interfaces/GfxFontServices.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxFont.h"
#include "ResourceManagers/FontManager.h"

#include "BakedTestFont.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using namespace ox;

const char* kFontPath = OX_BENCH_FONT_PATH;

CharacterSet Latin1()
{
    CharacterSet set;
    for (uint32_t code = 0x20; code < 0x7F; ++code)
        set.insert(code);
    for (uint32_t code = 0xA0; code <= 0xFF; ++code)
        set.insert(code);
    return set; // 95 + 96 = 191 codes, U+00A0 shares the space's glyph
}

// The face's file read once: opening it costs a stream over those bytes.
void ServeFontFromDisk()
{
    static const std::string s_Bytes = []
    {
        std::ifstream file(kFontPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }();
    GfxFontServices().m_OpenFile = [](const std::string& path) -> std::shared_ptr<IStream>
    {
        return Util::CreateMemoryStream(s_Bytes.data(), static_cast<uint32_t>(s_Bytes.size()), false, false,
                                        path.c_str());
    };
}

// Load, pack and render the Latin-1 glyphs at 24 px (argument: outline).
void FontPagesFromTrueType(benchmark::State& state)
{
    ServeFontFromDisk();
    const CharacterSet set = Latin1();
    TTFFontDescription description;
    description.path = kFontPath;
    description.size = 24.0f;
    description.outline = static_cast<float>(state.range(0));
    description.charset = &set;
    for (auto _ : state)
    {
        const std::shared_ptr<IFontInfo> font = CTTFFontInterface::Instance().Load(description);
        CTTFFontInterface::Instance().BuildLayouts(font.get(), AtlasSettings{});
        benchmark::DoNotOptimize(font->RenderCharacters(true));
    }
    GfxFontServices() = SGfxFontServices();
}
BENCHMARK(FontPagesFromTrueType)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor: FreeType renders each glyph once into a page, nothing else.
void FontPagesBareFreeType(benchmark::State& state)
{
    const CharacterSet set = Latin1();
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kFontPath, 0, &face);
    FT_Set_Char_Size(face, 0, 24 * 64, 96, 96);
    std::vector<uint8_t> page(512 * 512);
    for (auto _ : state)
    {
        int x = 0;
        int y = 0;
        for (const uint32_t code : set)
        {
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            if (x + static_cast<int>(bitmap.width) >= 512)
                x = 0, y += 40;
            for (unsigned row = 0; row < bitmap.rows && y + static_cast<int>(row) < 512; ++row)
                std::copy_n(bitmap.buffer + row * static_cast<unsigned>(bitmap.pitch), bitmap.width,
                            page.data() + (y + static_cast<int>(row)) * 512 + x);
            x += static_cast<int>(bitmap.width) + 1;
        }
        benchmark::DoNotOptimize(page.data());
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(FontPagesBareFreeType)->Unit(benchmark::kMillisecond);

std::string KilobyteOfText()
{
    std::string text;
    while (text.size() < 1024)
        text += "Grüße, voilà: the quick brown fox jumps over the lazy dog. ";
    text.resize(1024);
    while ((static_cast<unsigned char>(text.back()) & 0xC0) == 0x80 ||
           static_cast<unsigned char>(text.back()) >= 0xC0)
        text.pop_back();
    return text;
}

void FontMeasureText(benchmark::State& state)
{
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    {
        ox::test::CBakedTestFont baked(10, 8, 16);
        const std::shared_ptr<CGfxFont> font = renderer->GetFontResource("Default");
        const std::string text = KilobyteOfText();
        for (auto _ : state)
            benchmark::DoNotOptimize(font->MeasureText(text, nullptr, nullptr));
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    }
    renderer->Finalize();
}
BENCHMARK(FontMeasureText);

// The floor: decode UTF-8 and sum advances from a flat table.
void FontMeasureBareDecode(benchmark::State& state)
{
    const std::string text = KilobyteOfText();
    std::vector<int16_t> advances(0x800, 10);
    for (auto _ : state)
    {
        float width = 0.0f;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        while (p < end)
        {
            uint32_t code = *p++;
            if (code >= 0xC0 && p < end)
                code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
            width += static_cast<float>(advances[code < advances.size() ? code : 0]);
        }
        benchmark::DoNotOptimize(width);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(FontMeasureBareDecode);

// 10,000 look-ups of a font already made.
void FontManagerGetLocked(benchmark::State& state)
{
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    {
        ox::test::CBakedTestFont baked(10, 8, 16);
        CGfxFontManager& manager = *renderer->GetFontManager();
        benchmark::DoNotOptimize(manager.GetLocked("Default"));
        for (auto _ : state)
            for (int i = 0; i < 10000; ++i)
                benchmark::DoNotOptimize(manager.GetLocked("Default"));
    }
    renderer->Finalize();
}
BENCHMARK(FontManagerGetLocked);

void FontManagerBareMap(benchmark::State& state)
{
    std::unordered_map<std::string, std::shared_ptr<int>> map{{"default", std::make_shared<int>(1)}};
    std::recursive_mutex lock;
    const std::string name = "Default";
    for (auto _ : state)
    {
        for (int i = 0; i < 10000; ++i)
        {
            std::lock_guard guard(lock);
            std::string low = name;
            for (char& c : low)
                c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            const auto found = map.find(low);
            std::shared_ptr<int> copy = found != map.end() ? found->second : nullptr;
            benchmark::DoNotOptimize(copy);
        }
    }
}
BENCHMARK(FontManagerBareMap);
} // namespace
