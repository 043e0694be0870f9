#include "LogCapture.h"
#include "TextureFiles.h"

#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/Null/NullResources.h"
#include "LowLevel/RenderTarget.h"

#include <gtest/gtest.h>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

class NullRendererTest : public ::testing::Test
{
protected:
    std::shared_ptr<cTexture> LoadStex(const std::vector<uint8_t>& file, const char* name)
    {
        return m_Renderer->CreateTexture(test::MakeStream(file, name), name);
    }

    test::CNullRendererScope m_Renderer;
};

TEST_F(NullRendererTest, InitAnnouncesItsCapabilitiesAndWindow)
{
    EXPECT_STREQ(m_Renderer->GetName(), "Null");
    EXPECT_EQ(m_Renderer->GetSupportedTextureFormats(), 0x1F07F7Fu);
    EXPECT_TRUE(m_Renderer->IsNonPow2Supported());
    EXPECT_TRUE(m_Renderer->IsHardwareTnL());
    EXPECT_TRUE(m_Renderer->SupportsDXT());
    EXPECT_EQ(m_Renderer->GetMaxTextureSize(), 16384);
    std::shared_ptr<cRenderTarget> window = m_Renderer->GetDefaultRenderTarget();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), RRT_RENDER_WINDOW);
    EXPECT_EQ(window->GetWidth(), 800u);
    EXPECT_EQ(window->GetHeight(), 600u);
    EXPECT_EQ(m_Renderer->GetRenderTarget(), window);

    m_Renderer->SetBackBufferSize(1024, 768);
    EXPECT_EQ(window->GetWidth(), 800u);
    EXPECT_FALSE(m_Renderer->SetFullScreen(true, 1024, 768));
    EXPECT_EQ(window->GetWidth(), 1024u);
    EXPECT_TRUE(m_Renderer->IsFullScreen());
}

TEST_F(NullRendererTest, TexturesOfOneNameAreOneObject)
{
    const auto file = test::MakeStex(4, 4, 1, 0, std::vector<uint8_t>(64));
    std::shared_ptr<cTexture> first = LoadStex(file, "one");
    ASSERT_TRUE(first);
    EXPECT_EQ(LoadStex(file, "one"), first);
    EXPECT_TRUE(first->IsStackable());
    EXPECT_EQ(first->GetInternalFormat(), uint32_t(IF_A8R8G8B8));
    EXPECT_EQ(first->GetDataSize(), 64u);
    std::string info;
    first->GetInfo(info);
    EXPECT_EQ(info, "Texture 'one' info :\nSize=4x4 Format=0 ARGB=yes RenderTarget=no\n");
}

TEST_F(NullRendererTest, FormatsMapToInternalFormats)
{
    struct SFormatCase
    {
        const char* m_Name;
        std::vector<uint8_t> m_File;
        uint32_t m_InternalFormat;
    };
    const SFormatCase cases[] = {
        {"A_8 from a description", {}, IF_A8},
        {"RGBA_4444", test::MakeStex(2, 2, 3, 0, std::vector<uint8_t>(8)), IF_A8R8G8B8},
        {"I_8", test::MakeStex(2, 2, 3, 6, std::vector<uint8_t>(4)), IF_A8},
        {"DXT5", test::MakeStex(4, 4, 2, 0x35545844, std::vector<uint8_t>(16)), IF_DXT5},
        {"PVRTC 2", test::MakeStex(16, 8, 3, 8 | 0x80000000u, std::vector<uint8_t>(32)), IF_PVRTC2_RGBA},
        {"ETC1", test::MakeStex(4, 4, 4, 1, std::vector<uint8_t>(8)), IF_ETC1},
    };
    for (const SFormatCase& formatCase : cases)
    {
        std::shared_ptr<cTexture> texture;
        if (formatCase.m_File.empty())
        {
            const uint8_t alpha[4] = {};
            texture = m_Renderer->CreateTexture(sTextureDesc{alpha, 4, IF_A8, 0, 2, 2});
        }
        else
            texture = LoadStex(formatCase.m_File, formatCase.m_Name);
        ASSERT_TRUE(texture) << formatCase.m_Name;
        EXPECT_EQ(texture->GetInternalFormat(), formatCase.m_InternalFormat) << formatCase.m_Name;
    }
}

TEST_F(NullRendererTest, LocksOnlyLoadedThirtyTwoBitTexturesOnce)
{
    std::shared_ptr<cTexture> argb = LoadStex(test::MakeStex(4, 2, 1, 0, std::vector<uint8_t>(32)), "argb");
    uint16_t pitch = 0;
    void* pixels = argb->Lock(&pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pitch, 16);
    EXPECT_EQ(argb->Lock(&pitch), nullptr);
    EXPECT_TRUE(argb->Unlock());
    EXPECT_NE(argb->Lock(&pitch), nullptr);
    argb->Unlock();

    std::shared_ptr<cTexture> dxt =
        LoadStex(test::MakeStex(4, 4, 2, 0x31545844, std::vector<uint8_t>(8)), "dxt");
    EXPECT_EQ(dxt->Lock(&pitch), nullptr);
    const uint8_t red[4] = {};
    std::shared_ptr<cTexture> r8 = m_Renderer->CreateTexture(sTextureDesc{red, 4, IF_L8, 0, 2, 2});
    ASSERT_TRUE(r8);
    EXPECT_EQ(r8->Lock(&pitch), nullptr);
}

