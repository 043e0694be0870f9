#include "LowLevel/OpenGL/GLRenderer.h"

#include "LowLevel/OpenGL/GLCalls.h"
#include "LowLevel/OpenGL/GLResources.h"
#include "LowLevel/Shader.h"
#include "LowLevel/ShaderVariables.h"

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/StreamFactories.h"
#include "Utilities/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ox
{
namespace GLBackEnd
{
cGLRenderer* GetActiveRenderer()
{
    IRenderer* active = ox::GetActiveRenderer();
    if (!active || active->GetRendererType() != eRendererType::RT_OPENGL)
        return nullptr;
    return static_cast<cGLRenderer*>(active);
}

void Register()
{
    IRenderer::SetGlErrorHandler([](int level) { SetErrorHandlingLevel(level); });
    cRendererFactory::SetDeviceBackEnd(
        []() -> std::shared_ptr<IRenderer>
        {
            if (SDL_GL_LoadLibrary(nullptr) != 0)
            {
                OX_LOG_ERROR("cGLRenderer", 0, "Failed to load the OpenGL library: %s", SDL_GetError());
                return {};
            }
            return std::make_shared<cGLRenderer>();
        });
}

float QuantiseChannel(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return float(int(clamped * 255.0f)) / 255.0f;
}
} // namespace GLBackEnd

namespace
{
using CommonHelpers::sCachedShader;
using CommonHelpers::sShaderStateDesc;

matrix4 Multiply(const matrix4& a, const matrix4& b)
{
    matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r * 4 + k] * b.m[k * 4 + c];
            out.m[r * 4 + c] = sum;
        }
    return out;
}

GLenum BlendFactor(int factor)
{
    static const GLenum kFactors[12] = {GL_ZERO,           GL_ONE,
                                        GL_SRC_COLOR,      GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,      GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,      GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR,      GL_ONE_MINUS_DST_COLOR,
                                        GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR};
    return factor >= 0 && factor < 12 ? kFactors[factor] : GL_ONE;
}

GLenum BlendEquation(int op)
{
    static const GLenum kOps[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return op >= 0 && op < 5 ? kOps[op] : GL_FUNC_ADD;
}

// Vertices per primitive: 1 triangle list, 2 line list; 0 draws nothing.
int VerticesPer(int primitive, GLenum& mode)
{
    mode = primitive == 1 ? GL_TRIANGLES : GL_LINES;
    return primitive == 1 ? 3 : primitive == 2 ? 2 : 0;
}

// One enabled stage of a built-in description.
struct sStage
{
    uint8_t m_Ops[6];
    uint8_t m_Coords;
    bool m_Texture;
};

sShaderStateDesc MakeDescription(std::initializer_list<sStage> stages, bool gamma)
{
    sShaderStateDesc desc;
    for (int i = 0; i < 8; ++i)
    {
        desc.m_ColorArgA[i] = 1;
        desc.m_AlphaArgA[i] = 1;
        desc.m_Format[i] = 3;
    }
    int i = 0;
    for (const sStage& stage : stages)
    {
        desc.m_ColorOp[i] = stage.m_Ops[0];
        desc.m_ColorArgA[i] = stage.m_Ops[1];
        desc.m_ColorArgB[i] = stage.m_Ops[2];
        desc.m_AlphaOp[i] = stage.m_Ops[3];
        desc.m_AlphaArgA[i] = stage.m_Ops[4];
        desc.m_AlphaArgB[i] = stage.m_Ops[5];
        desc.m_TexCoord[i] = stage.m_Coords;
        desc.m_Enabled[i] = 1;
        desc.m_Format[i] = stage.m_Texture ? 0 : 3;
        ++i;
    }
    desc.m_GammaCorrection = gamma ? 1 : 0;
    desc.ComputeHash();
    return desc;
}

const char* const kOverdrawVertex = "#version 330 core\n"
                                    "uniform mat4 WorldViewProj;\nuniform float FlipY;\n"
                                    "layout(location = 0) in vec4 InPos;\n"
                                    "void main()\n{\n    gl_Position = WorldViewProj * InPos;\n"
                                    "    gl_Position.y *= FlipY;\n"
                                    "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n}\n";
// The skinned-mesh programs: one vertex program, three pixel programs.
const char* const kSkeletalVertex =
    "#version 330 core\n"
    "uniform mat4 WorldViewProj;\nuniform vec2 InvRTSize;\nuniform float ExtrudeAmount = 0.0;\n"
    "uniform mat4 CustomWorldView;\nuniform mat4 Bones[60];\nuniform float FlipY;\n"
    "layout(location = 0) in vec4 InPos;\nlayout(location = 1) in vec3 InNormal;\n"
    "layout(location = 2) in vec4 InDiffuse;\nlayout(location = 4) in vec2 InTexCoord0;\n"
    "layout(location = 5) in vec4 InWeights;\nlayout(location = 6) in vec4 InIndices;\n"
    "out vec4 Diffuse;\nout vec2 TexCoord0;\nout vec3 Normal;\nout vec4 ScreenPos;\n"
    "void main()\n{\n"
    "    vec4 p = vec4(0.0);\n    vec3 n = vec3(0.0);\n"
    "    for (int i = 0; i < 4; ++i)\n    {\n"
    "        mat4 bone = Bones[int(InIndices[i])];\n"
    "        p += InWeights[i] * (bone * InPos);\n"
    "        n += InWeights[i] * (bone * vec4(InNormal, 0.0)).xyz;\n    }\n"
    "    Normal = (CustomWorldView * vec4(n, 0.0)).xyz;\n"
    "    p.xyz += n * ExtrudeAmount;\n"
    "    vec4 position = WorldViewProj * p;\n"
    "    ScreenPos = vec4(position.xyz, 1.0) / position.w;\n"
    "    ScreenPos.xy = (ScreenPos.xy * 0.5 + 0.5) * vec2(1.0, -1.0);\n"
    "    position.y *= FlipY;\n"
    "    position.z = 2.0 * position.z - position.w;\n"
    "    gl_Position = position;\n    Diffuse = InDiffuse;\n    TexCoord0 = InTexCoord0;\n}\n";
const char* const kSkeletalPixel =
    "#version 330 core\n"
    "uniform sampler2D Texture0;\nuniform vec4 CustomColor = vec4(1.0);\n"
    "in vec4 Diffuse;\nin vec2 TexCoord0;\nout vec4 OutColor;\n"
    "void main()\n{\n"
    "    OutColor = texture(Texture0, TexCoord0) * Diffuse * CustomColor;\n}\n";
const char* const kOutlinePass1Pixel =
    "#version 330 core\n"
    "in vec3 Normal;\nin vec4 ScreenPos;\nout vec4 OutColor;\n"
    "void main()\n{\n"
    "    OutColor = vec4(normalize(Normal) * 0.5 + 0.5, ScreenPos.z);\n}\n";
const char* const kOutlinePass2Pixel =
    "#version 330 core\n"
    "uniform sampler2D Texture0;\nuniform sampler2D Texture1;\nuniform vec2 InvRTSize;\n"
    "in vec4 Diffuse;\nin vec2 TexCoord0;\nin vec4 ScreenPos;\nout vec4 OutColor;\n"
    "void main()\n{\n"
    "    vec4 s[9];\n"
    "    for (int r = -1; r <= 1; ++r)\n"
    "        for (int c = -1; c <= 1; ++c)\n"
    "            s[(r + 1) * 3 + (c + 1)] = texture(Texture1, ScreenPos.xy + vec2(float(c), float(r)) * 1.5 "
    "* "
    "InvRTSize);\n"
    "    float t1 = s[2].w + s[8].w + 2.0 * s[5].w - s[0].w - 2.0 * s[3].w - s[6].w;\n"
    "    float t2 = s[6].w + 2.0 * s[7].w + s[8].w - s[0].w - 2.0 * s[1].w - s[2].w;\n"
    "    vec4 outline = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "    vec4 colour = texture(Texture0, TexCoord0);\n"
    "    if (t1 * t1 + t2 * t2 > 0.05)\n        colour = outline;\n"
    "    else\n    {\n"
    "        vec3 centre = s[4].xyz * 2.0 - 1.0;\n"
    "        float d[9];\n"
    "        for (int i = 0; i < 9; ++i)\n"
    "            d[i] = clamp(dot(s[i].xyz * 2.0 - 1.0, centre), 0.0, 1.0);\n"
    "        float t = (2.0 * (d[1] + d[3] + d[5] + d[7]) + (d[0] + d[2] + d[6] + d[8])) / 12.0;\n"
    "        t = clamp((t - 0.33) / (1.0 - 0.33 - 0.05), 0.0, 1.0);\n"
    "        t = 1.0 - clamp(2.0 * t * t, 0.0, 1.0);\n"
    "        colour = mix(colour, outline, t);\n    }\n"
    "    OutColor = colour * Diffuse;\n}\n";
const char* const kOverdrawPixel = "#version 330 core\nout vec4 OutColor;\n"
                                   "void main()\n{\n   OutColor = vec4(0,0,0,1);\n}\n";
} // namespace

