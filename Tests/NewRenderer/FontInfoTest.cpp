#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"

#include "FontTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace font_info_test
{
using namespace ox;
using ox::test::Glyph;

std::shared_ptr<IStreamReader> ReaderOver(const std::vector<uint8_t>& bytes, const char* name = "font.desc")
{
    return Util::CreateStreamReader(
        Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, name), true);
}

// Little-endian file bytes written by hand.
struct Bytes
{
    std::vector<uint8_t> data;
    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    Bytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
    Bytes& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes& Str(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Zeros(size_t n)
    {
        data.insert(data.end(), n, 0);
        return *this;
    }
};

// A version 3 header with one 64 x 64 page named "p".
Bytes CurrentHeader(uint32_t version, uint32_t characters, uint32_t layouts = 1)
{
    Bytes b;
    b.U32(0xF071DE5C).U32(version).U16(1);
    if (version == 3)
        b.F32(24.0f).F32(0.0f).F32(1.0f).U8(0);
    else
        b.U8(24).U8(2);
    if (version >= 2)
        b.F32(1.0f);
    b.U16(20).U16(0xFFFA).U16(28).U32(characters).U32(layouts).Str("Face.ttf");
    for (uint32_t i = 0; i < layouts; ++i)
        b.U32(64).U32(64).Str("p");
    return b;
}

Bytes& Record(Bytes& b, uint32_t code, int16_t x, int16_t y, uint16_t layout)
{
    b.U16(52)
        .U32(code)
        .U16(10)
        .U16(12)
        .U16(12)
        .U16(0)
        .U16(11)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y));
    b.U16(layout);
    for (int i = 0; i < 8; ++i)
        b.F32(0.125f * static_cast<float>(i));
    return b;
}

// One legacy record (40 bytes).
Bytes& LegacyRecord(Bytes& b, uint32_t code, int16_t x, int16_t w)
{
    b.U32(code).U16(0).U16(static_cast<uint16_t>(w)).U16(10).U16(10).U16(0).U16(static_cast<uint16_t>(w + 1));
    b.U16(static_cast<uint16_t>(x)).U16(0).U16(0).U16(0);
    return b.F32(0.0f).F32(0.0f).F32(0.5f).F32(0.5f);
}

Bytes LegacyHeader(uint32_t count, const std::string& name)
{
    Bytes b;
    b.U32(count);
    std::string field = name;
    field.resize(256, '\0');
    b.data.insert(b.data.end(), field.begin(), field.end());
    b.U32(18).U16(15).U16(0xFFFC).U16(21);
    return b.Zeros(14);
}

TEST(FontTextureLayout, PlacesInsideThePageAndRefusesOutsideWithTheRectangle)
{
    CFontTextureLayout page(64, 64, 1);
    CharacterMetric inside = Glyph(65, 10, 12, 54, 0);
    ASSERT_TRUE(page.AddCharacterMetric(&inside, false));
    EXPECT_FLOAT_EQ(inside.uv[2], 1.0f);          // top-right u
    EXPECT_FLOAT_EQ(inside.uv[5], 12.0f / 64.0f); // bottom-right v
    EXPECT_EQ(page.GetCharacters().size(), 1u);

    ox::test::ScopedLogCapture log;
    CharacterMetric outside = Glyph(66, 10, 12, 55, 0);
    EXPECT_FALSE(page.AddCharacterMetric(&outside, false));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_NE(log.Messages()[0].find("Character 66 from font  0 px is placed out of atlas bounds ! "
                                     "Rect [55:0,10:12] , Dims: 64x64"),
              std::string::npos);
    EXPECT_EQ(outside.x, -1);
    EXPECT_EQ(outside.width, 0);
    EXPECT_EQ(page.GetCharacters().size(), 1u);
}

TEST(FontTextureLayout, BakedPagesKeepTheirNameAndTakingTheBytesKeepsTheSize)
{
    CFontTextureLayout page(32, 16, 4);
    EXPECT_TRUE(page.SetName("a"));
    page.SetBaked(true);
    EXPECT_FALSE(page.SetName("b"));
    EXPECT_EQ(page.GetName(), "a");

    page.GetImage().Allocate();
    CTextureImageData target;
    target.m_Data.assign(7, 1);
    page.TakeImageData(target);
    EXPECT_EQ(target.m_Data.size(), 32u * 16u * 4u);
    EXPECT_EQ(target.m_Pitch, 128);
    EXPECT_TRUE(page.GetImage().m_Data.empty());
    EXPECT_EQ(page.GetWidth(), 32);
    EXPECT_EQ(page.GetHeight(), 16);
}

