#include "GLTestFixture.h"
#include "LogCapture.h"

#include "LowLevel/OpenGL/GLResources.h"
#include "LowLevel/Shader.h"
#include "LowLevel/ShaderVariables.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace ox::test
{
namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// An asymmetric 8x8 picture: four distinct corners and an "F" in the middle.
std::vector<uint32_t> FTexture()
{
    std::vector<uint32_t> texels(64, 0xFF202020u);
    const char* const rows[8] = {"........", "..####..", "..#.....", "..###...",
                                 "..#.....", "..#.....", "........", "........"};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (rows[y][x] == '#')
                texels[size_t(y * 8 + x)] = 0xFFF0E0D0u;
    texels[0] = 0xFFFF0000u;  // top left red
    texels[7] = 0xFF00FF00u;  // top right green
    texels[56] = 0xFF0000FFu; // bottom left blue
    texels[63] = 0xFFFFFF00u; // bottom right yellow
    return texels;
}

// A target whose scene cannot be closed.
class cFailingTarget final : public cGLRenderTarget
{
public:
    cFailingTarget()
    {
        m_Width = 4;
        m_Height = 4;
    }
    void Free() override {}
    int GetType() override { return RRT_RENDER_TEXTURE; }
    bool Resize(uint32_t, uint32_t) override { return false; }
    bool ReadPixels(void*, uint32_t) override { return false; }
    bool BeginTargetScene() override { return true; }
    bool EndTargetScene() override { return false; }
    bool FlipBuffer() override { return true; }
};

class cNoCompilerRenderer final : public cGLRenderer
{
public:
    bool IsShaderCompilerAvailable() override { return m_Compiler; }
    bool m_Compiler = true; // Init builds the built-in shaders
};
} // namespace

TEST_F(GLTest, InitNamesTheBackEndAndBuildsTheBuiltInShaders)
{
    EXPECT_STREQ(m_Renderer->GetName(), "OpenGL");
    EXPECT_EQ(m_Renderer->GetRendererType(), eRendererType::RT_OPENGL);
    EXPECT_FALSE(m_Renderer->IsResetRequired());
    EXPECT_TRUE(m_Renderer->IsShaderCompilerAvailable());
    EXPECT_FALSE(m_Renderer->GrabFrame(8, 8));
    EXPECT_FALSE(m_Renderer->PaintGrabbedFrame());
    // Under Xvfb swap control is refused: the renderer reports no vertical sync.
    EXPECT_EQ(m_Renderer->GetVSync(), m_Renderer->IsVSyncSupported());
    if (!m_Renderer->IsVSyncSupported())
    {
        EXPECT_FALSE(m_Renderer->SetVSync(true));
    }
}

TEST_F(GLTest, ClearFillsTheWindowWithTheClearColour)
{
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetClearColor(color{1, 0, 0, 1});
    m_Renderer->Clear(true, true);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kRed; }));
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, TextureDrawsTexelExactAndUprightInWindowAndRenderTexture)
{
    const std::vector<uint32_t> texels = FTexture();
    std::shared_ptr<cTexture> texture = MakeTexture(8, 8, texels);
    ASSERT_TRUE(texture);
    std::shared_ptr<cRenderTarget> renderTexture = m_Renderer->CreateRenderTexture(32, 16, "rt");
    ASSERT_TRUE(renderTexture);
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(4, 2, 8, 8);
    for (std::shared_ptr<cRenderTarget> target : {m_Renderer->GetDefaultRenderTarget(), renderTexture})
        for (int filter : {0, 2})
        {
            SCOPED_TRACE(testing::Message() << "target " << target->GetType() << " filter " << filter);
            m_Renderer->SetRenderTarget(target);
            SetPixelProjection(int(target->GetWidth()), int(target->GetHeight()));
            ASSERT_TRUE(m_Renderer->BeginScene());
            m_Renderer->Clear(true, true);
            m_Renderer->SetTexture(0, texture);
            m_Renderer->SetTextMinFilter(0, filter);
            m_Renderer->SetTextMagFilter(0, filter);
            m_Renderer->SetVertexBuffer(quad);
            m_Renderer->Render(1);
            const std::vector<uint32_t> pixels = Read(*target);
            EXPECT_TRUE(MatchesGolden(std::string(target == renderTexture ? "f-texture" : "f-window") +
                                          (filter == 0 ? "-point" : "-linear"),
                                      pixels, *target));
            const uint32_t width = target->GetWidth();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    EXPECT_TRUE(
                        Near(pixels[size_t(y + 2) * width + size_t(x + 4)], texels[size_t(y * 8 + x)]))
                        << x << "," << y << std::hex << " " << pixels[size_t(y + 2) * width + size_t(x + 4)];
            EXPECT_EQ(pixels[0], kBlack);
            EXPECT_TRUE(m_Renderer->EndScene());
        }
}