// --- Life cycle -------------------------------------------------------------

cGLRenderer::cGLRenderer()
{
    m_RendererType = eRendererType::RT_OPENGL;
}

cGLRenderer::~cGLRenderer()
{
    Shutdown();
}

void cGLRenderer::SetWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

bool cGLRenderer::Init(const OsData& data, int width, int height)
{
    OX_LOG_INFO("cGLRenderer::Init", 0, "Starting %s", GetName());
    const auto* window = dynamic_cast<const OsWinData*>(&data);
    if (!window)
        return false;
    if (window->ShaderModel > eShaderModel::SM_3_0)
    {
        OX_LOG_ERROR("cGLRenderer::Init", 0, "'%s' renderer doesn't support '%s'!", GetName(),
                     GetShaderModelName(window->ShaderModel));
        return false;
    }
    m_ShaderModel = window->ShaderModel;
    if (!window->Window || m_Context)
        return false;
    m_Window = static_cast<SDL_Window*>(window->Window);
    m_DepthBufferUsed = window->UseDepthBuffer;
    if (window->AllowShaderCompiler)
        OX_LOG_INFO("cGLRenderer::Init", 0, "Shader compiler allowed: shaders are compiled by the GL driver");

    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context)
    {
        OX_LOG_ERROR("cGLRenderer::Init", 0, "Default device is not available !");
        OX_LOG_ERROR("cGLRenderer::Init", 0, "    %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    GLBackEnd::SetRenderThread();
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    const int version = epoxy_gl_version();
    if (version < 33 || !(profile & GL_CONTEXT_CORE_PROFILE_BIT))
    {
        OX_LOG_ERROR("cGLRenderer::Init", 0, "OpenGL 3.3 core is not available (version %d.%d)", version / 10,
                     version % 10);
        SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
        return false;
    }

    GLint maxTexture = 0;
    GLint maxUnits = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &maxUnits);
    m_HasS3TC = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    m_MaxTextureSize = std::min(maxTexture, 16384);
    m_StageCount = std::min<int>(maxUnits, MAX_MULTITEXTURES);
    m_MaxRenderTargets = 1;
    m_NonPow2Supported = true;
    m_HardwareTnL = true;
    m_LowResCursor = false;
    m_ColorCursor = true;
    m_SupportedTextureFormats = PF_R_8 | PF_ARGB_8888 | (m_HasS3TC ? (PF_DXT1 | PF_DXT3 | PF_DXT5) : 0u);
    m_VSyncSupported = SDL_GL_SetSwapInterval(1) == 0;
    if (!m_VSyncSupported)
        OX_LOG_INFO("cGLRenderer::Init", 0, "Vertical sync: %s", SDL_GetError());
    m_VSync = m_VSyncSupported;

    auto yesNo = [](bool value) { return value ? "Yes" : "No"; };
    OX_LOG_INFO("cGLRenderer::Init", 0, "OpenGL Info:");
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Vsync support:      %s", yesNo(m_VSyncSupported));
    OX_LOG_INFO("cGLRenderer::Init", 0, "  NPOT support:       %s", yesNo(m_NonPow2Supported));
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Hardware T&L:       %s", yesNo(m_HardwareTnL));
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Max texture width:  %d", maxTexture);
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Max texture height: %d", maxTexture);
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Max multitexture:   %d", m_StageCount);
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Max render targets: %d", m_MaxRenderTargets);
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Use depth buffer:   %s", yesNo(m_DepthBufferUsed));
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Used shader model:  %s", GetShaderModelName(m_ShaderModel));
    OX_LOG_INFO("cGLRenderer::Init", 0, "Device created !");

    GLuint vertexArray = 0;
    OX_GL(glGenVertexArrays, 1, &vertexArray);
    OX_GL(glBindVertexArray, vertexArray);
    m_VertexArray = vertexArray;
    OX_GL(glDepthFunc, GL_LEQUAL);
    GLBackEnd::ApplyErrorHandlingLevel();
    OX_GL(glPixelStorei, GL_UNPACK_ALIGNMENT, 1);
    SetActiveRenderer(this);

    const matrix4 identity;
    SetWorldMatrix(identity);
    SetViewMatrix(identity);
    SetProjectionMatrix(identity);
    auto* defaultWindow = new cGLRenderWindow(m_Window, true);
    std::shared_ptr<cRenderTarget> owner = MakeResourcePtr<cRenderTarget>(defaultWindow);
    if (!defaultWindow->Create())
        defaultWindow->Resize(uint32_t(std::max(width, 1)), uint32_t(std::max(height, 1)));
    m_DefaultRenderTarget = owner;
    m_CurrentRenderTarget = owner;
    ResetDeviceStateCache();
    DoSetRenderTarget(owner);
    EnableAlphaBlend(true);
    EnableZBuffer(false);
    EnableScissorRect(false);
    SetViewport(0, 0, width, height);
    SetTextMinFilter(0, 2);
    SetTextMagFilter(0, 2);

    if (!InitDefaultShaders())
        return false;

    // GL names no PCI identifiers: the vendor, device, subsystem and revision
    // lines of a Direct3D adapter have no counterpart here.
    auto glText = [](GLenum name)
    {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        return text ? text : "";
    };
    const char* display = SDL_GetDisplayName(SDL_GetWindowDisplayIndex(m_Window));
    OX_LOG_INFO("cGLRenderer::Init", 0, "OpenGL Adapter info:");
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Display:            %s", display ? display : "");
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Device:             %s", glText(GL_RENDERER));
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Driver:             %s", glText(GL_VENDOR));
    OX_LOG_INFO("cGLRenderer::Init", 0, "  Version:            %s", glText(GL_VERSION));

    std::vector<sDisplayMode> modes;
    GetDisplayModes(modes);
    OX_LOG_INFO("cGLRenderer::Init", 0, "Available display modes : ");
    for (const sDisplayMode& mode : modes)
        OX_LOG_INFO("cGLRenderer::Init", 0, "  %dx%d @%d", int(mode.m_Width), int(mode.m_Height),
                    int(mode.m_RefreshRate));
    OX_LOG_INFO("cGLRenderer::Init", 0, "%s initialized OK !", GetName());
    return true;
}

