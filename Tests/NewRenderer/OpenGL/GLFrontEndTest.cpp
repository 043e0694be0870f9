// Images drawn through the real front end (CGfxRenderer, 2-D images in a scene)
// on the OpenGL back end, read back from a render texture the frame draws.

#include "GoldenImage.h"

#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/2D/GfxWideImage2D.h"
#include "Interfaces/GfxRenderPass.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/GfxViewport.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Texture.h"
#include "Platform/Host.h"
#include "Interfaces/Resources/GfxImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace ox::test
{
namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 48;

class cWindowHost final : public BaseHost<>
{
public:
    explicit cWindowHost(SDL_Window* window) : m_Window(window) {}
    bool AreProfilesInGameFolder() override { return false; }
    void RequestClose() override {}
    void* GetWindowHandle() override { return m_Window; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }

private:
    SDL_Window* m_Window;
};

matrix4 Translation(float x, float y)
{
    matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

class GLFrontEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        cGLRenderer::SetWindowAttributes();
        m_Window = SDL_CreateWindow("gl front end", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        m_Host = std::make_unique<cWindowHost>(m_Window);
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
        m_Target = m_Renderer->CreateRenderTexture("frontend", kWidth, kHeight, 0);
        ASSERT_TRUE(m_Target && m_Target->LoadResources());
        m_Scene = m_Renderer->CreateScene2D();
        // Mid grey (0.5 -> 127) under everything, so that every mode shows.
        m_Renderer->GetDefaultViewport()->SetClearColor(color{0.5f, 0.5f, 0.5f, 1.0f});
        m_Renderer->GetDefaultViewport()->SetClearEnabled(true);
    }

    void TearDown() override
    {
        m_Objects.clear();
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

    std::shared_ptr<IGfxObject2D> AddImage(const char* name, float x, float y, float w, float h,
                                           EGfxAlphaMode::TYPE mode)
    {
        std::shared_ptr<IGfxObject2D> object = m_Renderer->CreateImage2D();
        IGfxImage2D* image = object->AsImage2D();
        EXPECT_TRUE(image && image->SetImageName(name));
        image->SetSize(w, h);
        object->SetAlphaMode(mode);
        object->SetTextureFiltering(EGfxTextureFiltering::POINT);
        object->SetTransform(Translation(x, y));
        object->Load();
        m_Scene->AddObject(object);
        m_Objects.push_back(object);
        return object;
    }

    // Draws one frame into the render texture and answers its pixels.
    std::vector<uint32_t> DrawFrame()
    {
        SGfxRenderPass pass;
        pass.Target = m_Target;
        pass.Scenes = {m_Scene};
        EXPECT_TRUE(m_Renderer->AddRenderPass(pass));
        EXPECT_TRUE(m_Target->QueueForRender());
        EXPECT_TRUE(m_Renderer->Render());
        std::shared_ptr<cRenderTarget> target = m_Target->AsRenderTexture()->GetLowLevelTarget();
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        EXPECT_TRUE(target && target->ReadPixels(pixels.data(), uint32_t(pixels.size() * 4)));
        return pixels;
    }

    SDL_Window* m_Window = nullptr;
    std::unique_ptr<cWindowHost> m_Host;
    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
    IRenderer* m_LowLevel = nullptr;
    std::shared_ptr<IGfxRenderTexture> m_Target;
    std::shared_ptr<IGfxScene2D> m_Scene;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Objects;
};
} // namespace

TEST_F(GLFrontEndTest, AlphaModesBlendOverTheBackground)
{
    // Half-transparent orange: A 128, R 255, G 64, B 0 over grey 127.
    RegisterImage("Orange", 2, 2, std::vector<uint32_t>(4, 0x80FF4000u));
    const struct
    {
        EGfxAlphaMode::TYPE m_Mode;
        uint32_t m_Expected; // RGB; alpha reads 255 in a target without alpha
    } modes[] = {
        {EGfxAlphaMode::TYPE(0), 0xFFFF4000u}, // opaque: the texel
        {EGfxAlphaMode::TYPE(1), 0xFFBF5F3Fu}, // blended: 255a + 127(1 - a), a = 128/255
        {EGfxAlphaMode::TYPE(2), 0xFFFF9F7Fu}, // additive: 127 + a x texel
        {EGfxAlphaMode::TYPE(3), 0xFF005F7Fu}, // subtractive: 127 - a x texel
        {EGfxAlphaMode::TYPE(5), 0xFF7F1F00u}, // multiply: 127 x texel
    };
    float x = 2;
    for (const auto& mode : modes)
    {
        AddImage("Orange", x, 4, 8, 8, mode.m_Mode);
        x += 12;
    }
    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_TRUE(MatchesGolden("frontend-alpha-modes", pixels, kWidth, kHeight));
    x = 2;
    for (const auto& mode : modes)
    {
        const uint32_t pixel = pixels[size_t(8 * kWidth) + size_t(x + 4)];
        EXPECT_TRUE(Near(pixel, mode.m_Expected))
            << "mode " << int(mode.m_Mode) << std::hex << " got " << pixel << " want " << mode.m_Expected;
        x += 12;
    }
    EXPECT_EQ(pixels[0], 0xFF7F7F7Fu);
}

TEST_F(GLFrontEndTest, ClippedAndWideImagesDrawTheirPart)
{
    // A 4x4 picture: left half red with a green top-left quarter, right half
    // blue; the image shows it at 4 x.
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[size_t(i)] = (i % 4) >= 2 ? 0xFF0000FFu : i < 8 ? 0xFF00FF00u : 0xFFFF0000u;
    RegisterImage("Halves", 4, 4, texels);
    std::shared_ptr<IGfxObject2D> clipped = AddImage("Halves", 4, 4, 16, 16, EGfxAlphaMode::TYPE(0));
    // Keep x < 12: only the left 8 pixels of the image remain.
    const vec2 clip[4] = {{0, 0}, {12, 0}, {12, 40}, {0, 40}};
    clipped->EnableClipping(true);
    clipped->SetClipPolygon(clip, 4);

    std::shared_ptr<IGfxObject2D> wide = m_Renderer->CreateWideImage2D();
    IGfxWideImage2D* wideImage = wide->AsWideImage2D();
    ASSERT_NE(wideImage, nullptr);
    wideImage->SetImageName("Halves"); // answers false whatever happens
    wideImage->SetSize(32, 8);
    wide->SetAlphaMode(EGfxAlphaMode::TYPE(0));
    wide->SetTransform(Translation(24, 30));
    wide->Load();
    m_Scene->AddObject(wide);
    m_Objects.push_back(wide);

    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_TRUE(MatchesGolden("frontend-clipped-and-wide", pixels, kWidth, kHeight));
    auto at = [&](int px, int py) { return pixels[size_t(py * kWidth + px)]; };
    EXPECT_EQ(at(5, 5), 0xFF00FF00u);   // clipped image, upright: green at the top
    EXPECT_EQ(at(5, 17), 0xFFFF0000u);  // and red at the bottom
    EXPECT_EQ(at(13, 10), 0xFF7F7F7Fu); // cut away by the clip
    EXPECT_EQ(at(26, 31), 0xFF00FF00u); // wide image, top left
    EXPECT_EQ(at(26, 36), 0xFFFF0000u); // bottom left
    EXPECT_EQ(at(53, 33), 0xFF0000FFu); // wide image, right part
    EXPECT_EQ(at(26, 40), 0xFF7F7F7Fu); // below it
}
} // namespace ox::test