TEST_F(GLTest, PackedVertexColourReadsRed)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight, kRed);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true);
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(MatchesGolden("vertex-colour-red", pixels, *m_Renderer->GetDefaultRenderTarget()));
    EXPECT_EQ(pixels[size_t(kWidth * 10 + 10)], kRed);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, ScissorTouchesExactlyItsPixelsInWindowAndTexture)
{
    std::shared_ptr<cRenderTarget> renderTexture = m_Renderer->CreateRenderTexture(kWidth, kHeight, "");
    ASSERT_TRUE(renderTexture);
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight);
    for (std::shared_ptr<cRenderTarget> target : {m_Renderer->GetDefaultRenderTarget(), renderTexture})
    {
        m_Renderer->SetRenderTarget(target);
        ASSERT_TRUE(m_Renderer->BeginScene());
        m_Renderer->EnableScissorRect(false);
        m_Renderer->Clear(true, true);
        m_Renderer->SetScissorRect(10, 20, 30, 5);
        m_Renderer->EnableScissorRect(true);
        m_Renderer->SetVertexBuffer(quad);
        m_Renderer->Render(1);
        const std::vector<uint32_t> pixels = Read(*target);
        EXPECT_TRUE(
            MatchesGolden(target == renderTexture ? "scissor-texture" : "scissor-window", pixels, *target));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const bool inside = x >= 10 && x < 40 && y >= 20 && y < 25;
                ASSERT_EQ(pixels[size_t(y * kWidth + x)], inside ? kWhite : kBlack) << x << "," << y;
            }
        m_Renderer->EnableScissorRect(false);
        EXPECT_TRUE(m_Renderer->EndScene());
    }
}

TEST_F(GLTest, ViewportOfTheLeftHalfClearsTheLeftHalf)
{
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true);
    m_Renderer->SetViewport(0, 0, kWidth / 2, kHeight);
    m_Renderer->SetClearColor(color{1, 0, 0, 1});
    m_Renderer->Clear(true, false);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(MatchesGolden("viewport-left-half", pixels, *m_Renderer->GetDefaultRenderTarget()));
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(pixels[size_t(y * kWidth + x)], x < kWidth / 2 ? kRed : kBlack) << x << "," << y;
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, TwoOverdrawLayersOnWhiteMultiplyByTheQuantisedFactor)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight);
    m_Renderer->EnableOverdrawView(true);
    m_Renderer->SetOverdrawFactor(0.87f);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true); // white under the overdraw view
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(MatchesGolden("overdraw-two-layers", pixels, *m_Renderer->GetDefaultRenderTarget()));
    EXPECT_TRUE(Near(pixels[size_t(kWidth * 5 + 5)], 0xFFC0C0C0u, 1))
        << std::hex << pixels[size_t(kWidth * 5 + 5)];
    EXPECT_TRUE(m_Renderer->EndScene());
    EXPECT_FLOAT_EQ(GLBackEnd::QuantiseChannel(0.87f), 221.0f / 255.0f);
}

TEST_F(GLTest, StateReachesGLOnlyWhenItChanged)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, 8, 8);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    GLBackEnd::ResetCallCounts();
    GLBackEnd::SetCallCounting(true);
    m_Renderer->SetSrcBlend(1);
    m_Renderer->SetSrcBlend(1);
    m_Renderer->Render(1);
    EXPECT_EQ(GLBackEnd::GetCallCount("glBlendFunc"), 1);
    m_Renderer->Render(1);
    EXPECT_EQ(GLBackEnd::GetCallCount("glBlendFunc"), 1);
    EXPECT_EQ(GLBackEnd::GetCallCount("glDrawArrays"), 2);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, DrawRangesAreCheckedAgainstTheBuffers)
{
    std::shared_ptr<cVertexBuffer> twenty = m_Renderer->CreateVertexBuffer(kQuadVertexType, 0, 20);
    std::shared_ptr<cVertexBuffer> twentyFive = m_Renderer->CreateVertexBuffer(kQuadVertexType, 0, 25);
    std::shared_ptr<cIndexBuffer> indices = m_Renderer->CreateIndexBuffer(0, 6, false);
    ASSERT_TRUE(twenty && twentyFive && indices);
    ASSERT_TRUE(m_Renderer->BeginScene());
    GLBackEnd::SetCallCounting(true);
    m_Renderer->SetVertexBuffer(twenty);
    m_Renderer->Render(1, 10, 5);
    EXPECT_EQ(GLBackEnd::GetCallCount("glDrawArrays"), 0);
    m_Renderer->SetVertexBuffer(twentyFive);
    m_Renderer->Render(1, 10, 5);
    EXPECT_EQ(GLBackEnd::GetCallCount("glDrawArrays"), 1);
    m_Renderer->SetIndexBuffer(indices);
    {
        ScopedLogCapture log;
        m_Renderer->RenderIndexed(1, 3);
        EXPECT_EQ(GLBackEnd::GetCallCount("glDrawElements"), 0);
        EXPECT_FALSE(log.Entries().empty()); // the assertion
    }
    m_Renderer->RenderIndexed(1, 0);
    EXPECT_EQ(GLBackEnd::GetCallCount("glDrawElements"), 1);
    m_Renderer->Render(3, 0, 1); // no such primitive
    EXPECT_EQ(GLBackEnd::GetCallCount("glDrawArrays"), 1);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, SecondBeginSceneAnswersFalse)
{
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_FALSE(m_Renderer->BeginScene());
    EXPECT_TRUE(m_Renderer->EndScene());
    EXPECT_FALSE(m_Renderer->EndScene());
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, AFailedTargetSceneEndDoesNotBlockLaterFrames)
{
    std::shared_ptr<cRenderTarget> failing = std::make_shared<cFailingTarget>();
    m_Renderer->SetRenderTarget(failing);
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_FALSE(m_Renderer->EndScene());
    m_Renderer->SetRenderTarget(m_Renderer->GetDefaultRenderTarget());
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, NewStateWithoutCompilerBorrowsTheDefaultShaderAndLogsOnce)
{
    auto renderer = std::make_shared<cNoCompilerRenderer>();
    ASSERT_TRUE(Restart(renderer));
    renderer->m_Compiler = false;
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, 8, 8);
    ScopedLogCapture log;
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->SetColorOp(0, 2); // SUBTRACT: no built-in shader has it
    m_Renderer->Render(1);
    m_Renderer->Render(1);
    m_Renderer->SetColorOp(0, 0);
    m_Renderer->Render(1);
    m_Renderer->SetColorOp(0, 2);
    m_Renderer->Render(1);
    EXPECT_TRUE(m_Renderer->EndScene());
    EXPECT_EQ(log.Count("Shader compiler is not available - creating cached shader from default template"),
              1u);
    EXPECT_EQ(log.Count("There is no cached shader for following state:"), 1u);
}

