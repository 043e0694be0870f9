#include "LowLevel/StateShader.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace ox::CommonHelpers
{
namespace
{
constexpr uint8_t kOpSelArg1 = 3;
constexpr uint8_t kOpSelArg2 = 4;
constexpr uint8_t kOpBlendTextureAlpha = 5;
constexpr uint8_t kOpYuv = 6; // YUV_COMPOSE for colour, YUV_FIX for alpha
constexpr uint8_t kFormatNone = 3;
constexpr int kArgTextureA = 7;
constexpr int kArgCurrentA = 15;

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return std::string(buffer, length < 0 ? 0 : std::min<size_t>(size_t(length), sizeof(buffer) - 1));
}

// What the emitted stage code reads; the wrappers declare exactly that.
struct sUsage
{
    bool m_Sampler[8] = {};
    bool m_StageColor[8] = {};
    bool m_TexCoord[8] = {};
    bool m_Diffuse = false;
};

struct sDialect
{
    int m_Id;
    const char* m_Vector;
    const char* m_Diffuse;

    bool IsGlsl() const { return m_Id == SD_GLSL_LEGACY || m_Id == SD_GLSL_330; }
    std::string Fetch(int stage, int coords) const
    {
        switch (m_Id)
        {
        case SD_GLSL_LEGACY:
            return Format("texture2D( Tex%d , TexCoord%d.st )", stage, coords);
        case SD_GLSL_330:
            return Format("texture( Texture%d , TexCoord%d )", stage, coords);
        case SD_HLSL_SM4:
        case SD_HLSL_SM5:
            return Format("Texture%d.Sample( Sampler%d , In.TexCoord%d )", stage, stage, coords);
        default:
            return Format("tex2D( Texture%d , In.TexCoord%d )", stage, coords);
        }
    }
};

bool MakeDialect(int id, sDialect& out)
{
    switch (id)
    {
    case SD_HLSL_SM2:
    case SD_HLSL_SM4:
    case SD_HLSL_SM5:
        out = {id, "float4", "In.Diffuse"};
        return true;
    case SD_GLSL_LEGACY:
    case SD_GLSL_330:
        out = {id, "vec4", "Diffuse"};
        return true;
    }
    return false;
}

std::string GenerateStageArgument(const char* name, int stage, int coords, int arg, int format,
                                  const sDialect& dialect, sUsage& usage)
{
    const char* current = stage > 0 ? "Last" : dialect.m_Diffuse;
    const bool readsTexture = arg == 1 || (arg >= 4 && arg <= 11);
    if (readsTexture && format == kFormatNone)
        return Format("   %s = %s(1,1,1,1);\n", name, dialect.m_Vector);
    if (readsTexture)
    {
        usage.m_Sampler[stage & 7] = true;
        usage.m_TexCoord[coords & 7] = true;
    }
    if (stage == 0 && (arg == 0 || (arg >= 12 && arg <= 15)))
        usage.m_Diffuse = true;

    const bool argbSwizzle = dialect.m_Id == SD_GLSL_LEGACY && format == 0;
    const std::string fetch = readsTexture ? dialect.Fetch(stage, coords) : std::string();
    static const char* const kChannel[4] = {".xxxx", ".yyyy", ".zzzz", ".wwww"};
    static const char* const kArgbChannel[4] = {".zzzz", ".yyyy", ".xxxx", ".wwww"};
    switch (arg)
    {
    case 0:
        return Format("   %s = %s;\n", name, current);
    case 1:
        return Format("   %s  = %s%s;\n", name, fetch.c_str(), argbSwizzle ? ".zyxw" : "");
    case 2:
        usage.m_StageColor[stage & 7] = true;
        return Format("   %s = StageColor%d;\n", name, stage);
    case 3:
        usage.m_Diffuse = true;
        return Format("   %s = %s;\n", name, dialect.m_Diffuse);
    case 4:
    case 5:
    case 6:
    case 7:
        return Format("   %s  = %s%s;\n", name, fetch.c_str(),
                      (argbSwizzle ? kArgbChannel : kChannel)[arg - 4]);
    case 8:
    case 9:
    case 10:
    case 11:
    {
        static const char* const kPattern[4] = {"(%s.x,1,1,1);\n", "(1,%s.x,1,1);\n", "(1,1,%s.x,1);\n",
                                                "(1,1,1,%s.x);\n"};
        return Format("   %s  = %s", name, dialect.m_Vector) + Format(kPattern[arg - 8], fetch.c_str());
    }
    case 12:
    case 13:
    case 14:
    case 15:
        return Format("   %s = %s%s;\n", name, current, kChannel[arg - 12]);
    }
    return "\n";
}

std::string GenerateColorOp(int op, const char* a, const char* b, const char* c, const sDialect& dialect)
{
    switch (op)
    {
    case 0:
    case kOpYuv:
        return Format("%s*%s;\n", a, b);
    case 1:
        return Format("%s+%s;\n", a, b);
    case 2:
        return Format("%s-%s;\n", a, b);
    case kOpSelArg1:
        return Format("%s;\n", a);
    case kOpSelArg2:
        return Format("%s;\n", b);
    case kOpBlendTextureAlpha:
    case kColorOpBlendCurrentAlpha:
    {
        const std::string unit = std::string(dialect.m_Vector) + "(1,1,1,1)";
        return Format("(%s*%s)+(%s*(%s-%s));\n", a, c, b, unit.c_str(), c);
    }
    }
    return {};
}

std::string GenerateAlphaOp(int op, const char* a, const char* b)
{
    switch (op)
    {
    case 0:
        return Format("%s*%s;\n", a, b);
    case 1:
        return Format("%s+%s;\n", a, b);
    case 2:
        return Format("%s-%s;\n", a, b);
    case kOpSelArg1:
    case kOpYuv:
        return Format("%s;\n", a);
    case kOpSelArg2:
        return Format("%s;\n", b);
    }
    return {};
}

bool IsAlphaSeparate(const sShaderStateDesc& desc, int stage)
{
    const uint8_t colorOp = desc.m_ColorOp[stage];
    return !(colorOp == desc.m_AlphaOp[stage] && colorOp <= kOpSelArg2 &&
             desc.m_AlphaArgA[stage] == desc.m_ColorArgA[stage] &&
             desc.m_AlphaArgB[stage] == desc.m_ColorArgB[stage]);
}

// The body of the pixel program (declarations, stage code, gamma); fills usage.
std::string GenerateStageCode(const sShaderStateDesc& desc, const sDialect& dialect, sUsage& usage)
{
    const char* vt = dialect.m_Vector;
    const bool glsl = dialect.IsGlsl();
    bool anyEnabled = false;
    bool anySeparate = false;
    for (int i = 0; i < 8; ++i)
        if (desc.m_Enabled[i])
        {
            anyEnabled = true;
            anySeparate = anySeparate || IsAlphaSeparate(desc, i);
        }

    std::string code;
    if (anyEnabled)
        code += Format("   %s Last;\n   %s colA;\n   %s colB;\n   %s colC;\n", vt, vt, vt, vt);
    else
        code += Format("   %s Last = %s(1,1,1,1);\n", vt, vt);
    if (anySeparate)
        code += Format("   %s Alpha;\n   %s alphaA;\n   %s alphaB;\n", vt, vt, vt);

    for (int i = 0; i < 8; ++i)
    {
        if (!desc.m_Enabled[i])
            continue;
        const int coords = desc.m_TexCoord[i];
        const int format = desc.m_Format[i];
        const uint8_t colorOp = desc.m_ColorOp[i];
        const uint8_t alphaOp = desc.m_AlphaOp[i];
        const bool separate = IsAlphaSeparate(desc, i);
        if (separate)
        {
            if (alphaOp != kOpSelArg2)
                code +=
                    GenerateStageArgument("alphaA", i, coords, desc.m_AlphaArgA[i], format, dialect, usage);
            if (alphaOp != kOpSelArg1)
                code +=
                    GenerateStageArgument("alphaB", i, coords, desc.m_AlphaArgB[i], format, dialect, usage);
            code += "   Alpha = " + GenerateAlphaOp(alphaOp, "alphaA", "alphaB");
        }
        if (colorOp != kOpSelArg2)
            code += GenerateStageArgument("colA", i, coords, desc.m_ColorArgA[i], format, dialect, usage);
        if (colorOp != kOpSelArg1)
            code += GenerateStageArgument("colB", i, coords, desc.m_ColorArgB[i], format, dialect, usage);
        if (colorOp == kOpBlendTextureAlpha)
            code += GenerateStageArgument("colC", i, coords, kArgTextureA, format, dialect, usage);
        else if (colorOp == kColorOpBlendCurrentAlpha)
            code += GenerateStageArgument("colC", i, coords, kArgCurrentA, format, dialect, usage);
        code += "   Last = " + GenerateColorOp(colorOp, "colA", "colB", "colC", dialect);
        if (colorOp == kOpYuv)
            code +=
                Format("   Last     = Last.zyxw;\n"
                       "   Last.z   = 1.1643 * ( Last.z - 0.0625 );\n"
                       "   Last.xy  = Last.xy+%s(-0.5,-0.5);\n"
                       "   Last.xyz = %s( Last.z + 1.5958 * Last.x , Last.z - 0.39173 * Last.y - 0.81290 * "
                       "Last.x , Last.z + 2.017 * Last.y );\n",
                       glsl ? "vec2" : "float2", glsl ? "vec3" : "float3");
        if (alphaOp == kOpYuv)
            code += "   Last.w = 1.1643 * ( Last.w - 0.0625 );\n";
        else if (separate)
            code += Format("   Last = %s( Last.xyz , Alpha.w );\n", vt);
    }
    if (desc.m_GammaCorrection)
        code += dialect.m_Id == SD_GLSL_330 ? "   Last.rgb = pow( Last.rgb , vec3( GammaCorrection ) );\n"
                                            : "   Last.rgb = pow( Last.rgb , GammaCorrection );\n";
    return code;
}

std::string CoordinateLines(const sUsage& usage, const char* format)
{
    std::string lines;
    for (int j = 0; j < 8; ++j)
        if (usage.m_TexCoord[j])
            lines += Format(format, j, j);
    return lines;
}

void GenerateHlsl(const sShaderStateDesc& desc, const std::string& body, const sUsage& usage,
                  std::string& vertexText, std::string& pixelText)
{
    pixelText.clear();
    for (int j = 0; j < 8; ++j)
    {
        if (usage.m_Sampler[j])
            pixelText += Format("sampler2D Texture%d;\n", j);
        if (usage.m_StageColor[j])
            pixelText += Format("float4 StageColor%d;\n", j);
    }
    if (desc.m_GammaCorrection)
        pixelText += "   float GammaCorrection;\n";
    const std::string coords = CoordinateLines(usage, "   float2 TexCoord%d : TEXCOORD%d;\n");
    const std::string psInput = "struct PS_INPUT{\n   float4 Pos : POSITION;\n" +
                                std::string(usage.m_Diffuse ? "   float4 Diffuse : COLOR;\n" : "") + coords +
                                "};\n";
    pixelText += psInput;
    pixelText += "float4 main( PS_INPUT In ) : COLOR\n{\n";
    pixelText += body;
    pixelText += "   return Last;\n}";

    vertexText = "float4x4 WorldViewProj;\nfloat2   InvRTSize;\n";
    vertexText += "struct VS_INPUT{\n   float4 Pos : POSITION;\n" +
                  std::string(usage.m_Diffuse ? "   float4 Diffuse : COLOR0;\n" : "") + coords + "};\n";
    vertexText += psInput;
    vertexText +=
        "PS_INPUT main( VS_INPUT In )\n{\n    PS_INPUT Out;\n    Out.Pos = mul( In.Pos , WorldViewProj );\n"
        "    Out.Pos.xy -= InvRTSize.xy * float2( Out.Pos.w , -Out.Pos.w );\n";
    if (usage.m_Diffuse)
        vertexText += "    Out.Diffuse = In.Diffuse;\n";
    vertexText += CoordinateLines(usage, "    Out.TexCoord%d = In.TexCoord%d;\n");
    vertexText += "    return Out;\n}";
}

// OpenGL 3.3: no half-pixel shift; render textures flip clip y (FlipY) so their
// memory is top-down; clip z goes from [0, w] to [-w, w].
void GenerateGlsl330(const sShaderStateDesc& desc, const std::string& body, const sUsage& usage,
                     std::string& vertexText, std::string& pixelText)
{
    pixelText = "#version 330 core\n";
    for (int j = 0; j < 8; ++j)
    {
        if (usage.m_Sampler[j])
            pixelText += Format("uniform sampler2D Texture%d;\n", j);
        if (usage.m_StageColor[j])
            pixelText += Format("uniform vec4 StageColor%d;\n", j);
    }
    if (desc.m_GammaCorrection)
        pixelText += "uniform float GammaCorrection;\n";
    if (usage.m_Diffuse)
        pixelText += "in vec4 Diffuse;\n";
    for (int j = 0; j < 8; ++j)
        if (usage.m_TexCoord[j])
            pixelText += Format("in vec2 TexCoord%d;\n", j);
    pixelText += "out vec4 OutColor;\nvoid main()\n{\n" + body + "   OutColor = Last;\n}\n";

    vertexText =
        "#version 330 core\nuniform mat4 WorldViewProj;\nuniform vec2 InvRTSize;\nuniform float FlipY;\n"
        "layout(location = 0) in vec4 InPos;\n";
    if (usage.m_Diffuse)
        vertexText += "layout(location = 2) in vec4 InDiffuse;\nout vec4 Diffuse;\n";
    for (int j = 0; j < 8; ++j)
        if (usage.m_TexCoord[j])
            vertexText +=
                Format("layout(location = %d) in vec2 InTexCoord%d;\nout vec2 TexCoord%d;\n", 4 + j, j, j);
    vertexText += "void main()\n{\n    gl_Position = WorldViewProj * InPos;\n    gl_Position.y *= FlipY;\n"
                  "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
    if (usage.m_Diffuse)
        vertexText += "    Diffuse = InDiffuse;\n";
    vertexText += CoordinateLines(usage, "    TexCoord%d = InTexCoord%d;\n");
    vertexText += "}\n";
}

const char* FormatName(int format)
{
    switch (format)
    {
    case 0:
        return "ARGB";
    case 1:
        return "RGBA";
    case 3:
        return "NONE";
    }
    return "unknown";
}
} // namespace

