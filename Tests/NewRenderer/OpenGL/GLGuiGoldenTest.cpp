// The GUI drawable on the OpenGL back end: a window with text, drawn through
// the front end, must match the committed golden image (raw 0xAARRGGBB
// pixels, top row first). OX_UPDATE_GOLDEN=1 writes the image instead.

#include "Interfaces/2D/GfxUI2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxOwner.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererCommon.h"
#include "Platform/Host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

namespace
{
using namespace ox;

constexpr int kWidth = 160;
constexpr int kHeight = 96;
const char* const kGolden = OX_GL_GOLDEN_DIR "/gui_window.argb";

class CWindowHost final : public BaseHost<>
{
public:
    explicit CWindowHost(SDL_Window* window) : m_Window(window) {}
    bool ShowAlertDialog(std::function<void(int32_t)>, const std::string&, const std::string&, int,
                         const std::string*) override
    {
        return true;
    }
    void* GetWindowHandle() override { return m_Window; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }

private:
    SDL_Window* m_Window;
};

class CScreen final : public IGfxOwner
{
public:
    const matrix4& GetTransformation() override { return m_Identity; }
    bool GetGfxFloat(std::string_view name, float& value) override
    {
        if (name != "Width" && name != "Height")
            return false;
        value = name == "Width" ? float(kWidth) : float(kHeight);
        return true;
    }
    matrix4 m_Identity;
};

TEST(GLGuiGolden, WindowWithTextMatchesTheGoldenImage)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    cGLRenderer::SetWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("gui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    GLBackEnd::Register();
    CWindowHost host(window);
    SGfxRendererStartup startup;
    startup.m_Host = &host;
    startup.m_Kind = ERendererKind::Direct3D9;
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(startup);
    ASSERT_TRUE(holder);
    IRenderer& r = *CGfxRenderer::GetActiveRenderSystem();
    ASSERT_STREQ(r.GetName(), "OpenGL");

    std::vector<uint32_t> pixels;
    {
        std::shared_ptr<IGfxUI2D> gui = holder->CreateUI2D();
        ASSERT_TRUE(gui);
        auto screen = std::make_shared<CScreen>();
        gui->SetOwner(screen);
        ASSERT_TRUE(gui->Load());
        gui->AsUI2D()->PreRender(r);
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(gui->GetContext());
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(8, 8));
        ImGui::SetNextWindowSize(ImVec2(140, 70));
        ImGui::Begin("Stats", nullptr, ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("Hello, GUI");
        ImGui::Text("Frame 1");
        ImGui::End();
        ImGui::Render();
        ImGui::SetCurrentContext(previous);

        ASSERT_TRUE(r.BeginScene());
        r.SetRenderTarget(r.GetDefaultRenderTarget());
        matrix4 projection;
        CreateOrthoProjection(projection, float(kWidth), float(kHeight));
        r.SetProjectionMatrix(projection);
        r.SetViewMatrix(matrix4());
        r.SetViewport(0, 0, kWidth, kHeight);
        r.SetClearColor(color{0, 0, 0, 1});
        r.Clear(true, true);
        ASSERT_TRUE(gui->AsUI2D()->Render(r));
        std::shared_ptr<cRenderTarget> target = r.GetDefaultRenderTarget();
        pixels.resize(size_t(kWidth) * kHeight);
        ASSERT_TRUE(target->ReadPixels(pixels.data(), uint32_t(pixels.size() * 4)));
        r.EndScene();
        gui.reset();
    }
    static_cast<CGfxRenderer*>(holder.get())->Finalize();
    holder.reset();
    cRendererFactory::SetDeviceBackEnd({});
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // Something was drawn: the window's title bar is not black.
    size_t lit = 0;
    for (uint32_t p : pixels)
        lit += (p & 0xFFFFFFu) != 0;
    EXPECT_GT(lit, size_t(kWidth * 10));

    const char* update = std::getenv("OX_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1")
    {
        std::ofstream(kGolden, std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * 4));
        return;
    }
    std::ifstream file(kGolden, std::ios::binary);
    ASSERT_TRUE(file) << kGolden;
    std::vector<uint32_t> golden(pixels.size());
    file.read(reinterpret_cast<char*>(golden.data()), std::streamsize(golden.size() * 4));
    ASSERT_EQ(file.gcount(), std::streamsize(golden.size() * 4));
    // A channel may differ by a few steps of rounding; count the pixels
    // that differ by more.
    size_t different = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = int((pixels[i] >> shift) & 0xFF), b = int((golden[i] >> shift) & 0xFF);
            if (std::abs(a - b) > 8)
            {
                ++different;
                break;
            }
        }
    EXPECT_LE(different, pixels.size() / 200) << different << " pixels differ from " << kGolden;
}
} // namespace