TEST_F(GLTest, ShaderVariablesWriteThroughHandles)
{
    std::shared_ptr<cShader> shader =
        m_Renderer->CompileShader("#version 330 core\nuniform mat4 M;\nlayout(location = 0) in vec4 InPos;\n"
                                  "void main() { gl_Position = M * InPos; }\n",
                                  "#version 330 core\nuniform vec4 CustomColor;\nout vec4 OutColor;\n"
                                  "void main() { OutColor = CustomColor; }\n");
    ASSERT_TRUE(shader);
    const uint32_t colour = shader->GetVariableHandle("CustomColor");
    const uint32_t matrix = shader->GetVariableHandle("M");
    ASSERT_NE(colour, 0u);
    EXPECT_EQ(shader->GetVariableHandle("CustomColor"), colour);
    EXPECT_EQ(shader->GetVariableHandle("Missing"), 0u);
    EXPECT_EQ(shader->GetVariableSize(colour), 16u);
    EXPECT_EQ(shader->GetVariableSize(matrix), 64u);
    EXPECT_EQ(shader->GetVariableSize(99), 0u);
    EXPECT_TRUE(shader->SetFloat(colour, 0.5f));
    const matrix4 identity;
    EXPECT_FALSE(shader->SetFloatArray(matrix, identity.m, 16)); // a 4x4 is not a float vector
    EXPECT_TRUE(shader->SetMatrix4(matrix, matrix4()));
    EXPECT_FALSE(shader->SetMatrix4(colour, matrix4()));
    EXPECT_FALSE(shader->SetMatrix3(matrix, identity.m));
    EXPECT_FALSE(shader->SetFloat(0, 1.0f));
    // More values than the variable holds write nothing.
    const float five[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(shader->SetFloatArray(colour, five, 5));
    EXPECT_TRUE(shader->SetFloatArray(colour, five, 4));
    const matrix4 two[2];
    EXPECT_FALSE(shader->SetMatrix4Array(matrix, two, 2));
}

TEST(GLFactory, DisplayModesAreOrderedAndSixtyHertzIsChosen)
{
    std::vector<sDisplayMode> modes;
    auto add = [&](uint32_t w, uint32_t h, uint16_t hz)
    {
        sDisplayMode mode;
        mode.m_Width = w;
        mode.m_Height = h;
        mode.m_RefreshRate = hz;
        cGLRenderer::InsertDisplayMode(modes, mode);
    };
    add(1280, 720, 60);
    add(1920, 1080, 75);
    add(1920, 1080, 60);
    add(1280, 720, 60);
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0].m_RefreshRate, 75);
    EXPECT_EQ(modes[1].m_Width, 1280u);
    EXPECT_EQ(modes[2].m_Width, 1280u);
    EXPECT_EQ(modes[3].m_Width, 1920u);
    struct sCase
    {
        int w, h, expectedW, expectedH;
    } cases[] = {{1600, 1000, 1280, 720}, {1920, 1080, 1920, 1080}, {1024, 768, 1024, 768}};
    for (const sCase& c : cases)
    {
        int w = c.w;
        int h = c.h;
        cGLRenderer::ChooseFullScreenSize(modes, w, h);
        EXPECT_EQ(w, c.expectedW);
        EXPECT_EQ(h, c.expectedH);
    }
}
} // namespace ox::test

