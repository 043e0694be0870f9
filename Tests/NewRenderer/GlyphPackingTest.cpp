#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Helpers/TTFFontInterface.h"

#include "FontTestSupport.h"

#include <gtest/gtest.h>

namespace glyph_packing_test
{
using namespace ox;
using ox::test::Glyph;

AtlasSettings PowerOfTwo()
{
    AtlasSettings settings;
    settings.minSide = 64;
    settings.maxSide = 2048;
    settings.powerOfTwo = 1;
    return settings;
}

void Fill(CFontInfo& font, int count, int16_t width, int16_t height, int bytesPerPixel = 1)
{
    font.SetBytesPerPixel(bytesPerPixel);
    for (int i = 0; i < count; ++i)
        font.GetCharacters().push_back(Glyph(static_cast<uint32_t>(0x100 + i), width, height));
    font.RebuildLinks();
}

TEST(GlyphPacking, RowsAlternateDirectionAndThePageGrowsToAPowerOfTwo)
{
    CFontInfo font;
    Fill(font, 100, 10, 12);
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts(&font, PowerOfTwo()));
    ASSERT_EQ(font.GetTextureLayouts().size(), 1u);
    const auto& page = font.GetTextureLayouts()[0];
    EXPECT_EQ(page->GetWidth(), 128);
    EXPECT_EQ(page->GetHeight(), 256);
    EXPECT_EQ(page->GetCharacters().size(), 100u);

    // All glyphs are alike: the placement order tells the rows.
    const std::vector<CharacterMetric*>& placed = page->GetCharacters();
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ(placed[i]->x, 11 * i);
        EXPECT_EQ(placed[i]->y, 0);
    }
    EXPECT_EQ(placed[11]->x, 117);
    EXPECT_EQ(placed[11]->y, 14);
    EXPECT_EQ(placed[12]->x, 106);
    int lowest = 0;
    for (const CharacterMetric* c : placed)
        lowest = std::max(lowest, c->y + c->height + 1);
    EXPECT_EQ(lowest, 139);
    EXPECT_FLOAT_EQ(placed[0]->uv[6], 0.0f);
    EXPECT_FLOAT_EQ(placed[0]->uv[7], 12.0f / 256.0f);
}

TEST(GlyphPacking, ASmallFontGetsTheMinimumPage)
{
    CFontInfo font;
    Fill(font, 1, 5, 5);
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts(&font, PowerOfTwo()));
    ASSERT_EQ(font.GetTextureLayouts().size(), 1u);
    EXPECT_EQ(font.GetTextureLayouts()[0]->GetWidth(), 64);
    EXPECT_EQ(font.GetTextureLayouts()[0]->GetHeight(), 64);
}

TEST(GlyphPacking, FontsOfOtherPixelFormatsNeverShareAPage)
{
    CFontInfo coverage;
    CFontInfo coloured;
    Fill(coverage, 5, 8, 8, 1);
    Fill(coloured, 5, 8, 8, 4);
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts({&coverage, &coloured}, PowerOfTwo()));
    ASSERT_EQ(coverage.GetTextureLayouts().size(), 1u);
    ASSERT_EQ(coloured.GetTextureLayouts().size(), 1u);
    EXPECT_NE(coverage.GetTextureLayouts()[0], coloured.GetTextureLayouts()[0]);
    EXPECT_EQ(coloured.GetTextureLayouts()[0]->GetBytesPerPixel(), 4);

    CFontInfo other;
    Fill(other, 3, 8, 8, 1);
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts({&coverage, &other}, PowerOfTwo()));
    EXPECT_EQ(coverage.GetTextureLayouts()[0], other.GetTextureLayouts()[0]);
}

TEST(GlyphPacking, FailsWithoutPackableGlyphsAndForAGlyphNoPageCanHold)
{
    CFontInfo fixed;
    Fill(fixed, 3, 8, 8);
    for (CharacterHandle& handle : fixed.GetHandles())
        handle.flags = CHARACTER_FIXED;
    EXPECT_FALSE(CTTFFontInterface::Instance().BuildLayouts(&fixed, PowerOfTwo()));
    EXPECT_FALSE(CTTFFontInterface::Instance().BuildLayouts(std::vector<IFontInfo*>{}, PowerOfTwo()));

    CFontInfo tall;
    Fill(tall, 1, 20, 2100);
    EXPECT_FALSE(CTTFFontInterface::Instance().BuildLayouts(&tall, PowerOfTwo()));

    CFontInfo wide;
    Fill(wide, 1, 2100, 20);
    EXPECT_FALSE(CTTFFontInterface::Instance().BuildLayouts(&wide, PowerOfTwo()));
}

TEST(GlyphPacking, RebuildingDropsOldGeneratedPagesAndKeepsBakedOnes)
{
    CFontInfo font;
    auto baked = std::make_shared<CFontTextureLayout>(32, 32, 1);
    baked->SetBaked(true);
    font.AddLayout(baked);
    Fill(font, 4, 6, 6);
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts(&font, PowerOfTwo()));
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts(&font, PowerOfTwo()));
    ASSERT_EQ(font.GetTextureLayouts().size(), 2u);
    EXPECT_EQ(font.GetTextureLayouts()[0], baked);
    EXPECT_EQ(font.GetCharacters()[0].layout, 1);
}
} // namespace glyph_packing_test
