// N blended 32x32 sprites per frame in a 1280x720 window: through the front
// end (2-D images in one scene, CGfxRenderer::Render), through the OpenGL back
// end alone (per sprite a world matrix and a draw through IRenderer), and as a
// bare GL loop drawing the same quads (one buffer and texture, blending, per
// quad a matrix uniform and glDrawArrays). Each counts frames per second.

#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/GfxRenderPass.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Platform/Host.h"
#include "Interfaces/Resources/GfxImage.h"

#include "LowLevel/Buffers.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "LowLevel/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ox;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

#pragma pack(push, 1)
struct sVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
#pragma pack(pop)

const sVertex kQuad[6] = {{0, 0, 0, 0xC0FFFFFFu, 0, 0},   {32, 0, 0, 0xC0FFFFFFu, 1, 0},
                          {0, 32, 0, 0xC0FFFFFFu, 0, 1},  {32, 0, 0, 0xC0FFFFFFu, 1, 0},
                          {32, 32, 0, 0xC0FFFFFFu, 1, 1}, {0, 32, 0, 0xC0FFFFFFu, 0, 1}};

struct sContext
{
    SDL_Window* m_Window = nullptr;
    std::shared_ptr<cGLRenderer> m_Renderer;

    bool Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        cGLRenderer::SetWindowAttributes();
        m_Window = SDL_CreateWindow("sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!m_Window)
            return false;
        m_Renderer = std::make_shared<cGLRenderer>();
        OsWinData data;
        data.Window = m_Window;
        return m_Renderer->Init(data, kWidth, kHeight);
    }
    ~sContext()
    {
        if (m_Renderer)
            m_Renderer->Shutdown();
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The 32x32 opaque orange picture of every sprite.
std::shared_ptr<cTexture> MakeSpriteTexture(IRenderer& renderer)
{
    const std::vector<uint32_t> texels(32 * 32, 0xFFFF8040u);
    sTextureDesc desc;
    desc.m_Width = 32;
    desc.m_Height = 32;
    desc.m_Data = texels.data();
    desc.m_DataSize = uint32_t(texels.size() * 4);
    return renderer.CreateTexture(desc);
}

matrix4 Translation(float x, float y)
{
    matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

void BM_BackEndSprites(benchmark::State& state)
{
    sContext context;
    if (!context.Open())
    {
        state.SkipWithError("no OpenGL 3.3 core context");
        return;
    }
    IRenderer& renderer = *context.m_Renderer;
    std::shared_ptr<cTexture> texture = MakeSpriteTexture(renderer);
    std::shared_ptr<cVertexBuffer> quad = renderer.CreateVertexBuffer(VT_POSITION | VT_DIFFUSE | 0x10, 0, 6);
    quad->Write(0, 6, kQuad);
    matrix4 projection;
    CreateOrthoProjection(projection, kWidth, kHeight);
    renderer.SetProjectionMatrix(projection);
    const int count = int(state.range(0));
    for (auto _ : state)
    {
        renderer.BeginScene();
        renderer.Clear(true, true);
        renderer.SetTexture(0, texture);
        renderer.SetVertexBuffer(quad);
        for (int i = 0; i < count; ++i)
        {
            renderer.SetWorldMatrix(
                Translation(float((i * 37) % (kWidth - 32)), float((i * 17) % (kHeight - 32))));
            renderer.Render(1);
        }
        renderer.EndScene();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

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

void BM_FrontEndSprites(benchmark::State& state)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no video");
        return;
    }
    cGLRenderer::SetWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    cWindowHost host(window);
    GLBackEnd::Register();
    SGfxRendererStartup startup;
    startup.m_Host = &host;
    startup.m_Kind = ERendererKind::Direct3D9;
    std::shared_ptr<IGfxRenderer> holder = window ? CGfxRenderer::CreateInstance(startup) : nullptr;
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    IRenderer* lowLevel = CGfxRenderer::GetActiveRenderSystem();
    if (!renderer || !lowLevel || std::string(lowLevel->GetName()) != "OpenGL")
    {
        state.SkipWithError("no OpenGL 3.3 core context");
    }
    else
    {
        renderer->RegisterImage("Sprite", CGfxImage::CreateFromTexture(MakeSpriteTexture(*lowLevel), 32, 32));
        std::shared_ptr<IGfxScene2D> scene = renderer->CreateScene2D();
        std::vector<std::shared_ptr<IGfxObject2D>> sprites;
        const int count = int(state.range(0));
        for (int i = 0; i < count; ++i)
        {
            std::shared_ptr<IGfxObject2D> sprite = renderer->CreateImage2D();
            sprite->AsImage2D()->SetImageName("Sprite");
            sprite->AsImage2D()->SetSize(32, 32);
            sprite->SetColor(color{1, 1, 1, 0.75f});
            sprite->SetTransform(
                Translation(float((i * 37) % (kWidth - 32)), float((i * 17) % (kHeight - 32))));
            sprite->Load();
            scene->AddObject(sprite);
            sprites.push_back(sprite);
        }
        SGfxRenderPass pass;
        pass.Scenes = {scene};
        for (auto _ : state)
        {
            renderer->AddRenderPass(pass);
            renderer->Render();
            glFinish();
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        sprites.clear();
        scene.reset();
    }
    if (renderer)
        renderer->Finalize();
    holder.reset();
    cRendererFactory::SetDeviceBackEnd({});
    IRenderer::SetGlErrorHandler({});
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_BareGLSprites(benchmark::State& state)
{
    sContext context;
    if (!context.Open())
    {
        state.SkipWithError("no OpenGL 3.3 core context");
        return;
    }
    context.m_Renderer->Shutdown(); // the bare loop owns the context alone
    SDL_GLContext gl = SDL_GL_CreateContext(context.m_Window);
    const char* vertexText = "#version 330 core\nuniform mat4 M;\nlayout(location = 0) in vec3 P;\n"
                             "layout(location = 2) in vec4 C;\nlayout(location = 4) in vec2 T;\n"
                             "out vec4 c;\nout vec2 t;\n"
                             "void main() { gl_Position = M * vec4(P, 1.0); c = C; t = T; }\n";
    const char* pixelText = "#version 330 core\nuniform sampler2D S;\nin vec4 c;\nin vec2 t;\nout vec4 o;\n"
                            "void main() { o = texture(S, t) * c; }\n";
    const GLuint program = glCreateProgram();
    for (auto [kind, text] :
         {std::pair{GL_VERTEX_SHADER, vertexText}, std::pair{GL_FRAGMENT_SHADER, pixelText}})
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(sVertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(sVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(sVertex), reinterpret_cast<void*>(16));
    std::vector<uint32_t> texels(32 * 32, 0xFFFF8040u);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);
    const GLint location = glGetUniformLocation(program, "M");
    matrix4 projection;
    CreateOrthoProjection(projection, kWidth, kHeight);
    const int count = int(state.range(0));
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < count; ++i)
        {
            matrix4 m = projection;
            m.m[12] += float((i * 37) % (kWidth - 32)) * projection.m[0];
            m.m[13] += float((i * 17) % (kHeight - 32)) * projection.m[5];
            glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        SDL_GL_SwapWindow(context.m_Window);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_GL_DeleteContext(gl);
}
} // namespace

BENCHMARK(BM_FrontEndSprites)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackEndSprites)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGLSprites)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