TEST_F(NullRendererTest, DescriptionTexturesNeedDataWhenCompressed)
{
    ScopedLogCapture log;
    EXPECT_FALSE(m_Renderer->CreateTexture(sTextureDesc{nullptr, 0, IF_DXT1, 0, 4, 4}));
    EXPECT_EQ(log.Count("Can't create compressed texture without data !"), 1u);
    std::shared_ptr<cTexture> empty =
        m_Renderer->CreateTexture(sTextureDesc{nullptr, 0, IF_A8R8G8B8, 0, 4, 4});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetName(), "##DYN##RES##0000");
    EXPECT_EQ(m_Renderer->FindTexture("##DYN##RES##0000"), empty);
}

TEST_F(NullRendererTest, IndexBuffers)
{
    std::shared_ptr<cIndexBuffer> buffer = m_Renderer->CreateIndexBuffer(0, 6, false);
    ASSERT_TRUE(buffer);
    auto* null = static_cast<cNullIndexBuffer*>(buffer.get());
    EXPECT_FALSE(null->Create(6, false));
    EXPECT_EQ(buffer->Lock32(0, 1), nullptr);
    EXPECT_NE(buffer->Lock16(0, 6), nullptr);
    EXPECT_EQ(buffer->Lock16(1, 6), nullptr);
    const uint16_t indices[2] = {7, 9};
    EXPECT_TRUE(buffer->Write16(4, 2, indices));
    EXPECT_EQ(buffer->Lock16(4, 2)[1], 9);
    EXPECT_EQ(buffer->GetIndexCount(), 6u);
    buffer->Free();
    EXPECT_EQ(buffer->GetIndexCount(), 0u);
}

TEST_F(NullRendererTest, VertexBuffersAndDefinitions)
{
    std::shared_ptr<cVertexDef> definition = m_Renderer->GetVertexDef(0x1F);
    EXPECT_EQ(definition->GetStride(), 40u);
    EXPECT_EQ(definition->GetOffset(0x2), 12u);
    EXPECT_EQ(definition->GetOffset(0x4), 24u);
    EXPECT_EQ(definition->GetOffset(0x8), 28u);
    EXPECT_EQ(definition->GetOffset(0x10), 32u);
    EXPECT_EQ(m_Renderer->GetVertexDef(0x1F), definition);

    std::shared_ptr<cVertexBuffer> buffer = m_Renderer->CreateVertexBuffer(0x15, 0, 4);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetStride(), 24u);
    EXPECT_NE(buffer->Lock(1, 3), nullptr);
    EXPECT_EQ(buffer->Lock(1, 4), nullptr);
    std::vector<uint8_t> vertices(48, 0x5A);
    EXPECT_TRUE(buffer->Write(2, 2, vertices.data()));
    EXPECT_EQ(static_cast<uint8_t*>(buffer->Lock(3, 1))[23], 0x5A);
}

TEST_F(NullRendererTest, RenderTexturesHaveAnUnloadedColourTexture)
{
    std::shared_ptr<cRenderTarget> target = m_Renderer->CreateRenderTexture(300, 200, "rt", "depth");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetType(), RRT_RENDER_TEXTURE);
    EXPECT_EQ(target->GetWidth(), 300u);
    EXPECT_EQ(target->GetHeight(), 200u);
    EXPECT_FALSE(target->GetDepthTexture());
    std::shared_ptr<cTexture> colour = target->GetColorTexture();
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetDataSize(), 240000u);
    EXPECT_FALSE(colour->IsLoaded());
    EXPECT_EQ(m_Renderer->FindTexture("rt"), colour);
    EXPECT_TRUE(target->Resize(64, 32));
    EXPECT_EQ(colour->GetDataSize(), 64u * 32 * 4);
    EXPECT_FALSE(target->Resize(0, 32));
}

TEST_F(NullRendererTest, ShutdownReleasesEverything)
{
    std::shared_ptr<cTexture> texture = LoadStex(test::MakeStex(4, 4, 1, 0, std::vector<uint8_t>(64)), "t");
    std::shared_ptr<cVertexBuffer> buffer = m_Renderer->CreateVertexBuffer(0x15, 0, 4);
    EXPECT_EQ(m_Renderer->GetResourceListSize(), 2u);
    m_Renderer->Shutdown();
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_EQ(buffer->GetVertexCount(), 0u);
    EXPECT_EQ(m_Renderer->GetResourceListSize(), 0u);
    EXPECT_EQ(GetActiveRenderer(), nullptr);
}
} // namespace
