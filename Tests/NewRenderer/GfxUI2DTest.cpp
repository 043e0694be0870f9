#include "Interfaces/2D/GfxUI2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxOwner.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Texture.h"

#include "CustomDrawRecorder.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace
{
using namespace ox;
using ox::test::CDrawRecorder;

class CScreenOwner final : public IGfxOwner
{
public:
    const matrix4& GetTransformation() override { return m_Identity; }
    bool GetGfxFloat(std::string_view name, float& value) override
    {
        if (name == "Width" && m_HasWidth)
            value = m_Width;
        else if (name == "Height")
            value = m_Height;
        else
            return false;
        return true;
    }
    bool m_HasWidth = true;
    matrix4 m_Identity;
    float m_Width = 800.0f;
    float m_Height = 600.0f;
};

// Makes a context current for a hand-made draw list.
class CCurrent
{
public:
    explicit CCurrent(ImGuiContext* context) : m_Previous(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(context);
    }
    ~CCurrent() { ImGui::SetCurrentContext(m_Previous); }

private:
    ImGuiContext* m_Previous;
};

class GfxUI2DTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Handle = m_Renderer->CreateUI2D();
        ASSERT_TRUE(m_Handle);
        m_UI = m_Handle->AsUI2D();
        m_Owner = std::make_shared<CScreenOwner>();
        m_Handle->SetOwner(m_Owner);
    }
    void TearDown() override
    {
        m_UI = nullptr;
        m_Handle.reset();
        StopRenderer();
    }
    // One frame with a window of text, as the scene object runs it.
    void RunFrame()
    {
        m_UI->PreRender(*m_LowLevel);
        CCurrent current(m_Handle->GetContext());
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("Stats");
        ImGui::Text("Hello");
        ImGui::End();
        ImGui::Render();
    }

    std::shared_ptr<IGfxUI2D> m_Handle;
    CGfxUI2D* m_UI = nullptr;
    std::shared_ptr<CScreenOwner> m_Owner;
};

TEST_F(GfxUI2DTest, BadTextureArgumentsRegisterNothing)
{
    const uint32_t pixel = 0xFFFFFFFF;
    EXPECT_EQ(m_Handle->CreateTexture(&pixel, 1, 1, 3), nullptr);
    EXPECT_EQ(m_Handle->CreateTexture(&pixel, 0, 1, 1), nullptr);
    EXPECT_EQ(m_Handle->CreateTexture(&pixel, 1, -1, 1), nullptr);
    EXPECT_EQ(m_Handle->CreateTexture(nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(m_Handle->LoadTexture("a.png", 0), nullptr);
    EXPECT_EQ(m_Handle->LoadTexture("no such file.png", 16), nullptr);
    EXPECT_TRUE(m_UI->GetTextureRecords().empty());
}

TEST_F(GfxUI2DTest, DestroyRemovesOnlyARegisteredRecord)
{
    const uint8_t alpha[4] = {0, 64, 128, 255};
    void* a = m_Handle->CreateTexture(alpha, 2, 2, 2);
    void* b = m_Handle->CreateTexture(alpha, 4, 1, 2);
    void* c = m_Handle->CreateTexture(alpha, 1, 1, 1);
    ASSERT_TRUE(a && b && c);
    m_Handle->DestroyTexture(nullptr);
    int unknown = 0;
    m_Handle->DestroyTexture(&unknown);
    ASSERT_EQ(m_UI->GetTextureRecords().size(), 3u);
    m_Handle->DestroyTexture(b);
    ASSERT_EQ(m_UI->GetTextureRecords().size(), 2u);
    EXPECT_EQ(m_UI->GetTextureRecords()[0].get(), a);
    EXPECT_EQ(m_UI->GetTextureRecords()[1].get(), c);
}

TEST_F(GfxUI2DTest, PixelTexturesSurviveADeviceLossFromTheirCompressedCopy)
{
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i % 7);
    void* id = m_Handle->CreateTexture(pixels.data(), 64, 64, 1);
    ASSERT_TRUE(id);
    const CGfxUI2D::TextureRecord& record = *m_UI->GetTextureRecords()[0];
    EXPECT_EQ(record.m_Kind, CGfxUI2D::TextureRecord::KIND_COMPRESSED);
    EXPECT_LT(record.Data.size(), pixels.size() * 4);
    m_Handle->Load();
    CGfxObject::ReleaseAllBuffers();
    EXPECT_FALSE(record.m_Texture);
    CGfxObject::RestoreAllBuffers();
    ASSERT_EQ(m_UI->GetTextureRecords()[0].get(), id);
    ASSERT_TRUE(record.m_Texture);
    std::vector<uint32_t> restored(pixels.size());
    ASSERT_EQ(record.GetData(restored.data(), uint32_t(restored.size() * 4)), int32_t(pixels.size() * 4));
    EXPECT_EQ(restored, pixels);
    EXPECT_EQ(record.GetData(restored.data(), 16), -1);
}

TEST_F(GfxUI2DTest, ZeroWidthDisplayDrawsNothing)
{
    m_Handle->Load();
    m_Owner->m_Width = 0.0f;
    RunFrame();
    EXPECT_TRUE(m_UI->Render(*m_LowLevel));
    EXPECT_TRUE(CDrawRecorder::s_Calls.empty());
}

TEST_F(GfxUI2DTest, AnOwnerWithoutASideKeepsThePreviousDisplaySide)
{
    m_Handle->Load();
    RunFrame();
    m_Owner->m_HasWidth = false;
    m_Owner->m_Height = 300.0f;
    m_UI->PreRender(*m_LowLevel);
    CCurrent current(m_Handle->GetContext());
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 800.0f);
    EXPECT_EQ(ImGui::GetIO().DisplaySize.y, 300.0f);
}