bool cGLRenderer::Shutdown()
{
    if (!m_Context)
        return true;
    ScopedLock lock(m_Lock);
    SDL_GL_MakeCurrent(m_Window, m_Context);
    DrainDeviceWork();
    m_BoundTarget.reset();
    m_Device = sDeviceState();
    cRendererCommon::Shutdown();
    // Resources still alive outside the renderer lose their device data now.
    SetActiveRenderer(nullptr);
    if (m_VertexArray)
    {
        GLuint vertexArray = m_VertexArray;
        glDeleteVertexArrays(1, &vertexArray);
    }
    m_VertexArray = 0;
    SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
    m_InScene = false;
    return true;
}

// --- Built-in shaders -------------------------------------------------------

bool cGLRenderer::InitDefaultShaders()
{
    const sStage base{{0, 1, 0, 0, 1, 0}, 0, true};
    const sStage movie0{{3, 8, 0, 3, 8, 0}, 0, true};
    const sStage movie1{{0, 9, 0, 0, 9, 0}, 0, true};
    const sStage movie2{{6, 10, 0, 4, 10, 0}, 0, true};
    const sStage notex{{0, 1, 0, 0, 1, 0}, 0, false};
    struct sBuiltIn
    {
        const char* m_Name;
        sShaderStateDesc m_Desc;
    };
    const sBuiltIn builtIns[] = {
        {"overdraw", MakeDescription({base}, false)},
        {"font debug", MakeDescription({{{3, 2, 0, 0, 1, 0}, 0, true}}, false)},
        {"default", MakeDescription({base}, false)},
        {"adv movie", MakeDescription({movie0, movie1, movie2, {{0, 3, 0, 0, 3, 0}, 0, false}}, false)},
        {"adv movie a",
         MakeDescription(
             {movie0, movie1, movie2, {{0, 11, 0, 5, 11, 0}, 0, true}, {{0, 3, 0, 0, 3, 0}, 0, false}},
             false)},
        {"notex", MakeDescription({notex}, false)},
        {"flashlight", MakeDescription({base, {{3, 1, 0, 0, 1, 0}, 1, true}}, false)},
        {"puzzle", MakeDescription({base, {{0, 1, 0, 3, 1, 0}, 1, true}}, false)},
        {"water1", MakeDescription({base, {{0, 1, 0, 0, 1, 0}, 1, true}}, false)},
        {"fluid2", MakeDescription({base, {{4, 1, 0, 0, 1, 0}, 1, true}}, false)},
        {"fluid3", MakeDescription({base, {{4, 1, 0, 3, 1, 0}, 1, true}}, false)},
        {"font outline",
         MakeDescription({{{3, 2, 0, 3, 4, 0}, 0, true}, {{7, 3, 0, 0, 1, 3}, 0, true}}, false)},
        {"default gamma", MakeDescription({base}, true)},
        {"notex gamma", MakeDescription({notex}, true)},
    };
    for (const sBuiltIn& builtIn : builtIns)
    {
        auto entry = std::make_shared<sCachedShader>();
        const bool overdraw = std::string(builtIn.m_Name) == "overdraw";
        bool made = false;
        if (overdraw)
        {
            made = CreateStateShader(builtIn.m_Desc, kOverdrawVertex, kOverdrawPixel, *entry);
        }
        else
        {
            made = BuildStateShader(builtIn.m_Desc, *entry);
        }
        if (!made)
        {
            OX_LOG_ERROR("cGLRenderer::InitDefaultShaders", 0, "Can't restore %s shader !", builtIn.m_Name);
            return false;
        }
        if (overdraw)
        {
            m_OverdrawShader = entry;
            continue;
        }
        if (std::string(builtIn.m_Name) == "default")
            m_DefaultTemplateShader = entry;
        m_StateShaderCache.push_back(entry);
    }
    const struct
    {
        const char* m_Name;
        const char* m_Pixel;
    } customs[] = {{"Skeletal", kSkeletalPixel},
                   {"SkeletalOutlinePass1", kOutlinePass1Pixel},
                   {"SkeletalOutlinePass2", kOutlinePass2Pixel}};
    for (const auto& custom : customs)
    {
        auto entry = std::make_shared<CommonHelpers::sCachedCustomShader>();
        if (CreateCustomShader(custom.m_Name, kSkeletalVertex, custom.m_Pixel, *entry))
            m_CustomShaderCache.push_back(entry);
        else
            OX_LOG_ERROR("cGLRenderer::InitDefaultShaders", 0, "Can't restore custom shader '%s'!",
                         custom.m_Name);
    }
    m_CustomShaderSources.clear();
    if (m_DefaultTemplateShader)
        SetActiveShader(m_DefaultTemplateShader->m_Shader);
    return true;
}

std::shared_ptr<cShader> cGLRenderer::CompileShader(const char* vertexText, const char* pixelText,
                                                    bool custom)
{
    std::shared_ptr<cGLVertexShader> vertex = MakeResourcePtr(new cGLVertexShader);
    const bool vertexMade = vertex->GetStage().CreateFromMem(vertexText);
    const char* const function =
        custom ? "cGLRenderer::CreateCustomShader" : "cGLRenderer::CreateStateShader";
    OX_LOG_INFO(function, 0,
                custom ? "Custom vertex shader compilation: %s" : "Vertex shader compilation: %s",
                vertexMade ? "OK" : "Failed !");
    std::shared_ptr<cGLPixelShader> pixel = MakeResourcePtr(new cGLPixelShader);
    const bool pixelMade = pixel->GetStage().CreateFromMem(pixelText);
    OX_LOG_INFO(function, 0, custom ? "Custom pixel shader compilation: %s" : "Pixel shader compilation: %s",
                pixelMade ? "OK" : "Failed !");
    if (!vertexMade || !pixelMade)
        return {};
    RegisterResource(vertex);
    RegisterResource(pixel);
    std::shared_ptr<cShader> shader = CreateShader(vertex, pixel);
    OX_LOG_INFO(function, 0, "Shader compilation: %s", shader ? "OK" : "Failed !");
    return shader;
}

