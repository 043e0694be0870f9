#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Helpers/FreeTypeFont.h"
#include "Helpers/TTFFontInterface.h"

#include "FontTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace truetype_font_test
{
using namespace ox;

class TrueTypeFontTest : public ::testing::Test
{
protected:
    std::shared_ptr<ITTFFont> Open()
    {
        m_Library = CFreeTypeFontLibrary::Create();
        return m_Library ? m_Library->OpenFont(ox::test::TestFontPath()) : nullptr;
    }

    std::shared_ptr<IFontInfo> Load(const CharacterSet& set, float outline = 0.0f, bool render = false)
    {
        TTFFontDescription description;
        description.path = ox::test::TestFontPath();
        description.size = 24.0f;
        description.outline = outline;
        description.charset = &set;
        description.renderImages = render ? 1 : 0;
        return CTTFFontInterface::Instance().Load(description);
    }

    ox::test::ScopedDiskFonts m_Files;
    std::shared_ptr<CFreeTypeFontLibrary> m_Library;
};

TEST(CoverageTable, StartsAsTheSquareRootCurveAndGammaHalfIsTheIdentity)
{
    SCoverageTable table;
    EXPECT_EQ(table.m_Values[1], 15);
    EXPECT_EQ(table.m_Values[128], 180);
    EXPECT_EQ(table.m_Values[255], 255);
    table.SetGamma(1.0f);
    EXPECT_EQ(table.m_Values[128], 180);
    table.SetGamma(0.5f);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table.m_Values[i], i);
}

TEST_F(TrueTypeFontTest, OutlinesAreClampedAndWidenEveryGlyph)
{
    const auto face = Open();
    ASSERT_TRUE(face);
    ASSERT_TRUE(face->Init(24.0f, 0.0f, true, false, 1.0f));
    uint32_t code = 'H';
    ASSERT_EQ(face->LoadChar(code), 0);
    const int32_t plainWidth = face->GetGlyphWidth();
    EXPECT_EQ(face->GetBytesPerPixel(), 1);

    // 24 / 3.5 + 1 = 7.857143, eight whole pixels on each side.
    ASSERT_TRUE(face->Init(24.0f, 20.0f, true, false, 1.0f));
    ASSERT_EQ(face->LoadChar(code), 0);
    EXPECT_EQ(face->GetGlyphWidth(), plainWidth + 16);
    EXPECT_EQ(face->GetBytesPerPixel(), 4);
}

TEST_F(TrueTypeFontTest, ReplacesMissingPunctuationAndSpaces)
{
    const auto face = Open();
    ASSERT_TRUE(face && face->Init(24.0f, 0.0f, false, false, 1.0f));
    uint32_t code = 0x3000; // ideographic space: not in the face
    EXPECT_EQ(face->LoadChar(code), 0);
    EXPECT_EQ(code, 0x20u);
    EXPECT_TRUE(face->HasChar(0x3000));
    code = 0xE000;
    EXPECT_EQ(face->LoadChar(code), 1);
    EXPECT_FALSE(face->HasChar(0xE000));
    EXPECT_EQ(face->GetGlyphWidth(), 0);
}

TEST_F(TrueTypeFontTest, RendersMonoBelowEightPixelsAndRefusesAShortBuffer)
{
    const auto face = Open();
    ASSERT_TRUE(face && face->Init(7.0f, 0.0f, true, false, 1.0f));
    uint32_t code = 'W';
    ASSERT_EQ(face->LoadChar(code), 0);
    const int32_t w = face->GetGlyphWidth();
    const int32_t h = face->GetGlyphHeight();
    ASSERT_GT(w * h, 0);
    const int32_t pitch = w + 5;
    std::vector<uint8_t> page(static_cast<size_t>(pitch * (h - 1) + w), 0);
    ASSERT_TRUE(face->RenderGlyph(page.data(), static_cast<uint32_t>(page.size()), pitch, 0xFFFFFF, 0));
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t v) { return v == 0 || v == 255; }));
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](uint8_t v) { return v == 255; }));
    // Rows lie a pitch apart: one byte fewer cannot hold the last row.
    EXPECT_FALSE(face->RenderGlyph(page.data(), static_cast<uint32_t>(page.size() - 1), pitch, 0xFFFFFF, 0));

    code = ' ';
    ASSERT_EQ(face->LoadChar(code), 0);
    uint8_t untouched = 7;
    EXPECT_TRUE(face->RenderGlyph(&untouched, 1, 1, 0xFFFFFF, 0));
    EXPECT_EQ(untouched, 7);
}