TEST_F(GfxUI2DTest, WindowWithTextDrawsWithTheFontTexture)
{
    m_Handle->Load();
    RunFrame();
    ASSERT_TRUE(m_UI->Render(*m_LowLevel));
    ASSERT_FALSE(CDrawRecorder::s_Calls.empty());
    for (const ox::test::SDrawCall& call : CDrawRecorder::s_Calls)
    {
        EXPECT_EQ(call.m_Primitive, 1);
        EXPECT_TRUE(call.m_Texture0);
    }
    // A second load reuses the built atlas.
    m_Handle->Unload();
    m_Handle->Load();
    CCurrent current(m_Handle->GetContext());
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
}

// Two lists of 4 and 6 vertices drawn by hand: the second list's indices are
// moved past the first's vertices, colours turn ARGB and the clip rectangle
// becomes the scissor rectangle.
TEST_F(GfxUI2DTest, ListsShareOneBufferPair)
{
    CCurrent current(m_Handle->GetContext());
    ImDrawList first(ImGui::GetDrawListSharedData()), second(ImGui::GetDrawListSharedData());
    ImDrawList* lists[2] = {&first, &second};
    for (int n = 0; n < 2; ++n)
    {
        ImDrawList& list = *lists[n];
        for (int i = 0; i < (n == 0 ? 4 : 6); ++i)
            list.VtxBuffer.push_back({ImVec2(float(i), 0), ImVec2(0, 0), 0x804030FFu});
        for (ImDrawIdx i : {0, 1, 2})
            list.IdxBuffer.push_back(i);
        ImDrawCmd cmd;
        cmd.ClipRect = ImVec4(10, 20, 110, 70);
        cmd.ElemCount = 3;
        list.CmdBuffer.push_back(cmd);
    }
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 2;
    data.TotalVtxCount = 10;
    data.TotalIdxCount = 6;
    ASSERT_TRUE(m_UI->RenderDrawData(*m_LowLevel, &data));

    const uint32_t* indices = m_UI->GetIndexBuffer()->Lock32(0, 6);
    EXPECT_EQ(std::vector<uint32_t>(indices, indices + 6), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6}));
    struct SVertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    const auto* vertices = static_cast<const SVertex*>(m_UI->GetVertexBuffer()->Lock(0, 10));
    EXPECT_EQ(vertices[9].x, 5.0f);
    EXPECT_EQ(vertices[9].z, 0.0f);
    EXPECT_EQ(vertices[9].color, 0x80FF3040u);
    ASSERT_EQ(CDrawRecorder::s_Calls.size(), 2u);
    const ox::test::SDrawCall& call = CDrawRecorder::s_Calls[1];
    EXPECT_EQ(call.m_FirstVertex, 4);
    EXPECT_EQ(call.m_VertexCount, 6);
    EXPECT_EQ(call.m_FirstIndex, 3);
    EXPECT_EQ(call.m_PrimitiveCount, 1);
    EXPECT_EQ(call.m_Scissor, (recti{10, 20, 100, 50}));
    EXPECT_FALSE(call.m_Texture0);
    EXPECT_FALSE(m_LowLevel->IsScissorRectEnabled());
}
} // namespace