namespace ox::test
{
TEST_F(GLTest, TextureMadeOnALoaderThreadDrawsAfterTheNextBeginScene)
{
    GLBackEnd::ResetCallCounts();
    GLBackEnd::SetCallCounting(true);
    std::shared_ptr<cTexture> texture;
    std::shared_ptr<cVertexBuffer> quad;
    std::thread loader(
        [&]
        {
            texture = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
            quad = MakeQuad(0, 0, kWidth, kHeight);
        });
    loader.join();
    ASSERT_TRUE(texture && quad);
    EXPECT_EQ(GLBackEnd::GetTotalCallCount(), 0); // nothing reached GL off the render thread
    EXPECT_EQ(m_Renderer->GetPendingDeviceWork(), 2u);
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_EQ(m_Renderer->GetPendingDeviceWork(), 0u);
    m_Renderer->Clear(true, true);
    m_Renderer->SetTexture(0, texture);
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_EQ(pixels[size_t(kWidth * 20 + 30)], 0xFF00FF00u);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, RenderTextureMadeOnALoaderThreadIsBuiltAtTheNextBeginScene)
{
    GLBackEnd::ResetCallCounts();
    GLBackEnd::SetCallCounting(true);
    std::shared_ptr<cRenderTarget> target;
    std::thread loader([&] { target = m_Renderer->CreateRenderTexture(16, 8, "loaded"); });
    loader.join();
    ASSERT_TRUE(target);
    EXPECT_EQ(GLBackEnd::GetTotalCallCount(), 0);
    EXPECT_EQ(m_Renderer->GetPendingDeviceWork(), 1u);
    EXPECT_EQ(target->GetWidth(), 16u);
    EXPECT_TRUE(m_Renderer->FindTexture("loaded"));
    m_Renderer->SetRenderTarget(target);
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_EQ(m_Renderer->GetPendingDeviceWork(), 0u);
    m_Renderer->SetClearColor(color{0, 1, 0, 1});
    m_Renderer->Clear(true, true);
    EXPECT_EQ(Read(*target)[size_t(16 * 4 + 8)], 0xFF00FF00u);
    EXPECT_TRUE(m_Renderer->EndScene());

    // Resized on another thread: rebuilt at the next scene.
    GLBackEnd::ResetCallCounts();
    std::thread resizer([&] { EXPECT_TRUE(target->Resize(8, 4)); });
    resizer.join();
    EXPECT_EQ(GLBackEnd::GetTotalCallCount(), 0);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetClearColor(color{0, 0, 1, 1});
    m_Renderer->Clear(true, true);
    EXPECT_EQ(target->GetWidth(), 8u);
    EXPECT_EQ(Read(*target)[size_t(8 * 2 + 4)], 0xFF0000FFu);
    EXPECT_TRUE(m_Renderer->EndScene());

    // Dropped on another thread: the framebuffer goes at the next scene.
    m_Renderer->SetRenderTarget(m_Renderer->GetDefaultRenderTarget());
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_TRUE(m_Renderer->EndScene());
    GLBackEnd::ResetCallCounts();
    std::thread dropper([&] { target.reset(); });
    dropper.join();
    EXPECT_EQ(GLBackEnd::GetTotalCallCount(), 0);
    EXPECT_GE(m_Renderer->GetPendingDeviceWork(), 1u);
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_EQ(GLBackEnd::GetCallCount("glDeleteFramebuffers"), 1);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, ACallOffTheContextsThreadIsCountedAndAssertedInDebugBuilds)
{
#ifdef NDEBUG
    constexpr size_t kAssertions = 0;
#else
    constexpr size_t kAssertions = 1;
#endif
    GLBackEnd::ResetCallCounts();
    GLBackEnd::SetCallCounting(true);
    ScopedLogCapture log;
    GLBackEnd::NoteCall("glFlush"); // the render thread: fine
    std::thread other([] { GLBackEnd::NoteCall("glFlush"); });
    other.join();
    EXPECT_EQ(GLBackEnd::GetCallCount("glFlush"), 2);
    EXPECT_EQ(GLBackEnd::GetOffThreadCallCount(), 1);
    EXPECT_EQ(log.Count("ASSERTION FAILED: renderThread && \"GL called off the context's thread\""),
              kAssertions);
}

TEST_F(GLTest, ATextureUpdatedInsideASceneKeepsTheStagesBindings)
{
    std::shared_ptr<cTexture> texture = MakeTexture(2, 2, std::vector<uint32_t>(4, kRed));
    std::shared_ptr<cVertexBuffer> left = MakeQuad(0, 0, 8, 8);
    std::shared_ptr<cVertexBuffer> right = MakeQuad(16, 0, 8, 8);
    ASSERT_TRUE(BeginSceneOn(m_Renderer->GetDefaultRenderTarget(), color{0, 0, 0, 1}));
    m_Renderer->SetTexture(0, texture);
    m_Renderer->SetVertexBuffer(left);
    m_Renderer->Render(1);
    // Made and replaced mid-scene: neither may unbind stage 0's texture.
    std::shared_ptr<cTexture> other = MakeTexture(2, 2, std::vector<uint32_t>(4, kWhite));
    uint16_t pitch = 0;
    auto* texels = static_cast<uint32_t*>(texture->Lock(&pitch));
    ASSERT_NE(texels, nullptr);
    std::fill(texels, texels + 4, 0xFF0000FFu);
    ASSERT_TRUE(texture->Unlock());
    m_Renderer->SetVertexBuffer(right);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_EQ(pixels[size_t(kWidth * 4 + 4)], kRed);
    EXPECT_EQ(pixels[size_t(kWidth * 4 + 20)], 0xFF0000FFu) << std::hex << pixels[size_t(kWidth * 4 + 20)];
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, LockedTexturePixelsAreSentOnUnlock)
{
    std::shared_ptr<cTexture> texture = MakeTexture(2, 2, std::vector<uint32_t>(4, kBlack));
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight);
    uint16_t pitch = 0;
    auto* texels = static_cast<uint32_t*>(texture->Lock(&pitch));
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(pitch, 8);
    EXPECT_EQ(texture->Lock(&pitch), nullptr); // one lock at a time
    std::fill(texels, texels + 4, 0xFF0000FFu);
    EXPECT_TRUE(texture->Unlock());
    EXPECT_FALSE(texture->Unlock());
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetTexture(0, texture);
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    EXPECT_EQ(Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 20 + 30)], 0xFF0000FFu);
    EXPECT_TRUE(m_Renderer->EndScene());
}
} // namespace ox::test

