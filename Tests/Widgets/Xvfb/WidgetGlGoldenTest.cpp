// A button and a two-line label drawn by the OpenGL back end through the
// renderer front end, compared with a committed picture. Runs under Xvfb.

#include "FontTestSupport.h"
#include "GoldenImage.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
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
#include "RttiTestSupport.h"
#include "Widgets/Button.h"
#include "Widgets/Label.h"
#include "Widgets/WidgetServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace ox::test
{
namespace
{
constexpr int kWidth = 160;
constexpr int kHeight = 96;

class CWindowHost final : public BaseHost<>
{
public:
    explicit CWindowHost(SDL_Window* window) : m_Window(window) {}
    bool AreProfilesInGameFolder() override { return false; }
    void RequestClose() override {}
    void* GetWindowHandle() override { return m_Window; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }

private:
    SDL_Window* m_Window;
};

class WidgetGlGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::ifstream(TestFontPath()))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(EnsureRegistered());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        cGLRenderer::SetWindowAttributes();
        m_Window = SDL_CreateWindow("widgets", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        m_Host = std::make_unique<CWindowHost>(m_Window);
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
        m_Target = m_Renderer->CreateRenderTexture("widgets", kWidth, kHeight, 0);
        ASSERT_TRUE(m_Target && m_Target->LoadResources());
        m_GfxScene = m_Renderer->CreateScene2D();
        m_Renderer->GetDefaultViewport()->SetClearColor(color{0.2f, 0.2f, 0.3f, 1.0f});
        m_Renderer->GetDefaultViewport()->SetClearEnabled(true);

        m_Disk = std::make_unique<ScopedDiskFonts>();
        SGfxFontServices& fonts = GfxFontServices();
        fonts.m_LookupFontDefinition = [](const std::string& name, SGfxFontDescription& out)
        {
            if (name != "dejavu")
                return false;
            out.m_Source = "DejaVuSans.ttf";
            out.m_Size = 16.0f;
            out.m_GenSize = 16.0f;
            return true;
        };
        fonts.m_GetFaceCharacters = [](const std::string&, float, float, CharacterSet& set)
        {
            for (char c = ' '; c <= '~'; ++c)
                set.insert(static_cast<uint32_t>(c));
            return true;
        };
        fonts.m_SkipBakedFonts = true;
        HierarchyServices().m_Renderer = m_Renderer;
        WidgetServices().m_GetFont = [this](const std::string& name) { return m_Renderer->GetFont(name); };
        m_Scene = CHierarchy::Create("widgets");
    }

    void TearDown() override
    {
        m_Scene.reset();
        WidgetServices() = SWidgetServices{};
        HierarchyServices().m_Renderer = nullptr;
        m_Disk.reset();
        m_GfxScene.reset();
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

    // Puts the object's drawables (and its children's) into the drawn scene.
    void Show(CHierarchyObject2D& object)
    {
        object.SetRenderScene(std::static_pointer_cast<void>(m_GfxScene), true);
        object.LoadGfx();
    }

    std::vector<uint32_t> DrawFrame()
    {
        m_Scene->Update(0.0f);
        m_Scene->PreRenderAndRender();
        SGfxRenderPass pass;
        pass.Target = m_Target;
        pass.Scenes = {m_GfxScene};
        EXPECT_TRUE(m_Renderer->AddRenderPass(pass));
        EXPECT_TRUE(m_Target->QueueForRender());
        EXPECT_TRUE(m_Renderer->Render());
        std::shared_ptr<cRenderTarget> target = m_Target->AsRenderTexture()->GetLowLevelTarget();
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        EXPECT_TRUE(target && target->ReadPixels(pixels.data(), uint32_t(pixels.size() * 4)));
        return pixels;
    }

    template <class T> std::shared_ptr<T> Make(const char* name)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), nullptr));
    }

    SDL_Window* m_Window = nullptr;
    std::unique_ptr<CWindowHost> m_Host;
    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
    IRenderer* m_LowLevel = nullptr;
    std::shared_ptr<IGfxRenderTexture> m_Target;
    std::shared_ptr<IGfxScene2D> m_GfxScene;
    std::unique_ptr<ScopedDiskFonts> m_Disk;
    std::shared_ptr<CHierarchy> m_Scene;
};
} // namespace

TEST_F(WidgetGlGoldenTest, AButtonAndATwoLineLabel)
{
    RegisterImage("button_up.png", 4, 4, std::vector<uint32_t>(16, 0xFF3080E0u));
    const auto button = Make<CButton>("button");
    ASSERT_TRUE(button);
    button->SetPosition(vec2{8.0f, 8.0f});
    button->SetWidth(96.0f);
    button->SetHeight(28.0f);
    ASSERT_TRUE(button->SetPropertyText("", "Texture Name (up)", "button_up.png"));
    ASSERT_TRUE(button->SetPropertyText("", "Font Name", "dejavu"));
    ASSERT_TRUE(button->SetPropertyText("", "Caption", "Play"));
    button->OnCreate(false);
    Show(*button);

    const auto label = Make<CLabel>("label");
    ASSERT_TRUE(label);
    label->SetPosition(vec2{8.0f, 44.0f});
    label->SetWidth(140.0f);
    label->SetHeight(48.0f);
    label->SetFont("dejavu");
    label->SetTranslatedCaption("First line\\nSecond");
    ASSERT_EQ(label->GetLineCount(), 2u);
    Show(*label);

    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_TRUE(MatchesGolden("button-and-two-line-label", pixels, kWidth, kHeight));
    // Both lines put ink on the background: one band per line of the label.
    const auto inked = [&](int top, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 8; x < 148; ++x)
                count += pixels[size_t(y * kWidth + x)] != pixels[0];
        return count;
    };
    const int line = static_cast<int>(label->GetLineHeight());
    EXPECT_GT(inked(44, 44 + line), 0);
    EXPECT_GT(inked(44 + line, 44 + 2 * line), 0);
}
} // namespace ox::test
