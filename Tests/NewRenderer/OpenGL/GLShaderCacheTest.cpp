// Shader stages written to a cache record and read back into a drawable shader.

#include "GLTestFixture.h"
#include "LogCapture.h"

#include "Helpers/GfxFile.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LowLevel/OpenGL/GLResources.h"
#include "LowLevel/Shader.h"

#include <cstring>
#include <string>

namespace ox::test
{
namespace
{
const char* const kVertexText = "#version 330 core\nuniform mat4 WorldViewProj;\nuniform float FlipY;\n"
                                "layout(location = 0) in vec4 InPos;\n"
                                "void main() { gl_Position = WorldViewProj * InPos;\n"
                                "gl_Position.y *= FlipY; }\n";
const char* const kPixelText = "#version 330 core\nout vec4 OutColor;\n"
                               "void main() { OutColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";

// A record as the cache holds it: tag, u32 size, text, then the empty
// reflection ("D3D9SRD1", version 2, three u32 counts, six u16 registers).
std::vector<uint8_t> Record(const char* tag, const std::string& text)
{
    std::vector<uint8_t> bytes(tag, tag + 8);
    auto u32 = [&](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    };
    u32(uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    const char magic[] = "D3D9SRD1";
    bytes.insert(bytes.end(), magic, magic + 8);
    u32(2);
    u32(0);
    u32(0);
    u32(0);
    bytes.resize(bytes.size() + 12, 0);
    return bytes;
}

// Lets the test hand a custom shader entry to the cache.
class cCustomCacheRenderer final : public cGLRenderer
{
public:
    void AddCustomShader(std::shared_ptr<CommonHelpers::sCachedCustomShader> entry)
    {
        m_CustomShaderCache.push_back(std::move(entry));
    }
};

std::shared_ptr<IStream> StreamOf(const std::vector<uint8_t>& bytes)
{
    return Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, "cache");
}
} // namespace

TEST_F(GLTest, CachedShaderStagesRoundTripAndDraw)
{
    auto renderer = std::make_shared<cCustomCacheRenderer>();
    ASSERT_TRUE(Restart(renderer));

    cGLVertexShader vertex;
    ASSERT_TRUE(vertex.GetStage().CreateFromMem(kVertexText));
    std::shared_ptr<MemoryStream> stream = Util::CreateMemoryStream("saved");
    std::shared_ptr<IStreamWriter> writer = Util::CreateStreamWriter(stream, false);
    ASSERT_TRUE(writer && vertex.GetStage().SaveToCache(*writer));
    const std::vector<uint8_t> expected = Record("GL33_VS1", kVertexText);
    ASSERT_EQ(stream->GetSize(), expected.size());
    EXPECT_EQ(std::memcmp(stream->GetData(), expected.data(), expected.size()), 0);
    EXPECT_FALSE(cGLPixelShader().GetStage().SaveToCache(*writer)); // nothing compiled

    std::shared_ptr<cVertexShader> loadedVertex = m_Renderer->CreateVertexShaderFromCache(StreamOf(expected));
    std::shared_ptr<cPixelShader> loadedPixel =
        m_Renderer->CreatePixelShaderFromCache(StreamOf(Record("GL33_PS1", kPixelText)));
    ASSERT_TRUE(loadedVertex && loadedPixel);
    EXPECT_EQ(loadedVertex->GetType(), RRT_VERTEX_SHADER);
    EXPECT_EQ(loadedPixel->GetType(), RRT_PIXEL_SHADER);
    EXPECT_FALSE(m_Renderer->CreateShader(loadedVertex, nullptr));
    std::shared_ptr<cShader> shader = m_Renderer->CreateShader(loadedVertex, loadedPixel);
    ASSERT_TRUE(shader);
    EXPECT_NE(shader->GetVariableHandle("WorldViewProj"), 0u);

    // Drawn as the current shader of a custom entry.
    auto entry = std::make_shared<CommonHelpers::sCachedCustomShader>();
    entry->m_Shader = shader;
    entry->m_Name = "FromCache";
    m_Renderer->BindStateShaderVariables(*entry);
    renderer->AddCustomShader(entry);
    std::shared_ptr<cVertexBuffer> quad = MakeQuad(0, 0, kWidth, kHeight);
    ASSERT_TRUE(m_Renderer->BeginScene());
    m_Renderer->Clear(true, true);
    m_Renderer->SetCustomShaderName("FromCache");
    m_Renderer->SetVertexBuffer(quad);
    m_Renderer->Render(1);
    EXPECT_EQ(Read(*m_Renderer->GetDefaultRenderTarget())[size_t(kWidth * 10 + 10)], 0xFF0000FFu);
    EXPECT_TRUE(m_Renderer->EndScene());
}

TEST_F(GLTest, CompilationLinesNameTheFailingStage)
{
    CommonHelpers::sShaderStateDesc desc;
    desc.ComputeHash();
    {
        ScopedLogCapture log;
        CommonHelpers::sCachedShader entry;
        EXPECT_FALSE(m_Renderer->CreateStateShader(desc, kVertexText, "not glsl", entry));
        EXPECT_EQ(log.Count("Vertex shader compilation: OK"), 1u);
        EXPECT_EQ(log.Count("Pixel shader compilation: Failed !"), 1u);
        EXPECT_EQ(log.Count("Shader compilation: OK") + log.Count("Shader compilation: Failed !"), 0u);
        EXPECT_FALSE(entry.m_Shader);
    }
    ScopedLogCapture log;
    CommonHelpers::sCachedCustomShader entry;
    EXPECT_TRUE(m_Renderer->CreateCustomShader("Blue", kVertexText, kPixelText, entry));
    EXPECT_EQ(log.Count("Custom vertex shader compilation: OK"), 1u);
    EXPECT_EQ(log.Count("Custom pixel shader compilation: OK"), 1u);
    EXPECT_EQ(log.Count("Shader compilation: OK"), 1u);
    EXPECT_EQ(entry.m_Name, "Blue");
    EXPECT_TRUE(entry.m_Shader);
}

TEST_F(GLTest, ShaderSourceFilesCompileThroughTheFileOpener)
{
    SetGfxFileOpener(
        [](const char* name, bool) -> std::shared_ptr<IStream>
        {
            const std::string file = name;
            if (file == "blue.frag")
                return Util::CreateMemoryStream(kPixelText, uint32_t(std::strlen(kPixelText)), false, true,
                                                name);
            if (file == "plain.vert")
                return Util::CreateMemoryStream(kVertexText, uint32_t(std::strlen(kVertexText)), false, true,
                                                name);
            if (file == "empty.frag")
                return Util::CreateMemoryStream(nullptr, 0, false, true, name);
            return nullptr;
        });
    std::shared_ptr<cVertexShader> vertex = m_Renderer->CreateVertexShaderFromFile("plain.vert", "main", 0);
    std::shared_ptr<cPixelShader> pixel = m_Renderer->CreatePixelShaderFromFile("blue.frag", "main", 1);
    ASSERT_TRUE(vertex && pixel);
    EXPECT_TRUE(m_Renderer->CreateShader(vertex, pixel));
    EXPECT_FALSE(m_Renderer->CreatePixelShaderFromFile("blue.frag", "PixelMain", 0)); // GLSL enters at main
    EXPECT_FALSE(m_Renderer->CreatePixelShaderFromFile("empty.frag", "main", 0));
    EXPECT_FALSE(m_Renderer->CreatePixelShaderFromFile("missing.frag", "main", 0));
    SetGfxFileOpener({});
}

TEST_F(GLTest, DamagedShaderCacheRecordsAreRefused)
{
    const std::vector<uint8_t> good = Record("GL33_VS1", kVertexText);
    auto patched = [&](size_t offset, std::vector<uint8_t> bytes)
    {
        std::vector<uint8_t> out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + std::ptrdiff_t(offset));
        return out;
    };
    const size_t text = std::strlen(kVertexText);
    const size_t reflection = 12 + text;
    struct sCase
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        const char* m_Reason;
    } cases[] = {
        {"pixel tag", Record("GL33_PS1", kVertexText), "wrong shader tag"},
        {"Direct3D tag", Record("D3D9_VS1", kVertexText), "wrong shader tag"},
        {"size beyond the data", patched(8, {0xFF, 0xFF, 0x00, 0x00}), "source beyond the record"},
        {"size too large", patched(8, {0xFF, 0xFF, 0xFF, 0xFF}), "wrong source size"},
        {"empty text", Record("GL33_VS1", ""), "wrong source size"},
        {"zero byte", patched(20, {0}), "source holds a zero byte"},
        {"magic", patched(reflection, {'X'}), "wrong reflection magic"},
        {"version", patched(reflection + 8, {3}), "wrong reflection version"},
        {"a constant", patched(reflection + 12, {1}), "a GL record reflects no constants"},
        {"a register", patched(reflection + 24, {1}), "a GL record reflects no registers"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), "short reflection"},
        {"cut in the tag", std::vector<uint8_t>(good.begin(), good.begin() + 5), "wrong shader tag"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ScopedLogCapture log;
        EXPECT_FALSE(m_Renderer->CreateVertexShaderFromCache(StreamOf(c.m_Bytes)));
        EXPECT_EQ(log.Count(std::string("Can't read cached shader: ") + c.m_Reason), 1u);
    }
    EXPECT_FALSE(m_Renderer->CreateVertexShaderFromCache(nullptr));
    // A well-formed record whose text does not compile.
    ScopedLogCapture log;
    EXPECT_FALSE(m_Renderer->CreateVertexShaderFromCache(StreamOf(Record("GL33_VS1", "not glsl"))));
    EXPECT_EQ(log.Count("Can't compile shader file"), 1u);
}
} // namespace ox::test
