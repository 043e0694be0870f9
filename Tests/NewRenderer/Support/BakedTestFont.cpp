#include "BakedTestFont.h"

#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"

#include <utility>

namespace ox::test
{
CBakedTestFont::CBakedTestFont(int advance, int width, int height, std::string name) : m_Name(std::move(name))
{
    m_Description.m_Source = "Fixture.ttf";
    m_Description.m_Size = static_cast<float>(height);
    m_Description.m_GenSize = static_cast<float>(height);
    {
        CFontInfo font;
        font.SetName(m_Description.m_Source);
        font.SetSize(static_cast<float>(height));
        font.SetMetrics(static_cast<int16_t>(height), 0, static_cast<int16_t>(height));
        auto page = std::make_shared<CFontTextureLayout>(1024, 1024, 1);
        page->SetName("fixture_page");
        font.AddLayout(page);
        for (uint32_t code = 0x20; code < 0x7F; ++code)
        {
            CharacterMetric glyph;
            glyph.code = code;
            glyph.width = static_cast<int16_t>(width);
            glyph.height = static_cast<int16_t>(height);
            glyph.top = static_cast<int16_t>(height);
            glyph.advance = static_cast<int16_t>(advance);
            const int index = static_cast<int>(code - 0x20);
            glyph.x = static_cast<int16_t>((index % 16) * (width + 1));
            glyph.y = static_cast<int16_t>((index / 16) * (height + 1));
            font.GetCharacters().push_back(glyph);
        }
        font.RebuildLinks();
        for (CharacterMetric& glyph : font.GetCharacters())
            page->AddCharacterMetric(&glyph, false);
        auto stream = Util::CreateMemoryStream("fixture.desc");
        font.Save(Util::CreateStreamWriter(stream, false));
        m_Bytes.assign(stream->GetData(), stream->GetData() + stream->GetSize());
    }
    SGfxFontServices& services = GfxFontServices();
    services.m_LookupFontDefinition = [this](const std::string& name, SGfxFontDescription& out)
    {
        if (name != m_Name)
            return false;
        out = m_Description;
        return true;
    };
    services.m_OpenFile = [this](const std::string& path) -> std::shared_ptr<IStream>
    {
        if (path != MakeFontKey(m_Description.m_Source, m_Description.m_GenSize, 0.0f) + ".desc")
            return nullptr;
        return Util::CreateMemoryStream(m_Bytes.data(), static_cast<uint32_t>(m_Bytes.size()), false, true,
                                        path.c_str());
    };
}

CBakedTestFont::~CBakedTestFont()
{
    GfxFontServices() = SGfxFontServices();
}
} // namespace ox::test