TEST(FontTextureLayout, RefusesARecordOfAnotherPixelFormatSilently)
{
    CFontInfo font; // one byte per pixel
    font.GetCharacters().push_back(Glyph(65, 4, 4, 0, 0));
    font.RebuildLinks();
    CFontTextureLayout page(64, 64, 4);
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(page.AddCharacterMetric(&font.GetCharacters()[0], false));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(FontInfo, SavesTheCurrentFormatAndLoadsItBack)
{
    CFontInfo font;
    font.SetName("Face.ttf");
    font.SetBytesPerPixel(4);
    font.SetSize(24.0f);
    font.SetOutlineSize(2.0f);
    font.SetGamma(1.5f);
    font.SetScale(0.5f);
    font.SetMetrics(22, -6, 28);
    auto page = std::make_shared<CFontTextureLayout>(128, 64, 4);
    page->SetName("page0.png");
    font.AddLayout(page);
    font.GetCharacters() = {Glyph(65, 10, 12, 0, 0), Glyph(0x4E2D, 20, 22, 11, 0)};
    font.RebuildLinks();
    for (CharacterMetric& c : font.GetCharacters())
        ASSERT_TRUE(page->AddCharacterMetric(&c, false));

    auto stream = Util::CreateMemoryStream("saved.desc");
    ASSERT_TRUE(font.Save(Util::CreateStreamWriter(stream, false)));
    const uint8_t golden[8] = {0x5C, 0xDE, 0x71, 0xF0, 0x03, 0x00, 0x00, 0x00};
    ASSERT_GE(stream->GetSize(), 8u);
    EXPECT_EQ(std::memcmp(stream->GetData(), golden, 8), 0);
    EXPECT_FALSE(font.Save(nullptr));

    stream->Seek(0, STREAM_SEEK_BEGIN);
    CFontInfo loaded;
    ASSERT_TRUE(loaded.Load(Util::CreateStreamReader(stream, false)));
    EXPECT_EQ(loaded.GetName(), "Face.ttf");
    EXPECT_EQ(loaded.GetBytesPerPixel(), 4);
    EXPECT_FLOAT_EQ(loaded.GetSize(), 24.0f);
    EXPECT_FLOAT_EQ(loaded.GetOutlineSize(), 2.0f);
    EXPECT_FLOAT_EQ(loaded.GetGamma(), 1.5f);
    EXPECT_FLOAT_EQ(loaded.GetScale(), 0.5f);
    EXPECT_EQ(loaded.GetAscender(), 22);
    EXPECT_EQ(loaded.GetDescender(), -6);
    EXPECT_EQ(loaded.GetLineHeight(), 28);
    EXPECT_EQ(loaded.GetMaxTop(), 22);
    EXPECT_EQ(loaded.GetMinBottom(), 0);
    ASSERT_EQ(loaded.GetTextureLayouts().size(), 1u);
    const auto& layout = loaded.GetTextureLayouts()[0];
    EXPECT_EQ(layout->GetWidth(), 128);
    EXPECT_EQ(layout->GetHeight(), 64);
    EXPECT_EQ(layout->GetName(), "page0.png");
    EXPECT_TRUE(layout->IsBaked());
    EXPECT_EQ(layout->GetCharacters().size(), 2u);
    ASSERT_EQ(loaded.GetCharacters().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const CharacterMetric& a = font.GetCharacters()[i];
        const CharacterMetric& b = loaded.GetCharacters()[i];
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.layout, b.layout);
        for (int k = 0; k < 8; ++k)
            EXPECT_FLOAT_EQ(a.uv[k], b.uv[k]);
        EXPECT_EQ(loaded.GetCharacterFlags(b), CHARACTER_FIXED);
    }
    EXPECT_EQ(loaded.GetCharacter(0x4E2D), &loaded.GetCharacters()[1]);
}

TEST(FontInfo, LooksANoBreakSpaceUpAsASpace)
{
    CFontInfo font;
    font.GetCharacters() = {Glyph(0x20, 0, 0), Glyph(0xA0, 3, 3)};
    font.RebuildLinks();
    EXPECT_EQ(font.GetCharacter(0xA0), &font.GetCharacters()[0]);
    EXPECT_EQ(font.GetCharacter(0x41), nullptr);
    EXPECT_EQ(font.GetCharacter(0x10FFFF), nullptr);
}