std::shared_ptr<cShader> cGLRenderer::CreateShader(std::shared_ptr<cVertexShader> vertex,
                                                   std::shared_ptr<cPixelShader> pixel)
{
    auto glVertex = std::dynamic_pointer_cast<cGLVertexShader>(vertex);
    auto glPixel = std::dynamic_pointer_cast<cGLPixelShader>(pixel);
    if (!glVertex || !glPixel)
        return {};
    std::shared_ptr<cGLShader> shader = MakeResourcePtr(new cGLShader);
    if (!shader->Link(std::move(glVertex), std::move(glPixel)))
        return {};
    RegisterResource(shader);
    return shader;
}

std::shared_ptr<cVertexShader> cGLRenderer::CreateVertexShaderFromFile(const char* path,
                                                                       const char* entryPoint, uint8_t)
{
    std::shared_ptr<cGLVertexShader> shader = MakeResourcePtr(new cGLVertexShader);
    if (!shader->GetStage().CreateFromFile(path, entryPoint))
        return {};
    RegisterResource(shader);
    return shader;
}

std::shared_ptr<cPixelShader> cGLRenderer::CreatePixelShaderFromFile(const char* path, const char* entryPoint,
                                                                     uint8_t)
{
    std::shared_ptr<cGLPixelShader> shader = MakeResourcePtr(new cGLPixelShader);
    if (!shader->GetStage().CreateFromFile(path, entryPoint))
        return {};
    RegisterResource(shader);
    return shader;
}

std::shared_ptr<cVertexShader> cGLRenderer::CreateVertexShaderFromCache(std::shared_ptr<IStream> stream)
{
    std::shared_ptr<IStreamReader> reader = stream ? Util::CreateStreamReader(stream, false) : nullptr;
    std::shared_ptr<cGLVertexShader> shader = MakeResourcePtr(new cGLVertexShader);
    if (!reader || !shader->GetStage().LoadFromCache(*reader))
        return {};
    RegisterResource(shader);
    return shader;
}

std::shared_ptr<cPixelShader> cGLRenderer::CreatePixelShaderFromCache(std::shared_ptr<IStream> stream)
{
    std::shared_ptr<IStreamReader> reader = stream ? Util::CreateStreamReader(stream, false) : nullptr;
    std::shared_ptr<cGLPixelShader> shader = MakeResourcePtr(new cGLPixelShader);
    if (!reader || !shader->GetStage().LoadFromCache(*reader))
        return {};
    RegisterResource(shader);
    return shader;
}

bool cGLRenderer::CreateStateShader(const sShaderStateDesc& desc, const char* vertexText,
                                    const char* pixelText, sCachedShader& entry)
{
    std::shared_ptr<cShader> shader = CompileShader(vertexText, pixelText);
    if (!shader)
        return false;
    entry.m_Shader = shader;
    entry.m_Desc = desc;
    entry.m_Desc.ComputeHash();
    entry.m_BuiltForHash = entry.m_Desc.m_Hash;
    BindStateShaderVariables(entry);
    return true;
}

bool cGLRenderer::BuildStateShader(const sShaderStateDesc& desc, sCachedShader& entry)
{
    std::string vertexText;
    std::string pixelText;
    if (!CommonHelpers::GenerateStateShaderSource(desc, CommonHelpers::SD_GLSL_330, vertexText, pixelText))
        return false;
    return CreateStateShader(desc, vertexText.c_str(), pixelText.c_str(), entry);
}

bool cGLRenderer::CreateCustomShader(const std::string& name, const char* vertexText, const char* pixelText,
                                     CommonHelpers::sCachedCustomShader& entry)
{
    std::shared_ptr<cShader> shader = CompileShader(vertexText, pixelText, true);
    if (!shader)
        return false;
    entry.m_Shader = shader;
    entry.m_Name = name;
    BindStateShaderVariables(entry);
    return true;
}

void cGLRenderer::BindStateShaderVariables(sCachedShader& entry)
{
    CommonHelpers::BindStandardVariables(entry);
}

// --- Frames -----------------------------------------------------------------

void cGLRenderer::SimulateDeviceReset()
{
    if (!m_Context)
        return;
    ScopedLock lock(m_Lock);
    OX_LOG_DEBUG("cGLRenderer::SimulateDeviceReset", 0, "FreeD3DData");
    DoSetRenderTarget(m_DefaultRenderTarget);
    const std::vector<std::weak_ptr<IRendererRes>> resources = m_Resources;
    for (const std::weak_ptr<IRendererRes>& entry : resources)
        if (std::shared_ptr<IRendererRes> resource = entry.lock(); resource && !resource->IsManaged())
            resource->Free();

    OX_LOG_INFO("cGLRenderer::SimulateDeviceReset", 0, "Recreating resources ...");
    if (auto* window = dynamic_cast<cGLRenderWindow*>(m_DefaultRenderTarget.get()))
        window->Create();
    if (std::shared_ptr<IRendererCallback> callback = m_Callback.lock())
        callback->OnRendererEvent(1);
    ResetDeviceStateCache();
    DoSetRenderTarget(m_DefaultRenderTarget);
    for (const std::weak_ptr<IRendererRes>& entry : resources)
    {
        std::shared_ptr<IRendererRes> resource = entry.lock();
        if (!resource)
            continue;
        if (resource->GetType() == RRT_RENDER_WINDOW)
        {
            auto* window = dynamic_cast<cGLRenderWindow*>(resource.get());
            OX_ASSERT(window);
            if (window)
                window->Create();
        }
        else if (resource->GetType() == RRT_RENDER_TEXTURE)
        {
            auto* texture = dynamic_cast<cGLRenderTexture*>(resource.get());
            OX_ASSERT(texture);
            if (texture)
                texture->Recreate();
        }
    }
}

void cGLRenderer::RunOnRenderThread(std::function<void()> work)
{
    if (m_Context && GLBackEnd::IsRenderThread())
    {
        work();
        return;
    }
    std::lock_guard lock(m_WorkLock);
    m_DeviceWork.push_back(std::move(work));
}

size_t cGLRenderer::GetPendingDeviceWork()
{
    std::lock_guard lock(m_WorkLock);
    return m_DeviceWork.size();
}

void cGLRenderer::DrainDeviceWork()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(m_WorkLock);
        work.swap(m_DeviceWork);
    }
    for (std::function<void()>& item : work)
        item();
}

bool cGLRenderer::BeginScene()
{
    Lock();
    if (!m_Context || m_InScene)
    {
        Unlock();
        return false;
    }
    DrainDeviceWork();
    if (m_CurrentRenderTarget &&
        m_CurrentRenderTarget != std::static_pointer_cast<cRenderTarget>(m_BoundTarget))
        DoSetRenderTarget(m_CurrentRenderTarget);
    if (!m_BoundTarget || !m_BoundTarget->BeginTargetScene())
    {
        Unlock();
        return false;
    }
    m_InScene = true;
    return true;
}

bool cGLRenderer::EndScene()
{
    if (!m_Context || !m_InScene || !m_BoundTarget)
        return false;
    if (!m_BoundTarget->EndTargetScene())
    {
        // The scene is over either way; a flag left set would refuse every later frame.
        m_InScene = false;
        Unlock();
        return false;
    }
    const bool window = m_BoundTarget->GetType() == RRT_RENDER_WINDOW;
    m_BoundTarget->FlipBuffer();
    m_InScene = false;
    Unlock();
    if (window)
        EndFrameStatistics();
    return cRendererCommon::EndScene();
}

