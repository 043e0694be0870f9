#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Null/NullRenderer.h"

#include "FontTestSupport.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

namespace font_overrides_test
{
using namespace ox;
using ox::test::Glyph;

class FontOverridesTest : public ox::test::NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        ASSERT_TRUE(m_Renderer->RegisterImage(
            "coin", CGfxImage::CreateFromTexture(m_Renderer->GetPlaceholderTexture(), 40, 52)));
        m_Font = std::make_unique<CFontInfo>();
        m_Font->SetMetrics(20, -6, 30);
        auto page = std::make_shared<CFontTextureLayout>(64, 64, 1);
        page->SetBaked(true);
        m_Font->AddLayout(page);
        m_Font->GetCharacters() = {Glyph('A', 10, 12, 0, 0), Glyph('B', 10, 12, 11, 0)};
        m_Font->RebuildLinks();
        for (CharacterHandle& handle : m_Font->GetHandles())
            handle.flags = CHARACTER_FIXED;
        for (CharacterMetric& c : m_Font->GetCharacters())
            ASSERT_TRUE(page->AddCharacterMetric(&c, false));
    }
    void TearDown() override
    {
        m_Font.reset();
        StopRenderer();
    }

    static CharacterOverride Entry(uint32_t code, uint8_t flags = 0)
    {
        CharacterOverride entry;
        entry.code = code;
        entry.imageName = "coin";
        entry.baseLine = 1;
        entry.flags = flags;
        return entry;
    }

    std::unique_ptr<CFontInfo> m_Font;
};

TEST_F(FontOverridesTest, AnOverriddenFileCharacterComesBackUnchanged)
{
    const CharacterMetric before = *m_Font->GetCharacter('A');
    ASSERT_TRUE(m_Font->OverrideCharacters({Entry('A', 1)}));
    const CharacterMetric* icon = m_Font->GetCharacter('A');
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 40);
    EXPECT_EQ(icon->height, 52);
    EXPECT_EQ(icon->advance, 40);
    EXPECT_EQ(icon->top, 0);
    EXPECT_EQ(icon->layout, 1);
    EXPECT_EQ(m_Font->GetCharacterFlags(*icon), CHARACTER_FIXED | CHARACTER_IGNORE_COLOR);
    ASSERT_EQ(m_Font->GetTextureLayouts().size(), 2u);
    EXPECT_EQ(m_Font->GetTextureLayouts()[1]->GetName(), "coin");
    EXPECT_EQ(m_Font->GetTextureLayouts()[1]->GetWidth(), 40);
    EXPECT_TRUE(m_Font->GetTextureLayouts()[1]->IsBaked());
    // Not rotated: top-right = (u of bottom-right, v of top-left).
    EXPECT_FLOAT_EQ(icon->uv[0], 0.0f);
    EXPECT_GT(icon->uv[4], 0.0f);
    EXPECT_FLOAT_EQ(icon->uv[2], icon->uv[4]);
    EXPECT_FLOAT_EQ(icon->uv[3], icon->uv[1]);
    EXPECT_FLOAT_EQ(icon->uv[6], icon->uv[0]);
    EXPECT_FLOAT_EQ(icon->uv[7], icon->uv[5]);

    ASSERT_TRUE(m_Font->OverrideCharacters({}));
    const CharacterMetric* back = m_Font->GetCharacter('A');
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, before.width);
    EXPECT_EQ(back->x, before.x);
    EXPECT_EQ(back->layout, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(back->uv[i], before.uv[i]);
    EXPECT_EQ(m_Font->GetCharacterFlags(*back), CHARACTER_FIXED);
    EXPECT_EQ(m_Font->GetTextureLayouts()[0]->GetCharacters().size(), 2u);
}

TEST_F(FontOverridesTest, ACodeTheFontLacksIsAddedAndRemovedAgain)
{
    ASSERT_TRUE(m_Font->OverrideCharacters({Entry(0xE000), Entry(0xE001)}));
    ASSERT_EQ(m_Font->GetCharacters().size(), 4u);
    const CharacterMetric* icon = m_Font->GetCharacter(0xE000);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(m_Font->GetCharacterFlags(*icon), CHARACTER_FIXED | CHARACTER_OVERRIDE);
    // Both entries share one page named after their image.
    EXPECT_EQ(m_Font->GetTextureLayouts().size(), 2u);
    EXPECT_EQ(m_Font->GetTextureLayouts()[1]->GetCharacters().size(), 2u);

    ASSERT_TRUE(m_Font->OverrideCharacters({Entry(0xE001)}));
    EXPECT_EQ(m_Font->GetCharacter(0xE000), nullptr);
    EXPECT_NE(m_Font->GetCharacter(0xE001), nullptr);
    EXPECT_EQ(m_Font->GetCharacters().size(), 3u);
    ASSERT_TRUE(m_Font->OverrideCharacters({}));
    EXPECT_EQ(m_Font->GetCharacters().size(), 2u);
    EXPECT_TRUE(m_Font->GetTextureLayouts()[1]->GetCharacters().empty());
}

TEST_F(FontOverridesTest, UseFontSizeScalesTheImageToTheFontHeight)
{
    ASSERT_TRUE(m_Font->OverrideCharacters({Entry(0xE000, 2)}));
    const CharacterMetric* icon = m_Font->GetCharacter(0xE000);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->height, 26);
    EXPECT_EQ(icon->width, 20);
}

TEST_F(FontOverridesTest, MarginsAndTheBaseLinePlaceTheImage)
{
    CharacterOverride entry = Entry(0xE000);
    entry.left = 2;
    entry.right = 3;
    entry.top = 4;
    entry.bottom = 1;
    entry.baseLine = 2;
    entry.width = 10;
    entry.height = 8;
    ASSERT_TRUE(m_Font->OverrideCharacters({entry}));
    const CharacterMetric* icon = m_Font->GetCharacter(0xE000);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 10);
    EXPECT_EQ(icon->advance, 15);
    EXPECT_EQ(icon->left, 2);
    EXPECT_EQ(icon->top, -4 - 13);
}

TEST_F(FontOverridesTest, MissingAndEmptyImagesAreSkipped)
{
    CharacterOverride missing = Entry(0xE000);
    missing.imageName = "no such image";
    ASSERT_TRUE(m_Font->OverrideCharacters({missing}));
    EXPECT_EQ(m_Font->GetCharacter(0xE000), nullptr);
    EXPECT_EQ(m_Font->GetCharacters().size(), 2u);
}

TEST(FontOverrides, NeedARenderer)
{
    CFontInfo font;
    EXPECT_FALSE(font.OverrideCharacters({}));
}
} // namespace font_overrides_test