namespace ox::test
{
namespace
{
#pragma pack(push, 1)
struct sSkinVertex
{
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
    float weights[4];
    float indices[4];
};
#pragma pack(pop)
constexpr int kSkinVertexType = VT_POSITION | VT_NORMAL | VT_DIFFUSE | 0x10 | 0x400 | 0x4000;
} // namespace

TEST_F(GLTest, SkeletalWithIdentityBonesDrawsTextureTimesColourTimesCustomColor)
{
    std::shared_ptr<cTexture> texture = MakeTexture(2, 2, std::vector<uint32_t>(4, kWhite));
    std::shared_ptr<cVertexBuffer> buffer = m_Renderer->CreateVertexBuffer(kSkinVertexType, 0, 6);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->GetStride(), sizeof(sSkinVertex));
    const float corners[6][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 0}, {32, 32}, {0, 32}};
    sSkinVertex vertices[6];
    for (int i = 0; i < 6; ++i)
        vertices[i] = {corners[i][0], corners[i][1], 0,           0, 0, 1, kWhite, 0.5f,
                       0.5f,          {1, 0, 0, 0},  {0, 0, 0, 0}};
    ASSERT_TRUE(buffer->Write(0, 6, vertices));
    std::shared_ptr<IShaderVarsSet> variables = m_Renderer->CreateShaderVarsSet();
    ASSERT_TRUE(variables);
    const std::vector<matrix4> bones(60);
    variables->SetMatrix4Array("Bones", bones.data(), 60);
    variables->SetMatrix4("CustomWorldView", matrix4());
    const float green[4] = {0, 1, 0, 1};
    variables->SetFloatArray("CustomColor", green, 4);
    EXPECT_EQ(variables->SetFloatArray("Bones", green, 4), nullptr); // a 4x4 name stays a matrix

    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true);
    m_Renderer->SetCustomShaderName("Skeletal");
    m_Renderer->SetShaderVariables(variables);
    m_Renderer->SetTexture(0, texture);
    m_Renderer->SetVertexBuffer(buffer);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(MatchesGolden("skeletal-identity-bones", pixels, *m_Renderer->GetDefaultRenderTarget()));
    EXPECT_EQ(pixels[size_t(kWidth * 10 + 10)], 0xFF00FF00u) << std::hex << pixels[size_t(kWidth * 10 + 10)];
    EXPECT_EQ(pixels[size_t(kWidth * 40 + 40)], kBlack);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, AnUnknownCustomShaderNameLetsStateShadersDrawAndIsLoggedOnce)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight, kRed);
    ScopedLogCapture log;
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true);
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->SetCustomShaderName("Skeletal"); // draws nothing without bones
    m_Renderer->Render(1);
    m_Renderer->SetCustomShaderName("NoSuchShader");
    m_Renderer->Render(1);
    m_Renderer->Render(1);
    EXPECT_EQ(m_Renderer->GetCustomShaderName(), "NoSuchShader");
    EXPECT_EQ(Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 10 + 10)], kRed);
    EXPECT_TRUE(m_Renderer->EndScene());
    EXPECT_EQ(log.Count("Unknown custom shader 'NoSuchShader'"), 1u);
}

