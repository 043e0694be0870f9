#include "Interfaces/2D/GfxWideImage2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LogCapture.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"

#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

std::vector<int>* g_DrawStarts = nullptr;

class CDrawCountingRenderer final : public cNullRenderer
{
public:
    void Render(int, int start, int) override
    {
        if (g_DrawStarts)
            g_DrawStarts->push_back(start);
    }
};

// The atlases' answer for "sky": parts 102, 500 and 102 wide laid with two
// pixels of overlap at each seam (700 in all), 50 high.
class CWideCore final : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string&) override { return nullptr; }
    bool FileExists(const std::string&) override { return false; }
    int GetWideTextureCount(const std::string& name) override
    {
        return name == "sky" ? 3 : name == "bad" ? 3 : 0;
    }
    bool GetWideTextureInfo(const std::string& name, int count, std::string (&names)[3], float (&rects)[3][4],
                            uint32_t& width, uint32_t& height) override
    {
        if (name != "sky" || count != 3)
            return false;
        const char* suffixes[3] = {"_left", "_right", "_center"};
        const float layout[3][4] = {{0, 0, 102, 50}, {598, 0, 700, 50}, {100, 0, 600, 50}};
        for (int i = 0; i < 3; ++i)
        {
            names[i] = name + suffixes[i];
            std::copy(layout[i], layout[i] + 4, rects[i]);
        }
        width = 700;
        height = 50;
        return true;
    }
};

class GfxWideImage2DTest : public ox::test::NullGfxRendererFixture<CDrawCountingRenderer>
{
protected:
    void SetUp() override
    {
        g_DrawStarts = &m_DrawStarts;
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_Core));
        for (const char* part : {"sky_left", "sky_right", "sky_center"})
            m_Renderer->RegisterImage(
                part, CGfxImage::CreateFromTexture(m_Renderer->GetPlaceholderTexture(), 32, 32));
        m_Wide = std::make_shared<CGfxWideImage2D>();
    }
    void TearDown() override
    {
        m_Wide.reset();
        StopRenderer();
        g_DrawStarts = nullptr;
    }

    CWideCore m_Core;
    std::vector<int> m_DrawStarts;
    std::shared_ptr<CGfxWideImage2D> m_Wide;
};

TEST_F(GfxWideImage2DTest, ThreePartsDrawWhereTheyShow)
{
    ASSERT_TRUE(m_Wide->Load());
    EXPECT_FALSE(m_Wide->SetImageName("sky"));
    EXPECT_TRUE(m_Wide->IsThreeParts());
    EXPECT_FLOAT_EQ(m_Wide->GetTextureWidth(), 700.0f);
    EXPECT_EQ(m_Wide->GetVertexBinding().GetCount(), 18);
    m_Wide->PreRender(*m_LowLevel);
    for (int part = 0; part < 3; ++part)
        EXPECT_TRUE(m_Wide->IsPartVisible(part)) << part;
    m_Wide->Render(*m_LowLevel);
    const int start = m_Wide->GetVertexBinding().GetStart();
    EXPECT_EQ(m_DrawStarts, (std::vector<int>{start, start + 6, start + 12}));

    // The visible rectangle inside the centre part: one quad spanning the
    // whole 700 x 50, textured with the centre's 40..460 of 500.
    m_DrawStarts.clear();
    m_Wide->SetTextureRect(0.2f, 0.0f, 0.8f, 1.0f);
    m_Wide->PreRender(*m_LowLevel);
    EXPECT_FALSE(m_Wide->IsPartVisible(0));
    EXPECT_FALSE(m_Wide->IsPartVisible(1));
    EXPECT_TRUE(m_Wide->IsPartVisible(2));
    m_Wide->Render(*m_LowLevel);
    EXPECT_EQ(m_DrawStarts, (std::vector<int>{start}));
    const VertexBufferBinding& binding = m_Wide->GetVertexBinding();
    const auto* v = static_cast<const SGfxVertex2D*>(binding.GetBuffer()->Lock(binding.GetStart(), 6));
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(v[4].x, 700.0f, 1e-3f);
    EXPECT_NEAR(v[4].y, 50.0f, 1e-3f);
    EXPECT_NEAR(v[0].u, 40.0f / 500.0f, 1e-5f);
    EXPECT_NEAR(v[4].u, 460.0f / 500.0f, 1e-5f);
}

TEST_F(GfxWideImage2DTest, OnePartAndUndescribableNames)
{
    m_Renderer->RegisterImage("plain",
                              CGfxImage::CreateFromTexture(m_Renderer->GetPlaceholderTexture(), 320, 40));
    ASSERT_TRUE(m_Wide->Load());
    m_Wide->SetImageName("plain");
    EXPECT_FALSE(m_Wide->IsThreeParts());
    EXPECT_FLOAT_EQ(m_Wide->GetTextureWidth(), 320.0f);
    EXPECT_EQ(m_Wide->GetVertexBinding().GetCount(), 6);

    ScopedLogCapture log;
    m_Wide->SetImageName("bad");
    EXPECT_EQ(log.Count("Something went really wrong in gathering WideTexture info... bad"), 1u);
    EXPECT_EQ(m_Wide->GetVertexBinding().GetCount(), 6); // left as it was

    m_Wide->Unload();
    EXPECT_FALSE(m_Wide->GetVertexBinding().IsValid());
    EXPECT_FLOAT_EQ(m_Wide->GetTextureWidth(), 0.0f);
    EXPECT_FALSE(m_Wide->Render(*m_LowLevel));
}
} // namespace
