#pragma once

// The renderer front end (CGfxRenderer) on the OpenGL back end in a small SDL
// window: tests put drawables into m_Scene, and DrawFrame draws it into a
// render texture and reads the pixels back. Without a GL 3.3 core context
// the start fails.

#include "GoldenImage.h"

#include "Interfaces/GfxRenderPass.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/GfxViewport.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Texture.h"
#include "Platform/Host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ox::test
{
class CGLWindowHost final : public BaseHost<>
{
public:
    CGLWindowHost(SDL_Window* window, int width, int height)
        : m_Window(window), m_Width(width), m_Height(height)
    {
    }
    bool AreProfilesInGameFolder() override { return false; }
    void RequestClose() override {}
    void* GetWindowHandle() override { return m_Window; }
    int GetClientWidth() override { return m_Width; }
    int GetClientHeight() override { return m_Height; }

private:
    SDL_Window* m_Window;
    int m_Width;
    int m_Height;
};

class GLFrontEndFixture : public ::testing::Test
{
protected:
    // Opens the window and the front end; the frame is cleared to the colour.
    void StartFrontEnd(int width, int height, const color& clear)
    {
        m_Width = width;
        m_Height = height;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        cGLRenderer::SetWindowAttributes();
        m_Window = SDL_CreateWindow("gl front end", 0, 0, width, height, SDL_WINDOW_OPENGL);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        m_Host = std::make_unique<CGLWindowHost>(m_Window, width, height);
        GLBackEnd::Register();
        SGfxRendererStartup startup;
        startup.m_Host = m_Host.get();
        startup.m_Kind = ERendererKind::Direct3D9;
        m_Holder = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Holder);
        m_Renderer = static_cast<CGfxRenderer*>(m_Holder.get());
        m_LowLevel = CGfxRenderer::GetActiveRenderSystem();
        ASSERT_NE(m_LowLevel, nullptr);
        ASSERT_STREQ(m_LowLevel->GetName(), "OpenGL") << "no OpenGL 3.3 core context";
        m_Target = m_Renderer->CreateRenderTexture("frontend", width, height, 0);
        ASSERT_TRUE(m_Target && m_Target->LoadResources());
        m_Scene = m_Renderer->CreateScene2D();
        m_Renderer->GetDefaultViewport()->SetClearColor(clear);
        m_Renderer->GetDefaultViewport()->SetClearEnabled(true);
    }

    void StopFrontEnd()
    {
        m_Scene.reset();
        m_Target.reset();
        if (m_Renderer)
            m_Renderer->Finalize();
        m_Holder.reset();
        cRendererFactory::SetDeviceBackEnd({});
        IRenderer::SetGlErrorHandler({});
        m_Host.reset();
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // An image of the name made from width x height 0xAARRGGBB pixels.
    void RegisterImage(const char* name, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
    {
        sTextureDesc desc;
        desc.m_Width = width;
        desc.m_Height = height;
        desc.m_Data = argb.data();
        desc.m_DataSize = uint32_t(argb.size() * 4);
        std::shared_ptr<cTexture> texture = m_LowLevel->CreateTexture(desc);
        ASSERT_TRUE(texture);
        m_Renderer->RegisterImage(name, CGfxImage::CreateFromTexture(texture, float(width), float(height)));
    }

    // Draws one frame of m_Scene into the render texture and answers its pixels.
    std::vector<uint32_t> DrawFrame()
    {
        SGfxRenderPass pass;
        pass.Target = m_Target;
        pass.Scenes = {m_Scene};
        EXPECT_TRUE(m_Renderer->AddRenderPass(pass));
        EXPECT_TRUE(m_Target->QueueForRender());
        EXPECT_TRUE(m_Renderer->Render());
        std::shared_ptr<cRenderTarget> target = m_Target->AsRenderTexture()->GetLowLevelTarget();
        std::vector<uint32_t> pixels(size_t(m_Width) * size_t(m_Height));
        EXPECT_TRUE(target && target->ReadPixels(pixels.data(), uint32_t(pixels.size() * 4)));
        return pixels;
    }

    int m_Width = 0;
    int m_Height = 0;
    SDL_Window* m_Window = nullptr;
    std::unique_ptr<CGLWindowHost> m_Host;
    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
    IRenderer* m_LowLevel = nullptr;
    std::shared_ptr<IGfxRenderTexture> m_Target;
    std::shared_ptr<IGfxScene2D> m_Scene;
};
} // namespace ox::test