TEST_F(GLTest, AShaderLinkedInsideASceneLeavesTheBoundProgramDrawing)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight, kRed);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    m_Renderer->Clear(true, true);
    ASSERT_TRUE(m_Renderer->CompileShader(
        "#version 330 core\nlayout(location = 0) in vec4 InPos;\nvoid main() { gl_Position = InPos; }\n",
        "#version 330 core\nuniform vec4 Tint;\nout vec4 OutColor;\nvoid main() { OutColor = Tint; }\n"));
    m_Renderer->Render(1); // same state: the state shader stays bound
    EXPECT_EQ(Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 10 + 10)], kRed);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, ARenderTextureMadeInsideASceneLeavesTheBoundTargetDrawing)
{
    std::shared_ptr<cRenderTarget> target = m_Renderer->CreateRenderTexture(kWidth, kHeight, "");
    ASSERT_TRUE(target);
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight, kRed);
    m_Renderer->SetRenderTarget(target);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true);
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    ASSERT_TRUE(m_Renderer->CreateRenderTexture(8, 8, ""));
    m_Renderer->Clear(true, true);
    EXPECT_EQ(Read(*target)[size_t(kWidth * 10 + 10)], kBlack);
    m_Renderer->Render(1);
    EXPECT_EQ(Read(*target)[size_t(kWidth * 10 + 10)], kRed);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, InitOnAWindowWithoutOpenGLFailsWithTheDeviceMessage)
{
    SDL_Window* window = SDL_CreateWindow("no gl", 0, 0, 8, 8, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ScopedLogCapture log;
    cGLRenderer renderer;
    OsWinData data;
    data.Window = window;
    EXPECT_FALSE(renderer.Init(data, 8, 8));
    EXPECT_EQ(log.Count("Default device is not available !"), 1u);
    renderer.Shutdown();
    SDL_DestroyWindow(window);
}

TEST_F(GLTest, ClearingTheCustomShaderNameLetsTheStateShaderDrawAgain)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight, kRed);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1); // the state shader for this state is now current
    m_Renderer->Clear(true, true);
    m_Renderer->SetCustomShaderName("Skeletal"); // draws nothing without bones
    m_Renderer->Render(1);
    EXPECT_EQ(Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 10 + 10)], kBlack);
    m_Renderer->SetCustomShaderName("");
    m_Renderer->Render(1);
    EXPECT_EQ(Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 10 + 10)], kRed);
    EXPECT_TRUE(m_Renderer->EndScene());
}
} // namespace ox::test

namespace ox::test
{
namespace
{
class cEventRecorder final : public IRendererCallback
{
public:
    void OnRendererEvent(int event) override { m_Events.push_back(event); }
    std::vector<int> m_Events;
};
} // namespace

TEST_F(GLTest, BackedUpRenderTextureKeepsItsImageThroughADeviceReset)
{
    auto events = std::make_shared<cEventRecorder>();
    m_Renderer->SetCallback(events);
    std::shared_ptr<cRenderTarget> target = m_Renderer->CreateRenderTexture(16, 8, "backed");
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->SetUseBackup(true));
    m_Renderer->SetRenderTarget(target);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetClearColor(color{0, 0, 1, 0.5f});
    m_Renderer->Clear(true, true);
    ASSERT_TRUE(m_Renderer->EndScene()); // refreshes the backup

    m_Renderer->SimulateDeviceReset();
    EXPECT_EQ(events->m_Events, std::vector<int>{1});
    std::shared_ptr<cTexture> backup = target->GetColorTexture();
    ASSERT_TRUE(backup);
    EXPECT_EQ(m_Renderer->FindTexture("backed"), backup);

    // Draw the backup into the window: blue with opaque alpha.
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, 16, 8);
    ASSERT_TRUE(BeginSceneOn(m_Renderer->GetDefaultRenderTarget(), color{0, 0, 0, 1}));
    m_Renderer->EnableAlphaBlend(false);
    m_Renderer->SetTexture(0, backup);
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(MatchesGolden("backup-after-reset", pixels, *m_Renderer->GetDefaultRenderTarget()));
    EXPECT_EQ(pixels[size_t(kWidth * 4 + 8)], 0xFF0000FFu) << std::hex << pixels[size_t(kWidth * 4 + 8)];
    EXPECT_TRUE(m_Renderer->EndScene());
    m_Renderer->SetCallback({});
}

TEST_F(GLTest, RenderTexturesWithoutTheAlphaFlagReadAndSampleOpaque)
{
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, 16, 8);
    for (bool alphaFlag : {false, true})
    {
        SCOPED_TRACE(alphaFlag ? "front-end alpha flag set" : "flag clear");
        m_Renderer->SetFrontEndFlag(alphaFlag);
        std::shared_ptr<cRenderTarget> target = m_Renderer->CreateRenderTexture(16, 8, "");
        ASSERT_TRUE(target);
        ASSERT_TRUE(BeginSceneOn(target, color{0, 0, 1, 0.5f})); // 0.5 -> 127
        EXPECT_EQ(Read(*target)[0], alphaFlag ? 0x7F0000FFu : 0xFF0000FFu) << std::hex << Read(*target)[0];
        EXPECT_TRUE(m_Renderer->EndScene());

        // Blended by its own alpha over red: opaque blue, or half blue.
        ASSERT_TRUE(BeginSceneOn(m_Renderer->GetDefaultRenderTarget(), color{1, 0, 0, 1}));
        m_Renderer->EnableAlphaBlend(true);
        m_Renderer->SetSrcBlend(4);
        m_Renderer->SetDstBlend(5);
        m_Renderer->SetTexture(0, target->GetColorTexture());
        m_Renderer->SetVertexBuffer(quad);
        m_Renderer->Render(1);
        const uint32_t pixel = Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 4 + 8)];
        EXPECT_TRUE(Near(pixel, alphaFlag ? 0xFF80007Fu : 0xFF0000FFu)) << std::hex << pixel;
        EXPECT_TRUE(m_Renderer->EndScene());
        m_Renderer->SetTexture(0, {});
    }
}