// --- Targets and state ------------------------------------------------------

void cGLRenderer::ResetDeviceStateCache()
{
    m_Device = sDeviceState();
    m_Desc = sShaderStateDesc();
    for (int i = 0; i < 8; ++i)
    {
        m_Desc.m_ColorArgA[i] = 1;
        m_Desc.m_AlphaArgA[i] = 1;
        m_Desc.m_TexCoord[i] = uint8_t(i);
        m_Desc.m_Format[i] = 3;
    }
    m_DirtyFlags = 0xFFFFFFFFu;
    m_DirtyStages = 0xFFFFFFFFu;
}

void cGLRenderer::DoSetRenderTarget(const std::shared_ptr<cRenderTarget>& target)
{
    m_BoundTarget = std::dynamic_pointer_cast<cGLRenderTarget>(target);
    if (m_BoundTarget && m_Context)
    {
        OX_GL(glBindFramebuffer, GL_FRAMEBUFFER, m_BoundTarget->GetFramebuffer());
        const float width = float(m_BoundTarget->GetWidth());
        const float height = float(m_BoundTarget->GetHeight());
        m_TargetSize[0] = width;
        m_TargetSize[1] = height;
        m_InvTargetSize[0] = width > 0 ? 1.0f / width : 0.0f;
        m_InvTargetSize[1] = height > 0 ? 1.0f / height : 0.0f;
        // Render textures flip clip y, which turns the winding around.
        OX_GL(glFrontFace, m_BoundTarget->IsTopDown() ? GL_CW : GL_CCW);
        OX_GL(glColorMask, GL_TRUE, GL_TRUE, GL_TRUE, m_BoundTarget->IsOpaque() ? GL_FALSE : GL_TRUE);
    }
    m_Device.m_Viewport = recti{-1, -1, -1, -1};
    m_Device.m_ScissorRect = recti{-1, -1, -1, -1};
    m_DirtyFlags = 0xFFFFFFFFu;
    m_DirtyStages = 0xFFFFFFFFu;
}

void cGLRenderer::OnRenderTargetReleased(cRenderTarget* target)
{
    if (m_BoundTarget.get() == target && target != m_DefaultRenderTarget.get())
        DoSetRenderTarget(m_DefaultRenderTarget);
}

void cGLRenderer::OnTextureReleased(cTexture* texture)
{
    for (int stage = 0; stage < 8; ++stage)
    {
        if (m_Device.m_Texture[stage].lock().get() != texture)
            continue;
        m_Device.m_Texture[stage].reset();
        m_Device.m_TextureKind[stage] = 3;
        m_DirtyFlags |= RD_STAGES;
        m_DirtyStages |= 1u << stage;
    }
}

void* cGLRenderer::GetStageTextureHandle(uint8_t Stage)
{
    return Stage < 8 ? m_Device.m_Texture[Stage].lock().get() : nullptr;
}

void cGLRenderer::DoSetTexture(int stage, const std::shared_ptr<cTexture>& texture)
{
    auto* glTexture = dynamic_cast<cGLTexture*>(texture.get());
    OX_GL(glActiveTexture, GLenum(GL_TEXTURE0 + stage));
    OX_GL(glBindTexture, GL_TEXTURE_2D, glTexture ? glTexture->GetGLName() : 0);
    if (glTexture && glTexture->GetGLName())
    {
        m_Device.m_Texture[stage] = texture;
        m_Device.m_TextureKind[stage] = texture->IsARGB() ? 0 : 1;
    }
    else
    {
        m_Device.m_Texture[stage].reset();
        m_Device.m_TextureKind[stage] = 3;
    }
}

void cGLRenderer::SendViewport()
{
    m_Device.m_Viewport = m_Viewport;
    const int targetHeight = m_BoundTarget ? int(m_BoundTarget->GetHeight()) : 0;
    const bool topDown = m_BoundTarget && m_BoundTarget->IsTopDown();
    const int y = topDown ? m_Viewport.y : targetHeight - m_Viewport.y - m_Viewport.height;
    OX_GL(glViewport, m_Viewport.x, y, std::max(m_Viewport.width, 0), std::max(m_Viewport.height, 0));
}

void cGLRenderer::SendScissor()
{
    m_Device.m_ScissorRect = m_ScissorRect;
    const int targetHeight = m_BoundTarget ? int(m_BoundTarget->GetHeight()) : 0;
    const bool topDown = m_BoundTarget && m_BoundTarget->IsTopDown();
    const int y = topDown ? m_ScissorRect.y : targetHeight - m_ScissorRect.y - m_ScissorRect.height;
    OX_GL(glScissor, m_ScissorRect.x, y, std::max(m_ScissorRect.width, 0), std::max(m_ScissorRect.height, 0));
}

void cGLRenderer::SendCullMode()
{
    m_Device.m_CullMode = m_CullMode;
    if (m_CullMode == 2)
    {
        OX_GL(glDisable, GL_CULL_FACE);
        return;
    }
    OX_GL(glEnable, GL_CULL_FACE);
    // Front faces are those wound counter-clockwise on the screen: mode 0
    // removes the clockwise-on-screen ones.
    OX_GL(glCullFace, m_CullMode == 0 ? GL_FRONT : GL_BACK);
}

void cGLRenderer::BindShader(const std::shared_ptr<cShader>& shader)
{
    std::shared_ptr<cShader> bound = shader;
    if (!bound && m_DefaultTemplateShader)
        bound = m_DefaultTemplateShader->m_Shader;
    m_Device.m_Shader = bound;
    auto* program = dynamic_cast<cGLShader*>(bound.get());
    OX_GL(glUseProgram, program ? program->GetProgram() : 0);
}

void cGLRenderer::SendShaderConstants()
{
    std::shared_ptr<cShader> shader = m_Device.m_Shader.lock();
    auto* program = dynamic_cast<cGLShader*>(shader.get());
    if (!program)
        return;
    sCachedShader* entry = m_CurrentStateShader.get();
    if (m_CurrentCustomShader && m_CurrentCustomShader->m_Shader == shader)
        entry = m_CurrentCustomShader.get();
    if (entry && entry->m_Shader == shader)
    {
        for (int stage = 0; stage < std::min<int>(m_StageCount, 8); ++stage)
            if (entry->m_StageColorHandles[stage])
                program->SetFloatArray(entry->m_StageColorHandles[stage], &m_Stages[stage].m_ConstColor.r, 4);
        program->SetMatrix4(entry->m_World, m_WorldMatrix);
        program->SetMatrix4(entry->m_View, m_ViewMatrix);
        program->SetMatrix4(entry->m_Proj, m_ProjectionMatrix);
        program->SetMatrix4(entry->m_WorldView, m_Device.m_WorldView);
        program->SetMatrix4(entry->m_WorldViewProj, m_Device.m_WorldViewProj);
        program->SetFloat(entry->m_GammaCorrection, m_Device.m_InverseGamma);
        program->SetFloatArray(entry->m_InvRTSize, m_InvTargetSize, 2);
    }
    else
    {
        program->SetMatrix4(program->GetVariableHandle("WorldViewProj"), m_Device.m_WorldViewProj);
    }
    const bool topDown = m_BoundTarget && m_BoundTarget->IsTopDown();
    program->SetFloat(program->GetVariableHandle("FlipY"), topDown ? -1.0f : 1.0f);
    if (std::shared_ptr<IShaderVarsSet> variables = m_ShaderVariables.lock())
        variables->ApplyToShader(this, shader);
    program->Upload();
}