const char* ColorOpName(int op)
{
    static const char* const kNames[] = {"MODULATE",          "ADD",        "SUBTRACT", "SELARG1", "SELARG2",
                                         "BLENDTEXTUREALPHA", "YUV_COMPOSE"};
    return op >= 0 && op < 7 ? kNames[op] : "unknown";
}

const char* AlphaOpName(int op)
{
    static const char* const kNames[] = {"MODULATE", "ADD", "SUBTRACT", "SELARG1", "SELARG2", "YUV_FIX"};
    return op >= 0 && op < 6 ? kNames[op] : "unknown";
}

const char* StageArgName(int arg)
{
    static const char* const kNames[] = {"CURRENT",           "TEXTURE",           "CONST",
                                         "DIFFUSE",           "TEXTURE_R",         "TEXTURE_G",
                                         "TEXTURE_B",         "TEXTURE_A",         "TEXTURE_X_AS_X111",
                                         "TEXTURE_X_AS_1X11", "TEXTURE_X_AS_11X1", "TEXTURE_X_AS_111X"};
    return arg >= 0 && arg < 12 ? kNames[arg] : "unknown";
}

void sShaderStateDesc::ComputeHash()
{
    m_Hash = 0;
    uint8_t bytes[sizeof(sShaderStateDesc)];
    std::memcpy(bytes, this, sizeof(bytes));
    uint32_t h = 0x3F857D4Au;
    uint32_t s = 0xEEEEEEEEu;
    for (uint8_t c : bytes)
    {
        h = (h + s) ^ (uint32_t(c) - 0x21A4EC00u);
        s = h + 3u + 33u * s + c;
    }
    m_Hash = h;
}