TEST_F(GLTest, RenderTexturesCarryANamedDepthTextureThatHidesFartherDraws)
{
    std::shared_ptr<cRenderTarget> target = m_Renderer->CreateRenderTexture(16, 8, "depthy", "depthy_D");
    ASSERT_TRUE(target);
    std::shared_ptr<cTexture> depth = target->GetDepthTexture();
    ASSERT_TRUE(depth);
    EXPECT_EQ(m_Renderer->FindTexture("depthy_D"), depth);
    EXPECT_EQ(depth->GetWidth(), 16u);
    std::shared_ptr<cRenderTarget> unnamed = m_Renderer->CreateRenderTexture(4, 4, "");
    ASSERT_TRUE(unnamed && unnamed->GetDepthTexture());
    EXPECT_FALSE(unnamed->GetDepthTexture()->GetName().empty());

    std::shared_ptr<cVertexBuffer> nearQuad = MakeQuad(0, 0, 16, 8, kRed);
    std::shared_ptr<cVertexBuffer> farQuad = MakeQuad(0, 0, 16, 8, 0xFF00FF00u);
    matrix4 nearWorld;
    nearWorld.m[14] = 0.2f;
    matrix4 farWorld;
    farWorld.m[14] = 0.5f;
    m_Renderer->SetRenderTarget(target);
    SetPixelProjection(16, 8);
    for (bool depthTest : {true, false})
    {
        ASSERT_TRUE(m_Renderer->BeginScene());
        m_Renderer->EnableZBuffer(depthTest);
        m_Renderer->EnableZWrite(true);
        m_Renderer->Clear(true, true);
        m_Renderer->SetWorldMatrix(nearWorld);
        m_Renderer->SetVertexBuffer(nearQuad);
        m_Renderer->Render(1);
        m_Renderer->SetWorldMatrix(farWorld);
        m_Renderer->SetVertexBuffer(farQuad);
        m_Renderer->Render(1);
        EXPECT_EQ(Read(*target)[size_t(16 * 4 + 8)], depthTest ? kRed : 0xFF00FF00u);
        EXPECT_TRUE(m_Renderer->EndScene());
    }
    m_Renderer->EnableZBuffer(false);
    m_Renderer->SetWorldMatrix(matrix4());
}

TEST_F(GLTest, FactoryMakesTheGLBackEndForTheDeviceSlot)
{
    GLBackEnd::Register();
    std::shared_ptr<IRenderer> renderer =
        cRendererFactory::CreateRenderer(eRendererType::RT_DIRECT3D9, eShaderModel::SM_2_0);
    ASSERT_TRUE(renderer);
    EXPECT_STREQ(renderer->GetName(), "OpenGL");
    cRendererFactory::SetDeviceBackEnd({});
}
} // namespace ox::test

namespace ox::test
{
TEST_F(GLTest, Dxt1IndexThreeIsTransparentAndRedTexturesReadAsGrey)
{
    ASSERT_TRUE(m_Renderer->HasS3TC()) << "Mesa offers S3TC";
    // colour0 black <= colour1 red: three-colour mode; row 0 index 1, the rest index 3.
    const uint8_t block[8] = {0x00, 0x00, 0x00, 0xF8, 0x55, 0xFF, 0xFF, 0xFF};
    sTextureDesc dxt;
    dxt.m_Width = 4;
    dxt.m_Height = 4;
    dxt.m_InternalFormat = IF_DXT1;
    dxt.m_Data = block;
    dxt.m_DataSize = sizeof(block);
    std::shared_ptr<cTexture> dxtTexture = m_Renderer->CreateTexture(dxt);
    ASSERT_TRUE(dxtTexture);
    const uint8_t luminance[4] = {0x80, 0x80, 0x80, 0x80};
    sTextureDesc red;
    red.m_Width = 2;
    red.m_Height = 2;
    red.m_InternalFormat = IF_L8;
    red.m_Data = luminance;
    red.m_DataSize = sizeof(luminance);
    std::shared_ptr<cTexture> redTexture = m_Renderer->CreateTexture(red);
    ASSERT_TRUE(redTexture);
    std::shared_ptr<cVertexBuffer> left = MakeQuad(0, 0, 4, 4);
    std::shared_ptr<cVertexBuffer> right = MakeQuad(8, 0, 4, 4);

    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetClearColor(color{1, 1, 1, 1});
    m_Renderer->Clear(true, true);
    m_Renderer->SetTextMinFilter(0, 0);
    m_Renderer->SetTextMagFilter(0, 0);
    m_Renderer->SetTexture(0, dxtTexture);
    m_Renderer->SetVertexBuffer(left);
    m_Renderer->Render(1);
    m_Renderer->SetTexture(0, redTexture);
    m_Renderer->SetVertexBuffer(right);
    m_Renderer->Render(1);
    const std::vector<uint32_t> pixels = Read(*m_Renderer->GetDefaultRenderTarget());
    EXPECT_TRUE(MatchesGolden("dxt1-and-red", pixels, *m_Renderer->GetDefaultRenderTarget()));
    EXPECT_EQ(pixels[1], kRed);
    EXPECT_EQ(pixels[size_t(kWidth * 2 + 1)], kWhite);
    EXPECT_TRUE(Near(pixels[size_t(kWidth * 2 + 9)], 0xFF808080u))
        << std::hex << pixels[size_t(kWidth * 2 + 9)];
    EXPECT_TRUE(m_Renderer->EndScene());
}
} // namespace ox::test

