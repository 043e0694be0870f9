#include "Interfaces/2D/GfxText2D.h"
#include "BakedTestFont.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxFont.h"
#include "LogCapture.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"
#include "Utilities/MathOps.h"

#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace ox;

std::vector<std::string>* g_IndexedDraws = nullptr;

class CIndexedDrawRenderer final : public cNullRenderer
{
public:
    void RenderIndexed(int primitive, int minVertex, int vertexCount, int startIndex, int count) override
    {
        if (g_IndexedDraws)
            g_IndexedDraws->push_back(std::to_string(primitive) + " " + std::to_string(minVertex) + " " +
                                      std::to_string(vertexCount) + " " + std::to_string(startIndex) + " " +
                                      std::to_string(count));
    }
};

class GfxText2DTest : public ox::test::NullGfxRendererFixture<CIndexedDrawRenderer>
{
protected:
    void SetUp() override
    {
        g_IndexedDraws = &m_Draws;
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Font = m_Renderer->GetFontResource("Default");
        ASSERT_TRUE(m_Font);
        m_Text = std::make_shared<CGfxText2D>();
    }
    void TearDown() override
    {
        m_Text.reset();
        m_Font.reset();
        StopRenderer();
        g_IndexedDraws = nullptr;
    }

    // The colour of the glyph quad of character c (no shadow).
    uint32_t GlyphColor(int c)
    {
        const VertexBufferBinding& binding = m_Text->GetVertexBinding();
        const auto* v =
            static_cast<const SGfxVertex2D*>(binding.GetBuffer()->Lock(binding.GetStart() + 4 * c, 4));
        return v ? v->color : 0u;
    }

    std::vector<std::string> m_Draws;
    void SetShadow(const vec2& offset, float outline = 0.0f)
    {
        m_BakedFont.m_Description.m_HasShadow = true;
        m_BakedFont.m_Description.m_ShadowOffset = offset;
        m_BakedFont.m_Description.m_ShadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
        m_BakedFont.m_Description.m_OutlineSize = outline;
        m_Font->UpdateMetrics();
    }

    // 10-pixel advance, 8 x 16 glyphs.
    ox::test::CBakedTestFont m_BakedFont{10, 8, 16};
    std::shared_ptr<CGfxFont> m_Font;
    std::shared_ptr<CGfxText2D> m_Text;
};

TEST(CountUtf8Characters, JudgesLeadBytes)
{
    const struct
    {
        std::string text;
        int count;
    } cases[] = {
        {"", 0},         {"abc", 3},  {"\xC3\xA9t\xC3\xA9", 3}, {"\xE2\x82\xAC", 1}, {"\xF0\x9F\x98\x80x", 2},
        {"\x80\x80", 2}, {"\xF8", 1}, {"a\xE2\x82", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CountUtf8Characters(c.text.data(), c.text.data() + c.text.size()), c.count) << c.text;
}

TEST_F(GfxText2DTest, ShadowedTextReservesQuadsInStepsOfTwenty)
{
    SetShadow({1.0f, 1.0f});
    m_Text->SetText(std::string(21, 'x'));
    ASSERT_TRUE(m_Text->Load());
    EXPECT_EQ(m_Text->GetQuadCapacity(), 60);
    m_Text->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Text->GetVertexBinding().GetCount(), 240);
    EXPECT_EQ(m_Text->GetIndexBinding().GetCount(), 360);
    // Shadow under glyph in one range.
    ASSERT_EQ(m_Text->GetDrawRanges().size(), 1u);
    EXPECT_EQ(m_Text->GetDrawRanges()[0].m_TriangleCount, 84);

    m_Text->EnableClipping(true);
    m_Text->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Text->GetVertexBinding().GetCount(), 360);
    EXPECT_EQ(m_Text->GetIndexBinding().GetCount(), 720);
}