void cGLRenderer::ApplyStates()
{
    if (m_OverdrawView)
    {
        SetSrcBlend(11);
        SetDstBlend(10);
        SetBlendColor(color{m_OverdrawFactor, m_OverdrawFactor, m_OverdrawFactor, m_OverdrawFactor});
        if (m_OverdrawShader && m_OverdrawShader->m_Shader)
        {
            m_CurrentStateShader = m_OverdrawShader;
            SetActiveShader(m_OverdrawShader->m_Shader);
        }
    }
    const uint32_t matrixBits = RD_WORLD | RD_VIEW | RD_PROJECTION;
    std::shared_ptr<cVertexBuffer> vertexBuffer = m_VertexBuffer.lock();
    std::shared_ptr<cIndexBuffer> indexBuffer = m_IndexBuffer.lock();
    if ((m_DirtyFlags & ~matrixBits) != 0)
    {
        if (m_DirtyFlags & RD_STAGES)
        {
            const int stages = std::min<int>(m_StageCount, 8);
            for (int s = 0; s < stages; ++s)
            {
                if (!(m_DirtyStages & (1u << s)))
                    continue;
                const sStageState& stage = m_Stages[s];
                std::shared_ptr<cTexture> texture = stage.m_Texture.lock();
                if (texture != m_Device.m_Texture[s].lock())
                    DoSetTexture(s, texture);
                if (auto* glTexture = dynamic_cast<cGLTexture*>(texture.get()))
                    glTexture->ApplySampling(s, stage.m_WrapU, stage.m_WrapV, stage.m_MinFilter,
                                             stage.m_MagFilter);
                m_Desc.m_ColorOp[s] = uint8_t(stage.m_ColorOp);
                m_Desc.m_ColorArgA[s] = uint8_t(stage.m_ColorArgs[0]);
                m_Desc.m_ColorArgB[s] = uint8_t(stage.m_ColorArgs[1]);
                m_Desc.m_AlphaOp[s] = uint8_t(stage.m_AlphaOp);
                m_Desc.m_AlphaArgA[s] = uint8_t(stage.m_AlphaArgs[0]);
                m_Desc.m_AlphaArgB[s] = uint8_t(stage.m_AlphaArgs[1]);
                m_Desc.m_TexCoord[s] = stage.m_TexCoordsIndex;
                m_Desc.m_Enabled[s] = stage.m_Enabled ? 1 : 0;
                m_Desc.m_Format[s] = m_Device.m_TextureKind[s];
            }
        }
        m_Device.m_InverseGamma = m_InverseGamma;
        m_Desc.m_GammaCorrection = std::fabs(1.0f - m_InverseGamma) > 0.005f ? 1 : 0;
        if (m_DirtyFlags & RD_BUFFERS)
        {
            if (vertexBuffer != m_Device.m_VertexBuffer.lock())
            {
                auto* glBuffer = dynamic_cast<cGLVertexBuffer*>(vertexBuffer.get());
                OX_GL(glBindBuffer, GL_ARRAY_BUFFER, glBuffer ? glBuffer->GetGLName() : 0);
                if (glBuffer && glBuffer->GetVertexDef())
                    glBuffer->GetVertexDef()->Apply();
                m_Device.m_VertexBuffer = vertexBuffer;
            }
            if (indexBuffer != m_Device.m_IndexBuffer.lock())
            {
                auto* glBuffer = dynamic_cast<cGLIndexBuffer*>(indexBuffer.get());
                OX_GL(glBindBuffer, GL_ELEMENT_ARRAY_BUFFER, glBuffer ? glBuffer->GetGLName() : 0);
                m_Device.m_IndexBuffer = indexBuffer;
            }
        }
        m_Desc.ComputeHash();
        SetCustomShader(m_CustomShaderName.c_str(), m_ShaderVariables.lock());
        if (m_CurrentCustomShader && !m_OverdrawView)
            SetActiveShader(m_CurrentCustomShader->m_Shader);
        const sCachedShader* current = m_CurrentStateShader.get();
        if (!m_CurrentCustomShader && !m_OverdrawView &&
            (!current || current->m_BuiltForHash != m_Desc.m_Hash || current == m_OverdrawShader.get()))
            SelectAndSetStateShader(m_Desc);
        else if (!m_CurrentCustomShader && !m_OverdrawView)
            SetActiveShader(current->m_Shader); // a custom shader dropped since the last draw
        std::shared_ptr<cShader> active = m_ActiveShader.lock();
        if (active != m_Device.m_Shader.lock() || !active)
            BindShader(active);

        if (m_DirtyFlags & RD_RASTER)
        {
            if (m_DrawMode != m_Device.m_DrawMode)
            {
                m_Device.m_DrawMode = m_DrawMode;
                static const GLenum kModes[3] = {GL_POINT, GL_LINE, GL_FILL};
                OX_GL(glPolygonMode, GL_FRONT_AND_BACK, kModes[std::clamp(m_DrawMode, 0, 2)]);
            }
            if (m_CullMode != m_Device.m_CullMode)
                SendCullMode();
            if (m_ScissorTest != m_Device.m_ScissorTest)
            {
                m_Device.m_ScissorTest = m_ScissorTest;
                OX_GL(m_ScissorTest ? glEnable : glDisable, GL_SCISSOR_TEST);
                if (m_ScissorTest)
                    SendScissor();
            }
        }
        if (m_DirtyFlags & RD_BLEND)
        {
            if (m_AlphaBlend != m_Device.m_AlphaBlend)
            {
                m_Device.m_AlphaBlend = m_AlphaBlend;
                OX_GL(m_AlphaBlend ? glEnable : glDisable, GL_BLEND);
            }
            if (m_SrcBlend != m_Device.m_SrcBlend || m_DstBlend != m_Device.m_DstBlend)
            {
                m_Device.m_SrcBlend = m_SrcBlend;
                m_Device.m_DstBlend = m_DstBlend;
                OX_GL(glBlendFunc, BlendFactor(m_SrcBlend), BlendFactor(m_DstBlend));
            }
            if (!(m_BlendColor == m_Device.m_BlendColor))
            {
                m_Device.m_BlendColor = m_BlendColor;
                // Quantised to bytes like a packed blend factor.
                OX_GL(glBlendColor, GLBackEnd::QuantiseChannel(m_BlendColor.r),
                      GLBackEnd::QuantiseChannel(m_BlendColor.g), GLBackEnd::QuantiseChannel(m_BlendColor.b),
                      GLBackEnd::QuantiseChannel(m_BlendColor.a));
            }
            if (m_BlendOp != m_Device.m_BlendOp)
            {
                m_Device.m_BlendOp = m_BlendOp;
                OX_GL(glBlendEquation, BlendEquation(m_BlendOp));
            }
        }
        if (m_DirtyFlags & RD_DEPTH)
        {
            if (m_DepthTest != m_Device.m_DepthTest)
            {
                m_Device.m_DepthTest = m_DepthTest;
                if (m_DepthBufferUsed)
                    OX_GL(m_DepthTest ? glEnable : glDisable, GL_DEPTH_TEST);
            }
            if (m_DepthWrite != m_Device.m_DepthWrite)
            {
                m_Device.m_DepthWrite = m_DepthWrite;
                OX_GL(glDepthMask, m_DepthWrite ? GL_TRUE : GL_FALSE);
            }
        }
        if ((m_DirtyFlags & RD_VIEWPORT) && !(m_Viewport == m_Device.m_Viewport))
            SendViewport();
        if ((m_DirtyFlags & RD_SCISSOR) && m_Device.m_ScissorTest &&
            !(m_ScissorRect == m_Device.m_ScissorRect))
            SendScissor();
    }
    m_Device.m_WorldView = Multiply(m_WorldMatrix, m_ViewMatrix);
    m_Device.m_WorldViewProj = Multiply(m_Device.m_WorldView, m_ProjectionMatrix);
    SendShaderConstants();
    if ((m_DirtyFlags & ~matrixBits) != 0)
        ClearDirtyFlags();
    if (auto* glBuffer = dynamic_cast<cGLVertexBuffer*>(vertexBuffer.get()))
        glBuffer->CommitData();
    if (auto* glBuffer = dynamic_cast<cGLIndexBuffer*>(indexBuffer.get()))
        glBuffer->CommitData();
}

