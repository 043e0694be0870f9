#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"

#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace ox;

std::vector<std::string>* g_Draws = nullptr;

// The null back end, telling which draws and blend settings reached it.
class CDrawLoggingRenderer final : public cNullRenderer
{
public:
    void Render(int primitive, int start, int count) override
    {
        if (g_Draws)
            g_Draws->push_back("render " + std::to_string(primitive) + " " + std::to_string(start) + " " +
                               std::to_string(count));
    }
    int SetSrcBlend(int factor) override
    {
        if (g_Draws)
            g_Draws->push_back("src " + std::to_string(factor));
        return cNullRenderer::SetSrcBlend(factor);
    }
};

// An atlas with one 64x32 entry "hero" at the right half of a page.
class CAtlasCore final : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string&) override { return nullptr; }
    bool FileExists(const std::string&) override { return false; }
    bool GetAtlasTextureInfo(const std::string& name, std::string& atlas, float (&rect)[4], bool& rotated,
                             uint32_t& width, uint32_t& height, uint32_t& fullWidth,
                             uint32_t& fullHeight) override
    {
        if (name != "hero")
            return false;
        atlas = "page.png";
        const float entry[4] = {0.5f, 0.0f, 1.0f, 0.5f};
        std::copy(entry, entry + 4, rect);
        rotated = false;
        width = fullWidth = 64;
        height = fullHeight = 32;
        return true;
    }
};

class GfxImage2DTest : public ox::test::NullGfxRendererFixture<CDrawLoggingRenderer>
{
protected:
    void SetUp() override
    {
        g_Draws = &m_Draws;
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_Core));
        m_Image = std::make_shared<CGfxImage2D>();
    }
    void TearDown() override
    {
        m_Image.reset();
        StopRenderer();
        g_Draws = nullptr;
    }

    std::vector<SGfxVertex2D> Vertices(int count)
    {
        const VertexBufferBinding& binding = m_Image->GetVertexBinding();
        auto* data = static_cast<const SGfxVertex2D*>(binding.GetBuffer()->Lock(binding.GetStart(), count));
        return data ? std::vector<SGfxVertex2D>(data, data + count) : std::vector<SGfxVertex2D>{};
    }

    void Clip(const std::vector<vec2>& quad, int edges)
    {
        m_Image->EnableClipping(true);
        m_Image->SetClipPolygon(quad.data(), edges);
        m_Image->PreRender(*m_LowLevel);
    }

    CAtlasCore m_Core;
    std::vector<std::string> m_Draws;
    std::shared_ptr<CGfxImage2D> m_Image;
};

TEST_F(GfxImage2DTest, FactoryAnswersAnImageSeenAsObjectThroughEitherBase)
{
    const std::shared_ptr<IGfxObject2D> made = m_Renderer->CreateImage2D();
    ASSERT_TRUE(made);
    ASSERT_NE(made->AsImage2D(), nullptr);
    EXPECT_EQ(made->AsObject(), static_cast<const CGfxObject*>(made->AsImage2D()));
    EXPECT_EQ(made->AsText2D(), nullptr);
}

TEST_F(GfxImage2DTest, BuildsTheUnitSquareMappedIntoTheAtlas)
{
    m_Image->SetImageName("hero"); // names ignore case
    m_Image->SetColor({1.0f, 0.0f, 0.999f, 0.5f});
    m_Image->SetTextureCoords({1, 0}, {0, 0}, {1, 1}, {0, 1}); // mirrored horizontally
    ASSERT_TRUE(m_Image->Load());
    EXPECT_FLOAT_EQ(m_Image->GetTextureWidth(), 64.0f);
    EXPECT_EQ(m_Image->GetVertexBinding().GetCount(), 6);
    m_Image->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Image->GetTriangleCount(), 2);
    const std::vector<SGfxVertex2D> v = Vertices(6);
    ASSERT_EQ(v.size(), 6u);
    const float expected[6][4] = {{0, 0, 1.0f, 0.0f}, {1, 0, 0.5f, 0.0f}, {0, 1, 1.0f, 0.5f},
                                  {1, 0, 0.5f, 0.0f}, {1, 1, 0.5f, 0.5f}, {0, 1, 1.0f, 0.5f}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].color, 0x7FFF00FEu) << i; // 0.999 packs to 254
    }
    EXPECT_FALSE(m_Image->GetVertexBinding().IsDirty());
    EXPECT_FALSE(m_Image->SetImageName("hero")); // the same name does not reload
}

TEST_F(GfxImage2DTest, ClippingGrowsTheBindingAndClipsTheSquare)
{
    m_Image->SetImageName("Hero");
    m_Image->SetSize(100.0f, 100.0f);
    ASSERT_TRUE(m_Image->Load());
    // Keep x < 50 in world units: half the image.
    Clip({{50, -10}, {50, 200}, {-10, 200}, {-10, -10}}, 1);
    EXPECT_EQ(m_Image->GetVertexBinding().GetCount(), 96);
    EXPECT_EQ(m_Image->GetTriangleCount(), 3);
    for (const SGfxVertex2D& vertex : Vertices(9))
        EXPECT_LE(vertex.x, 0.5f + 1e-6f);

    // Entirely outside with four edges: nothing to draw.
    Clip({{200, 0}, {300, 0}, {300, 100}, {200, 100}}, 4);
    EXPECT_EQ(m_Image->GetTriangleCount(), 0);
    m_Image->Render(*m_LowLevel);
    EXPECT_TRUE(m_Draws.empty());

    // Entirely containing it: the two unclipped triangles.
    Clip({{-10, -10}, {200, -10}, {200, 200}, {-10, 200}}, 4);
    EXPECT_EQ(m_Image->GetTriangleCount(), 2);

    // Disabling keeps the larger binding.
    m_Image->EnableClipping(false);
    m_Image->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Image->GetVertexBinding().GetCount(), 96);
    EXPECT_EQ(m_Image->GetTriangleCount(), 2);
}

TEST_F(GfxImage2DTest, DrawsOneListAndRestoresBlendState)
{
    m_Image->SetImageName("Hero");
    ASSERT_TRUE(m_Image->Load());
    m_Image->SetAlphaMode(EGfxAlphaMode::ADDITIVE);
    m_Image->PreRender(*m_LowLevel);
    const int before = m_LowLevel->GetSrcBlend();
    m_Image->Render(*m_LowLevel);
    const std::string render = "render 1 " + std::to_string(m_Image->GetVertexBinding().GetStart()) + " 2";
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"src 4", render, "src " + std::to_string(before)}));
    EXPECT_FALSE(m_LowLevel->IsAlphaTestEnabled());
}

TEST_F(GfxImage2DTest, UnloadReleasesAndUnknownNameShowsAPlaceholder)
{
    m_Image->SetImageName("missing");
    ASSERT_TRUE(m_Image->Load());
    // A name that does not load maps to an empty placeholder image.
    ASSERT_TRUE(m_Image->HasImage());
    const CGfxImage* image = m_Image->GetImage()->AsImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsPlaceholder());
    EXPECT_FALSE(image->HasTexture());
    EXPECT_TRUE(m_Image->GetVertexBinding().IsValid());
    m_Image->Unload();
    EXPECT_FALSE(m_Image->GetVertexBinding().IsValid());
}
} // namespace