TEST_F(GfxText2DTest, ColourRunsTakeOneRunPerCharacterAtMost)
{
    auto runs = std::make_shared<SGfxColorRunList>();
    runs->m_Runs = {{0, 0xFFFF0000u, 0}, {5, 0xFF0000FFu, 1}};
    m_Text->SetColorRuns(runs);
    m_Text->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    m_Text->SetText("abcdefgh");
    ASSERT_TRUE(m_Text->Load());
    m_Text->PreRender(*m_LowLevel);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(GlyphColor(c), c < 5 ? 0x7FFF0000u : 0xFF0000FFu) << c;

    // Starts 0, 2, 2, 5: characters 0-1 first, 2 second, 3-4 third, 5+ fourth.
    runs->m_Runs = {{0, 0xFF000001u, 1}, {2, 0xFF000002u, 1}, {2, 0xFF000003u, 1}, {5, 0xFF000004u, 1}};
    m_Text->SetText("abcdefg");
    m_Text->PreRender(*m_LowLevel);
    const uint32_t expected[7] = {1, 1, 2, 3, 3, 4, 4};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(GlyphColor(c), 0xFF000000u | expected[c]) << c;

    // A first run at character 3 leaves 0-2 in the drawable's colour.
    runs->m_Runs = {{3, 0xFF00FF00u, 1}};
    m_Text->SetText("abcdef");
    m_Text->PreRender(*m_LowLevel);
    EXPECT_EQ(GlyphColor(2), 0x7FFFFFFFu);
    EXPECT_EQ(GlyphColor(3), 0xFF00FF00u);
}

TEST_F(GfxText2DTest, PixelSnapRoundsToWholePixels)
{
    m_Text->SetText("hi");
    ASSERT_TRUE(m_Text->Load());
    matrix4 place = CreateScale(1.0f, 1.0f, 1.0f);
    place.m[12] = 10.5f;
    place.m[13] = 20.45f;
    m_Text->SetTransform(place);
    matrix4 snapped = m_Text->GetDrawTransform();
    EXPECT_FLOAT_EQ(snapped.m[12], 10.0f);
    EXPECT_FLOAT_EQ(snapped.m[13], 20.0f);
    // Scaled by 1.5: not a whole-pixel transform, used as it is.
    m_Text->SetTransform(CreateScale(1.5f, 1.5f, 1.0f) * place);
    snapped = m_Text->GetDrawTransform();
    EXPECT_FLOAT_EQ(snapped.m[0], 1.5f);
    m_Text->SetPixelSnap(false);
    m_Text->SetTransform(place);
    EXPECT_FLOAT_EQ(m_Text->GetDrawTransform().m[12], 10.5f);
}

TEST_F(GfxText2DTest, OutlinedShadowDrawsShadowRangesFirst)
{
    SetShadow({2.0f, 2.0f}, 1.0f);
    m_Text->SetText("abc");
    ASSERT_TRUE(m_Text->Load());
    m_Text->PreRender(*m_LowLevel);
    const std::vector<SGfxTextDrawRange>& ranges = m_Text->GetDrawRanges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_TRUE(ranges[0].m_ShadowPass);
    EXPECT_FALSE(ranges[1].m_ShadowPass);
    EXPECT_EQ(ranges[1].m_FirstIndex, 18);
    EXPECT_EQ(ranges[1].m_TriangleCount, 6);
    EXPECT_TRUE(m_Text->Render(*m_LowLevel));
    EXPECT_EQ(m_Draws.size(), 2u);
}

TEST_F(GfxText2DTest, EmptyTextBuildsAndDrawsNothing)
{
    ASSERT_TRUE(m_Text->Load());
    {
        // No glyphs need no buffer: not a failure to create one.
        test::ScopedLogCapture log;
        m_Text->PreRender(*m_LowLevel);
        EXPECT_EQ(log.Count("Faile to create VB for Text2D!"), 0u);
    }
    EXPECT_FALSE(m_Text->GetVertexBinding().IsValid());
    EXPECT_FALSE(m_Text->Render(*m_LowLevel));
    EXPECT_FLOAT_EQ(m_Text->GetTextWidth(), 0.0f);
    m_Text->SetText("ab");
    EXPECT_FLOAT_EQ(m_Text->GetTextWidth(), 18.0f); // one advance, then the last glyph's box
}

