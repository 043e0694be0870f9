// Feeds arbitrary bytes as a TrueType file through the engine's stream into
// the FreeType face: Init with and without an outline, then LoadChar and
// RenderGlyph of a few codes into a page exactly as large as the glyph
// needs. Nothing may be written outside the page.

#include "Helpers/FreeTypeFont.h"
#include "IO/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    static const std::shared_ptr<ox::CFreeTypeFontLibrary> library = ox::CFreeTypeFontLibrary::Create();
    if (!library)
        std::abort();
    const auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.ttf");
    const std::shared_ptr<ox::ITTFFont> face = library->OpenStream(stream, "fuzz.ttf");
    if (!face)
        return 0;
    for (const float outline : {0.0f, 3.0f})
    {
        if (!face->Init(outline > 0.0f ? 14.0f : 7.0f, outline, true, false, 0.8f))
            continue;
        for (uint32_t code : {0x41u, 0x67u, 0x2019u, 0x3000u})
        {
            if (face->LoadChar(code) != 0)
                continue;
            const int32_t width = face->GetGlyphWidth();
            const int32_t height = face->GetGlyphHeight();
            if (width <= 0 || height <= 0 || width > 512 || height > 512)
                continue;
            const int32_t pitch = width * face->GetBytesPerPixel();
            // Exactly the bytes the last row needs: ASan sees any overrun.
            std::vector<uint8_t> page(size_t(pitch) * size_t(height - 1) + size_t(pitch));
            face->RenderGlyph(page.data(), uint32_t(page.size()), pitch, 0xFFFFFF, 0);
        }
    }
    return 0;
}