std::string sShaderStateDesc::Describe() const
{
    std::string text = "Shader state description:" + Format("    Hash: 0x%08X\n", m_Hash);
    for (int i = 0; i < 8; ++i)
    {
        text += Format("    [%d] Enabled  : %d, Coord: %d, Flags: 0x%02X, Format: %s\n", i, m_Enabled[i],
                       m_TexCoord[i], m_Flags[i], FormatName(m_Format[i]));
        text += Format("         Color Op : %s with A = %s , B = %s\n", ColorOpName(m_ColorOp[i]),
                       StageArgName(m_ColorArgA[i]), StageArgName(m_ColorArgB[i]));
        text += Format("         Alpha Op : %s with A = %s , B = %s\n", AlphaOpName(m_AlphaOp[i]),
                       StageArgName(m_AlphaArgA[i]), StageArgName(m_AlphaArgB[i]));
    }
    return text;
}

bool GenerateStateShaderSource(const sShaderStateDesc& desc, int dialect, std::string& vertexText,
                               std::string& pixelText)
{
    sDialect language{};
    if (!MakeDialect(dialect, language))
        return false;
    sUsage usage;
    const std::string body = GenerateStageCode(desc, language, usage);
    if (dialect == SD_GLSL_330)
        GenerateGlsl330(desc, body, usage, vertexText, pixelText);
    else
        GenerateHlsl(desc, body, usage, vertexText, pixelText);
    return true;
}
} // namespace ox::CommonHelpers