TEST_F(GfxText2DTest, LongTextUsesWideIndicesAndDrawsWhole)
{
    m_Text->SetText(std::string(20000, 'w'));
    ASSERT_TRUE(m_Text->Load());
    m_Text->PreRender(*m_LowLevel);
    ASSERT_TRUE(m_Text->GetIndexBinding().IsValid());
    EXPECT_TRUE(m_Text->HasWideIndices());
    ASSERT_EQ(m_Text->GetDrawRanges().size(), 1u);
    EXPECT_EQ(m_Text->GetDrawRanges()[0].m_TriangleCount, 40000);
    const IndexBufferBinding& ib = m_Text->GetIndexBinding();
    const uint32_t* last = ib.GetBuffer()->Lock32(static_cast<uint32_t>(ib.GetStart()) + 119999, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, static_cast<uint32_t>(m_Text->GetVertexBinding().GetStart()) + 79998);
    EXPECT_TRUE(m_Text->Render(*m_LowLevel));
    ASSERT_EQ(m_Draws.size(), 1u);
    EXPECT_EQ(m_Draws[0], "1 " + std::to_string(m_Text->GetVertexBinding().GetStart()) + " 80000 " +
                              std::to_string(ib.GetStart()) + " 40000");
}
TEST_F(GfxText2DTest, ClippingKeepsTheRangeTogether)
{
    // Glyphs at x 0..8, 10..18, 20..28, 30..38; keep x < 15.
    m_Text->SetText("abcd");
    ASSERT_TRUE(m_Text->Load());
    const vec2 quad[4] = {{15, -100}, {15, 100}, {-100, 100}, {-100, -100}};
    m_Text->EnableClipping(true);
    m_Text->SetClipPolygon(quad, 1);
    m_Text->PreRender(*m_LowLevel);
    ASSERT_EQ(m_Text->GetDrawRanges().size(), 1u);
    EXPECT_EQ(m_Text->GetDrawRanges()[0].m_FirstIndex, 0);
    EXPECT_EQ(m_Text->GetDrawRanges()[0].m_TriangleCount, 5); // the first whole, the second cut in three
    const VertexBufferBinding& binding = m_Text->GetVertexBinding();
    const auto* v = static_cast<const SGfxVertex2D*>(binding.GetBuffer()->Lock(binding.GetStart(), 8));
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_LE(v[i].x, 15.0f + 1e-4f) << i;
}
TEST_F(GfxText2DTest, ALoadedTextHoldsItsFontsGlyphPages)
{
    // A font makes its page textures only while captured: without them the
    // glyph quads draw untextured, as solid blocks.
    m_Text->SetText("abc");
    EXPECT_FALSE(m_Font->IsCaptured());
    ASSERT_TRUE(m_Text->Load());
    EXPECT_TRUE(m_Font->IsCaptured());
    m_Text->SetFontName("Default"); // the same font: the capture stays
    EXPECT_TRUE(m_Font->IsCaptured());
    m_Text->Unload();
    EXPECT_FALSE(m_Font->IsCaptured());
    ASSERT_TRUE(m_Text->Load());
    EXPECT_TRUE(m_Font->IsCaptured()) << "a reload captures again";
}

TEST_F(GfxText2DTest, DeviceResetRebuildsFontsAndBuffers)
{
    m_Text->SetText("abc");
    ASSERT_TRUE(m_Text->Load());
    m_Text->PreRender(*m_LowLevel);
    const int revision = m_Font->GetTextureGeneration();
    m_Renderer->OnRendererEvent(1);
    EXPECT_EQ(m_Font->GetTextureGeneration(), revision + 1);
    EXPECT_TRUE(m_Text->GetVertexBinding().IsValid());
    EXPECT_FALSE(m_Text->GetVertexBinding().IsDirty());
    m_Renderer->OnRendererEvent(2); // other events change nothing
    EXPECT_EQ(m_Font->GetTextureGeneration(), revision + 1);
}
} // namespace

namespace gfx_text2d_box_test
{
using namespace ox;

class GfxText2DBoxTest : public ox::test::NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartRenderer()); }
    void TearDown() override { StopRenderer(); }
    ox::test::CBakedTestFont m_BakedFont{10, 8, 16};
};

TEST_F(GfxText2DBoxTest, MissingCharactersDrawFromTheBoxPage)
{
    auto text = std::make_shared<CGfxText2D>();
    text->SetText("a\xE2\x82\xAC"); // the euro sign is not in the font
    ASSERT_TRUE(text->Load());
    text->PreRender(*m_LowLevel);
    int triangles = 0;
    bool boxPage = false;
    for (const SGfxTextDrawRange& range : text->GetDrawRanges())
    {
        triangles += range.m_TriangleCount;
        boxPage = boxPage || range.m_Page == 1;
    }
    EXPECT_EQ(triangles, 4);
    EXPECT_TRUE(boxPage);
    text.reset();
}
} // namespace gfx_text2d_box_test