TEST(FontInfo, ReadsOlderVersionsAndRefusesBadValues)
{
    {
        Bytes b = CurrentHeader(1, 1);
        Record(b, 65, 0, 0, 0);
        CFontInfo font;
        ASSERT_TRUE(font.Load(ReaderOver(b.data)));
        EXPECT_FLOAT_EQ(font.GetSize(), 24.0f);
        EXPECT_FLOAT_EQ(font.GetOutlineSize(), 2.0f);
        EXPECT_FLOAT_EQ(font.GetScale(), 1.0f);
    }
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"version 4", CurrentHeader(4, 0)});
    {
        Bytes b = CurrentHeader(3, 1);
        cases.push_back({"layout index equal to the count", Record(b, 65, 0, 0, 1)});
    }
    {
        Bytes b = CurrentHeader(3, 1);
        cases.push_back({"glyph outside its page", Record(b, 65, 60, 0, 0)});
    }
    {
        Bytes b = CurrentHeader(3, 1);
        Record(b, 65, 0, 0, 0);
        b.data[b.data.size() - 52 - 2] = 51;
        cases.push_back({"record size 51", b});
    }
    {
        Bytes b = CurrentHeader(3, 1);
        b.data[4 + 4] = 2;
        cases.push_back({"two bytes per pixel", Record(b, 65, 0, 0, 0)});
    }
    cases.push_back({"more characters than bytes", CurrentHeader(3, 0x7FFFFFFF)});
    cases.push_back({"more layouts than bytes", CurrentHeader(3, 0, 0)});
    cases.back().bytes.data[cases.back().bytes.data.size() - 12 - 4] = 0xFF;
    {
        Bytes b = CurrentHeader(3, 2);
        cases.push_back({"file ends inside the records", Record(b, 65, 0, 0, 0).Zeros(20)});
    }
    cases.push_back({"legacy count beyond the bytes", LegacyHeader(1000, "x")});
    for (Case& c : cases)
    {
        CFontInfo font;
        EXPECT_FALSE(font.Load(ReaderOver(c.bytes.data))) << c.what;
    }
    CFontInfo font;
    EXPECT_FALSE(font.Load(nullptr));
}

TEST(FontInfo, LegacyFilesGetOneSquarePageLargeEnoughForTheirGlyphs)
{
    Bytes b = LegacyHeader(2, "Old.tga");
    LegacyRecord(b, 65, 0, 10);
    LegacyRecord(b, 66, 280, 20); // reaches 300
    CFontInfo font;
    ASSERT_TRUE(font.Load(ReaderOver(b.data)));
    EXPECT_EQ(font.GetName(), "Old.tga");
    EXPECT_EQ(font.GetBytesPerPixel(), 4);
    EXPECT_FLOAT_EQ(font.GetSize(), 18.0f);
    EXPECT_EQ(font.GetAscender(), 15);
    EXPECT_EQ(font.GetDescender(), -4);
    ASSERT_EQ(font.GetTextureLayouts().size(), 1u);
    EXPECT_EQ(font.GetTextureLayouts()[0]->GetWidth(), 512);
    EXPECT_EQ(font.GetTextureLayouts()[0]->GetHeight(), 512);
    EXPECT_TRUE(font.GetTextureLayouts()[0]->IsBaked());
    const CharacterMetric* b66 = font.GetCharacter(66);
    ASSERT_NE(b66, nullptr);
    EXPECT_FLOAT_EQ(b66->uv[2], 0.5f); // top-right u = uMax
    EXPECT_FLOAT_EQ(b66->uv[3], 0.0f); // top-right v = vMin
    EXPECT_EQ(font.GetCharacterFlags(*b66), 0u);

    Bytes small = LegacyHeader(1, "Small");
    LegacyRecord(small, 65, 0, 20);
    CFontInfo smallFont;
    ASSERT_TRUE(smallFont.Load(ReaderOver(small.data)));
    EXPECT_EQ(smallFont.GetTextureLayouts()[0]->GetWidth(), 32);
}

TEST(FontInfo, ALegacyNameWithoutItsZeroIsCutAt256Bytes)
{
    Bytes b = LegacyHeader(0, std::string(256, 'n'));
    CFontInfo font;
    ASSERT_TRUE(font.Load(ReaderOver(b.data)));
    EXPECT_EQ(font.GetName(), std::string(256, 'n'));
}

TEST(FontInfo, ALegacyFileFindsItsTrueTypeSourceByTheBakedName)
{
    ox::test::ScopedDiskFonts files;
    GfxFontServices().m_FindFiles = [](const std::string& pattern)
    {
        EXPECT_EQ(pattern, ".*[tT][tT][fF]");
        return std::vector<std::string>{"other.ttf", "Arial.ttf"};
    };
    Bytes b = LegacyHeader(0, "Arial.tga");
    CFontInfo font;
    ASSERT_TRUE(font.Load(ReaderOver(b.data, "ARIAL_TTF_1152.desc")));
    EXPECT_EQ(font.GetName(), "Arial.ttf");
}

TEST(FontInfo, AddLayoutAnswersTheIndexOfALayoutAlreadyHeld)
{
    CFontInfo font;
    auto a = std::make_shared<CFontTextureLayout>(8, 8, 1);
    auto b = std::make_shared<CFontTextureLayout>(8, 8, 1);
    EXPECT_EQ(font.AddLayout(a), 0);
    EXPECT_EQ(font.AddLayout(b), 1);
    EXPECT_EQ(font.AddLayout(a), 0);
    EXPECT_EQ(font.GetTextureLayouts().size(), 2u);
}
} // namespace font_info_test
