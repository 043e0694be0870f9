// Feeds arbitrary bytes to the font information loader, current and legacy
// ".desc" formats. A font that loads must hold consistent links: every
// character's handle points back at it and every character on a page lies
// inside that page.

#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    const auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.desc");
    ox::CFontInfo font;
    if (!font.Load(ox::Util::CreateStreamReader(stream, false)))
        return 0;
    for (ox::CharacterMetric& character : font.GetCharacters())
    {
        if (!character.handle || character.handle->character != &character)
            std::abort();
        if (font.GetCharacter(character.code) == nullptr && character.code != 0xA0)
            std::abort();
    }
    for (const auto& layout : font.GetTextureLayouts())
    {
        for (const ox::CharacterMetric* c : layout->GetCharacters())
        {
            if (c->x < 0 || c->y < 0 || c->x + c->width > layout->GetWidth() ||
                c->y + c->height > layout->GetHeight())
                std::abort();
        }
    }
    return 0;
}