TEST_F(TrueTypeFontTest, LoadsTheCharactersAndLogsTheMissingOnes)
{
    ox::test::ScopedLogCapture log;
    const auto font = Load({0x41, 0xE000, 0x110000, 0xFFFFFFFF});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetName(), "DejaVuSans.ttf");
    ASSERT_EQ(font->GetCharacters().size(), 1u);
    EXPECT_NE(font->GetCharacter(0x41), nullptr);
    EXPECT_EQ(font->GetBytesPerPixel(), 1);
    EXPECT_GT(font->GetAscender(), 0);
    EXPECT_LT(font->GetDescender(), 0);
    const std::vector<std::string> messages = log.Messages();
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), "'DejaVuSans.ttf' has 1 missing glyphs '\xEE\x80\x80'"),
        messages.end());
}

TEST_F(TrueTypeFontTest, LogsUnprintableCodesEscapedAndReplacementsAsWarnings)
{
    ox::test::ScopedLogCapture log;
    const auto font = Load({0x01, 0x3000});
    ASSERT_TRUE(font);
    EXPECT_NE(font->GetCharacter(0x3000), nullptr);
    bool unprintable = false;
    bool replaced = false;
    for (const ox::test::LogEntry& entry : log.Entries())
    {
        if (entry.message ==
            "1 unprintable characters in charset for 'DejaVuSans.ttf'. Invalid characters: '\\Ux1'")
            unprintable = entry.letter == 'e';
        if (entry.message ==
            "WARNING: Glyph for character id='U+3000' doesn't exist in font file DejaVuSans.ttf! "
            "Replacing with 'U+0020'")
            replaced = entry.letter == 'w';
    }
    EXPECT_TRUE(unprintable);
    EXPECT_TRUE(replaced);
}

TEST_F(TrueTypeFontTest, AnOutlineMakesAFourBytePerPixelFont)
{
    const auto font = Load({0x41}, 2.0f);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetBytesPerPixel(), 4);
}

TEST_F(TrueTypeFontTest, AppendingKnownCodesOpensNoFileAndAMissingOneAddsNothing)
{
    const auto font = Load({0x41, 0x42});
    ASSERT_TRUE(font);
    auto& info = static_cast<CFontInfo&>(*font);
    const int opened = m_Files.m_Opened;
    int32_t added = -1;
    EXPECT_TRUE(CTTFFontInterface::Instance().AppendCharset(info, {0x41, 0x42}, false, added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(m_Files.m_Opened, opened);

    EXPECT_FALSE(CTTFFontInterface::Instance().AppendCharset(info, {0x43, 0xE000}, false, added));
    EXPECT_EQ(font->GetCharacters().size(), 2u);

    EXPECT_TRUE(font->AddCharacters({0x43, 0x44}, added));
    EXPECT_EQ(added, 2);
    EXPECT_NE(font->GetCharacter(0x44), nullptr);
    EXPECT_EQ(font->GetCharacter(0x41)->handle->owner, &info);
}

TEST_F(TrueTypeFontTest, RendersPackedPagesFromTheFileAndFromGlyphImages)
{
    for (const bool images : {false, true})
    {
        const auto font = Load({'A', 'g', ' '}, 0.0f, images);
        ASSERT_TRUE(font);
        AtlasSettings settings;
        ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts(font.get(), settings));
        ASSERT_TRUE(font->RenderCharacters(true));
        const auto& page = font->GetTextureLayouts().at(0);
        const std::vector<uint8_t>& bytes = page->GetImage().m_Data;
        ASSERT_EQ(bytes.size(), static_cast<size_t>(page->GetPitch() * page->GetHeight()));
        EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v > 128; }));
        if (images)
        {
            std::vector<uint8_t> copy;
            ASSERT_TRUE(CTTFFontInterface::Instance().RenderTextureLayout(copy, *page));
            EXPECT_EQ(copy, bytes);
        }
    }
}

TEST_F(TrueTypeFontTest, AGlyphImageThatWouldEndPastItsPageStopsThePage)
{
    const auto font = Load({'A'}, 0.0f, true);
    ASSERT_TRUE(font);
    CFontTextureLayout page(256, 128, 1);
    CharacterMetric& glyph = font->GetCharacters()[0];
    glyph.x = static_cast<int16_t>(256 - glyph.width + 1);
    glyph.y = static_cast<int16_t>(128 - glyph.height);
    page.GetCharacters().push_back(&glyph);
    ox::test::ScopedLogCapture log;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(CTTFFontInterface::Instance().RenderTextureLayout(bytes, page));
    EXPECT_EQ(bytes.size(), 256u * 128u);
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_EQ(log.Messages()[0], "Memory override - 65 for font DejaVuSans.ttf !");
}
} // namespace truetype_font_test