void cGLRenderer::Clear(bool colorBuffer, bool depthBuffer)
{
    if (!DrawReady() || !m_BoundTarget)
        return;
    if (m_OverdrawView)
        m_ClearColor = color{1, 1, 1, 1};
    // Only the viewport (and the scissor rectangle when the test is on) is cleared.
    recti area = m_Viewport;
    if (m_ScissorTest)
    {
        const int left = std::max(area.x, m_ScissorRect.x);
        const int top = std::max(area.y, m_ScissorRect.y);
        const int right = std::min(area.x + area.width, m_ScissorRect.x + m_ScissorRect.width);
        const int bottom = std::min(area.y + area.height, m_ScissorRect.y + m_ScissorRect.height);
        area = recti{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    const int targetHeight = int(m_BoundTarget->GetHeight());
    const int y = m_BoundTarget->IsTopDown() ? area.y : targetHeight - area.y - area.height;
    GLbitfield mask = 0;
    if (colorBuffer)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        OX_GL(glClearColor, GLBackEnd::QuantiseChannel(m_ClearColor.r),
              GLBackEnd::QuantiseChannel(m_ClearColor.g), GLBackEnd::QuantiseChannel(m_ClearColor.b),
              GLBackEnd::QuantiseChannel(m_ClearColor.a));
    }
    if (depthBuffer && m_DepthBufferUsed)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        OX_GL(glClearDepth, 1.0);
        OX_GL(glDepthMask, GL_TRUE);
    }
    if (!mask)
        return;
    OX_GL(glEnable, GL_SCISSOR_TEST);
    OX_GL(glScissor, area.x, y, area.width, area.height);
    OX_GL(glClear, mask);
    // Restore what the state cache says GL holds.
    if (!m_Device.m_ScissorTest)
        OX_GL(glDisable, GL_SCISSOR_TEST);
    m_Device.m_ScissorRect = recti{-1, -1, -1, -1};
    m_DirtyFlags |= RD_SCISSOR;
    if (mask & GL_DEPTH_BUFFER_BIT)
        OX_GL(glDepthMask, m_Device.m_DepthWrite ? GL_TRUE : GL_FALSE);
}

// --- Drawing ----------------------------------------------------------------

bool cGLRenderer::PrepareDraw()
{
    if (!DrawReady())
        return false;
    ApplyStates();
    return m_VertexBuffer.lock() != nullptr;
}

void cGLRenderer::Render(int primitive)
{
    if (!PrepareDraw())
        return;
    GLenum mode = 0;
    const int per = VerticesPer(primitive, mode);
    std::shared_ptr<cVertexBuffer> buffer = m_VertexBuffer.lock();
    if (per == 0)
        return;
    const uint32_t count = buffer->GetVertexCount() / uint32_t(per);
    if (count)
        OX_GL(glDrawArrays, mode, 0, GLsizei(count * uint32_t(per)));
    OX_GL_CHECK();
}

void cGLRenderer::Render(int primitive, int startVertex, int primitiveCount)
{
    if (!PrepareDraw())
        return;
    GLenum mode = 0;
    const int per = VerticesPer(primitive, mode);
    std::shared_ptr<cVertexBuffer> buffer = m_VertexBuffer.lock();
    if (per == 0 || startVertex < 0 || primitiveCount <= 0)
        return;
    if (uint64_t(buffer->GetVertexCount()) < uint64_t(startVertex) + uint64_t(per) * uint64_t(primitiveCount))
        return;
    OX_GL(glDrawArrays, mode, startVertex, GLsizei(per * primitiveCount));
    OX_GL_CHECK();
}

