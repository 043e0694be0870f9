#pragma once

// A small SDL window with an initialised OpenGL back end, and the drawing
// helpers the tests share. Without a GL 3.3 core context the fixture fails.

#include "GoldenImage.h"

#include "LowLevel/Buffers.h"
#include "LowLevel/OpenGL/GLCalls.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
#pragma pack(push, 1)
struct sQuadVertex
{
    float x, y, z;
    uint32_t color; // 0xAARRGGBB
    float u, v;
};
#pragma pack(pop)
inline constexpr int kQuadVertexType = VT_POSITION | VT_DIFFUSE | 0x10;

class GLTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        cGLRenderer::SetWindowAttributes();
        m_Window = SDL_CreateWindow("gl test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        m_Renderer = std::make_shared<cGLRenderer>();
        OsWinData data;
        data.Window = m_Window;
        data.UseDepthBuffer = true;
        ASSERT_TRUE(m_Renderer->Init(data, kWidth, kHeight)) << "no OpenGL 3.3 core context";
        SetPixelProjection(kWidth, kHeight);
        m_Renderer->SetClearColor(color{0, 0, 0, 1});
    }

    void TearDown() override
    {
        GLBackEnd::SetCallCounting(false);
        GLBackEnd::ResetCallCounts();
        if (m_Renderer)
            m_Renderer->Shutdown();
        m_Renderer.reset();
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetPixelProjection(int width, int height)
    {
        matrix4 projection;
        CreateOrthoProjection(projection, float(width), float(height));
        m_Renderer->SetProjectionMatrix(projection);
        m_Renderer->SetViewport(0, 0, width, height);
    }

    // A quad buffer covering (x, y) to (x + w, y + h) in pixels, two triangles.
    std::shared_ptr<cVertexBuffer> MakeQuad(float x, float y, float w, float h, uint32_t color = 0xFFFFFFFFu)
    {
        const sQuadVertex v[6] = {{x, y, 0, color, 0, 0},         {x + w, y, 0, color, 1, 0},
                                  {x, y + h, 0, color, 0, 1},     {x + w, y, 0, color, 1, 0},
                                  {x + w, y + h, 0, color, 1, 1}, {x, y + h, 0, color, 0, 1}};
        std::shared_ptr<cVertexBuffer> buffer = m_Renderer->CreateVertexBuffer(kQuadVertexType, 0, 6);
        EXPECT_TRUE(buffer && buffer->Write(0, 6, v));
        return buffer;
    }

    std::shared_ptr<cTexture> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
    {
        sTextureDesc desc;
        desc.m_Width = width;
        desc.m_Height = height;
        desc.m_Data = argb.data();
        desc.m_DataSize = uint32_t(argb.size() * 4);
        return m_Renderer->CreateTexture(desc);
    }

    // Opens a scene on the target with a pixel projection of its size and
    // clears it to the colour.
    bool BeginSceneOn(const std::shared_ptr<cRenderTarget>& target, const color& clear)
    {
        m_Renderer->SetRenderTarget(target);
        SetPixelProjection(int(target->GetWidth()), int(target->GetHeight()));
        if (!m_Renderer->BeginScene())
            return false;
        m_Renderer->SetClearColor(clear);
        m_Renderer->Clear(true, true);
        return true;
    }

    // Replaces the renderer by another one (a test subclass) on the same window.
    bool Restart(const std::shared_ptr<cGLRenderer>& renderer)
    {
        m_Renderer->Shutdown();
        OsWinData data;
        data.Window = m_Window;
        if (!renderer->Init(data, kWidth, kHeight))
            return false;
        m_Renderer = renderer;
        SetPixelProjection(kWidth, kHeight);
        return true;
    }

    // Pixels as 0xAARRGGBB, top row first.
    std::vector<uint32_t> Read(cRenderTarget& target)
    {
        std::vector<uint32_t> pixels(size_t(target.GetWidth()) * target.GetHeight());
        EXPECT_TRUE(target.ReadPixels(pixels.data(), uint32_t(pixels.size() * 4)));
        return pixels;
    }

    // Pixels of the target against the golden image of that name.
    ::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<uint32_t>& pixels,
                                             cRenderTarget& target)
    {
        return ox::test::MatchesGolden(name, pixels, target.GetWidth(), target.GetHeight());
    }

    SDL_Window* m_Window = nullptr;
    std::shared_ptr<cGLRenderer> m_Renderer;
};
} // namespace ox::test