namespace ox::test
{
TEST_F(GLTest, GLErrorsAreReportedWithTheCallSite)
{
    ScopedLogCapture log;
    glBindTexture(GL_TEXTURE_2D, 0xFFFFFFu); // not a texture name: GL_INVALID_OPERATION
    EXPECT_FALSE(GLBackEnd::CheckCall("file.cpp", "Caller", 12));
    EXPECT_EQ(log.Count("OpenGL error in function 'Caller', line 12  (file file.cpp)"), 1u);
    EXPECT_TRUE(GLBackEnd::CheckCall("file.cpp", "Caller", 13));
    GLBackEnd::Register();
    IRenderer::SetGlErrorHandlingLevel(1); // the level reaches KHR_debug without a warning
    EXPECT_EQ(
        log.Count("Ostra is compiled without OpenGl - setting error handling level will have no effect"), 0u);
    IRenderer::SetGlErrorHandlingLevel(0);
    IRenderer::SetGlErrorHandler({});
    cRendererFactory::SetDeviceBackEnd({});
}
} // namespace ox::test

namespace ox::test
{
TEST_F(GLTest, ASecondWindowDrawsIntoItsOwnBackBuffer)
{
    SDL_Window* second = SDL_CreateWindow("gl test 2", 80, 0, 32, 24, SDL_WINDOW_OPENGL);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    {
        OsWinData data;
        data.Window = second;
        std::shared_ptr<cRenderTarget> window = m_Renderer->CreateRenderWindow(data);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->GetType(), RRT_RENDER_WINDOW);
        EXPECT_EQ(window->GetWidth(), 32u);
        EXPECT_EQ(window->GetHeight(), 24u);
        std::shared_ptr<cTexture> texture = MakeTexture(2, 2, {kRed, kWhite, kWhite, kWhite});
        std::shared_ptr<cVertexBuffer> quad = MakeQuad(4, 4, 8, 8);
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(BeginSceneOn(window, color{0, 1, 0, 1}));
            m_Renderer->SetTextMinFilter(0, 0);
            m_Renderer->SetTextMagFilter(0, 0);
            m_Renderer->SetTexture(0, texture);
            m_Renderer->SetVertexBuffer(quad);
            m_Renderer->Render(1);
            const std::vector<uint32_t> pixels = Read(*window);
            EXPECT_TRUE(MatchesGolden("second-window", pixels, *window));
            EXPECT_EQ(pixels[size_t(32 * 5 + 5)], kRed); // upright: red texel top left
            EXPECT_EQ(pixels[size_t(32 * 10 + 10)], kWhite);
            EXPECT_EQ(pixels[size_t(32 * 20 + 20)], 0xFF00FF00u);
            EXPECT_TRUE(m_Renderer->EndScene());

            // The main window takes the context back for its own scene.
            ASSERT_TRUE(BeginSceneOn(m_Renderer->GetDefaultRenderTarget(), color{1, 0, 0, 1}));
            const std::vector<uint32_t> main = Read(*m_Renderer->GetDefaultRenderTarget());
            EXPECT_TRUE(std::all_of(main.begin(), main.end(), [](uint32_t p) { return p == kRed; }));
            EXPECT_TRUE(m_Renderer->EndScene());
        }
        m_Renderer->SetTexture(0, {});
    }
    SDL_DestroyWindow(second);
}

TEST_F(GLTest, FullScreenSwitchesAndComesBack)
{
    EXPECT_FALSE(m_Renderer->IsFullScreen());
    EXPECT_FALSE(m_Renderer->SetFullScreen(false, 100, 100)); // already windowed: no resize
    EXPECT_EQ(m_Renderer->GetDefaultRenderTarget()->GetWidth(), uint32_t(kWidth));
    EXPECT_FALSE(m_Renderer->SetFullScreen(true, 640, 480)); // the state before
    EXPECT_TRUE(m_Renderer->IsFullScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(m_Renderer->SetFullScreen(true, 640, 480)); // already: nothing changes
    std::shared_ptr<cRenderTarget> target = m_Renderer->GetDefaultRenderTarget();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    EXPECT_EQ(int(target->GetWidth()), width);
    EXPECT_EQ(int(target->GetHeight()), height);
    SetPixelProjection(int(target->GetWidth()), int(target->GetHeight()));
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->SetClearColor(color{0, 0, 1, 1});
    m_Renderer->Clear(true, true);
    const std::vector<uint32_t> shown = Read(*target);
    EXPECT_EQ(shown[0], 0xFF0000FFu) << width << "x" << height << " "
                                     << std::count(shown.begin(), shown.end(), 0xFF0000FFu);
    EXPECT_TRUE(m_Renderer->EndScene());

    EXPECT_TRUE(m_Renderer->SetFullScreen(false)); // the state before
    EXPECT_FALSE(m_Renderer->IsFullScreen());
    EXPECT_FALSE(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN);
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    EXPECT_EQ(int(target->GetWidth()), width);
    EXPECT_EQ(int(target->GetHeight()), height);
}
} // namespace ox::test