void cGLRenderer::RenderIndexed(int primitive, int FirstVertex)
{
    if (!PrepareDraw())
        return;
    if (FirstVertex != 0)
    {
        OX_ASSERT(FirstVertex == 0 &&
                  "Base Vertex Offset in indexed draw is not supported due to OpenGL ES backend");
        return;
    }
    std::shared_ptr<cIndexBuffer> indices = m_IndexBuffer.lock();
    GLenum mode = 0;
    const int per = VerticesPer(primitive, mode);
    if (!indices || per == 0)
        return;
    const uint32_t count = indices->GetIndexCount() / uint32_t(per) * uint32_t(per);
    if (count)
        OX_GL(glDrawElements, mode, GLsizei(count),
              indices->GetIndexWidth() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
}

void cGLRenderer::RenderIndexed(int primitive, int, int, int startIndex, int primitiveCount)
{
    if (!PrepareDraw())
        return;
    std::shared_ptr<cIndexBuffer> indices = m_IndexBuffer.lock();
    GLenum mode = 0;
    const int per = VerticesPer(primitive, mode);
    if (!indices || per == 0 || startIndex < 0 || primitiveCount <= 0)
        return;
    if (uint64_t(indices->GetIndexCount()) < uint64_t(startIndex) + uint64_t(per) * uint64_t(primitiveCount))
        return;
    const uint32_t width = indices->GetIndexWidth();
    OX_GL(glDrawElements, mode, GLsizei(per * primitiveCount),
          width == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
          reinterpret_cast<const void*>(uintptr_t(startIndex) * width));
}

// --- Resources --------------------------------------------------------------

std::shared_ptr<cVertexDef> cGLRenderer::GetVertexDef(int vertexType)
{
    ScopedLock lock(m_Lock);
    std::shared_ptr<cVertexDef>& definition = m_VertexDefs[vertexType];
    if (!definition)
        definition = MakeResourcePtr<cVertexDef>(new cGLVertexDef(uint32_t(vertexType)));
    return definition;
}

std::shared_ptr<cVertexBuffer> cGLRenderer::CreateVertexBuffer(int vertexType, int usage, int count)
{
    return CreateVertexBuffer(GetVertexDef(vertexType), usage, count);
}

std::shared_ptr<cVertexBuffer> cGLRenderer::CreateVertexBuffer(std::shared_ptr<cVertexDef> definition, int,
                                                               int count)
{
    auto* buffer = new cGLVertexBuffer;
    std::shared_ptr<cVertexBuffer> owner = MakeResourcePtr<cVertexBuffer>(buffer);
    if (!buffer->Create(std::move(definition), count))
        return {};
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cIndexBuffer> cGLRenderer::CreateIndexBuffer(int, int count, bool is32Bit)
{
    auto* buffer = new cGLIndexBuffer;
    std::shared_ptr<cIndexBuffer> owner = MakeResourcePtr<cIndexBuffer>(buffer);
    if (!buffer->Create(count, is32Bit))
        return {};
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cRenderTarget> cGLRenderer::CreateRenderWindow(const OsData& data)
{
    const auto* window = dynamic_cast<const OsWinData*>(&data);
    if (!window || !window->Window)
        return {};
    auto* target = new cGLRenderWindow(static_cast<SDL_Window*>(window->Window), false);
    std::shared_ptr<cRenderTarget> owner = MakeResourcePtr<cRenderTarget>(target);
    if (!target->Create())
        return {};
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cRenderTarget> cGLRenderer::CreateRenderTexture(int width, int height, const char* name)
{
    return CreateRenderTexture(width, height, name, nullptr);
}

std::shared_ptr<cRenderTarget> cGLRenderer::CreateRenderTexture(int width, int height, const char* name,
                                                                const char* depthName)
{
    if (width <= 0 || height <= 0 || width > m_MaxTextureSize || height > m_MaxTextureSize)
        return {};
    if (name && *name && FindTexture(name))
        return {};
    auto* target = new cGLRenderTexture;
    std::shared_ptr<cRenderTarget> owner = MakeResourcePtr<cRenderTarget>(target);
    std::shared_ptr<cTexture> texture = MakeTexturePtr(new cGLTexture);
    std::shared_ptr<cTexture> depth = m_DepthBufferUsed ? MakeTexturePtr(new cGLTexture) : nullptr;
    if (!target->Create(uint32_t(width), uint32_t(height), std::static_pointer_cast<cGLTexture>(texture),
                        std::static_pointer_cast<cGLTexture>(depth)))
        return {};
    ScopedLock lock(m_Lock);
    for (auto [made, madeName] : {std::pair{texture, name}, std::pair{depth, depthName}})
    {
        if (!made)
            continue;
        made->SetName(madeName && *madeName ? std::string(madeName) : GetDynamicResourceName());
        RegisterNamedTexture(made->GetName(), made);
        RegisterResource(made);
    }
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cTexture> cGLRenderer::CreateTexture(std::shared_ptr<IStream> stream, const char* name)
{
    return CreateTextureFromStream(stream, name, new cGLTexture);
}

std::shared_ptr<cTexture> cGLRenderer::CreateTexture(const sTextureDesc& desc)
{
    return CreateTextureFromDesc(desc, new cGLTexture);
}

std::shared_ptr<cGLTexture> cGLRenderer::CreateEmptyTexture(uint32_t width, uint32_t height)
{
    sTextureDesc desc;
    desc.m_Width = width;
    desc.m_Height = height;
    return std::static_pointer_cast<cGLTexture>(CreateTexture(desc));
}

// --- Display ----------------------------------------------------------------

void cGLRenderer::InsertDisplayMode(std::vector<sDisplayMode>& modes, const sDisplayMode& mode)
{
    auto key = [](const sDisplayMode& m) {
        return (uint64_t(2048u - m.m_RefreshRate) << 32) | (uint64_t(m.m_Width) << 16) | uint64_t(m.m_Height);
    };
    const uint64_t own = key(mode);
    auto at =
        std::find_if(modes.begin(), modes.end(), [&](const sDisplayMode& m) { return !(key(m) < own); });
    modes.insert(at, mode);
}

void cGLRenderer::ChooseFullScreenSize(const std::vector<sDisplayMode>& modes, int& width, int& height)
{
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
        if (int(it->m_Width) <= width && int(it->m_Height) <= height && it->m_RefreshRate == 60)
        {
            width = int(it->m_Width);
            height = int(it->m_Height);
            return;
        }
}

bool cGLRenderer::GetDisplayModes(std::vector<sDisplayMode>& modes)
{
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 0)
        return false;
    for (int display = 0; display < displays; ++display)
    {
        std::vector<sDisplayMode> list;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode sdlMode{};
            if (SDL_GetDisplayMode(display, i, &sdlMode) != 0)
                continue;
            sDisplayMode mode;
            mode.m_Adapter = uint16_t(display);
            mode.m_RefreshRate = uint16_t(sdlMode.refresh_rate);
            mode.m_Width = uint32_t(sdlMode.w);
            mode.m_Height = uint32_t(sdlMode.h);
            InsertDisplayMode(list, mode);
        }
        modes.insert(modes.end(), list.begin(), list.end());
    }
    return true;
}

bool cGLRenderer::SetFullScreen(bool fullScreen, int width, int height)
{
    const bool previous = m_FullScreen;
    if (fullScreen == m_FullScreen || !m_Window)
        return previous;
    if (fullScreen)
    {
        // The size comes from the modes of the display the window is on.
        std::vector<sDisplayMode> modes;
        GetDisplayModes(modes);
        const int display = SDL_GetWindowDisplayIndex(m_Window);
        std::erase_if(modes, [display](const sDisplayMode& mode) { return int(mode.m_Adapter) != display; });
        ChooseFullScreenSize(modes, width, height);
        SDL_SetWindowSize(m_Window, width, height);
    }
    if (SDL_SetWindowFullscreen(m_Window, fullScreen ? SDL_WINDOW_FULLSCREEN : 0) == 0)
        m_FullScreen = fullScreen;
    // Software drivers take the new drawable size at a buffer swap: present
    // once during the switch so that the next frame draws in the new size.
    SDL_PumpEvents();
    if (GLBackEnd::IsRenderThread() && !m_InScene)
    {
        SDL_GL_MakeCurrent(m_Window, m_Context);
        GLBackEnd::NoteCall("SDL_GL_SwapWindow");
        SDL_GL_SwapWindow(m_Window);
    }
    if (auto* window = dynamic_cast<cGLRenderWindow*>(m_DefaultRenderTarget.get()))
        window->Create();
    return previous;
}

bool cGLRenderer::SetFullScreen(bool fullScreen)
{
    const int width = m_DefaultRenderTarget ? int(m_DefaultRenderTarget->GetWidth()) : 0;
    const int height = m_DefaultRenderTarget ? int(m_DefaultRenderTarget->GetHeight()) : 0;
    return SetFullScreen(fullScreen, width, height);
}

bool cGLRenderer::SetVSync(bool vsync)
{
    if (!m_VSyncSupported || !m_Context)
        return false;
    const bool previous = m_VSync;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0)
        m_VSync = vsync;
    return previous;
}
} // namespace ox
