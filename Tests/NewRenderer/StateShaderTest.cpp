#include "LowLevel/StateShader.h"

#include <gtest/gtest.h>

#include <string>

using namespace ox::CommonHelpers;

namespace
{
// A description with stage 0 enabled as colour op, args and alpha op, args.
sShaderStateDesc StageZero(uint8_t colorOp, uint8_t colorA, uint8_t colorB, uint8_t alphaOp, uint8_t alphaA,
                           uint8_t alphaB, uint8_t format = 0)
{
    sShaderStateDesc desc;
    desc.m_Enabled[0] = 1;
    desc.m_ColorOp[0] = colorOp;
    desc.m_ColorArgA[0] = colorA;
    desc.m_ColorArgB[0] = colorB;
    desc.m_AlphaOp[0] = alphaOp;
    desc.m_AlphaArgA[0] = alphaA;
    desc.m_AlphaArgB[0] = alphaB;
    for (int i = 0; i < 8; ++i)
        desc.m_Format[i] = 3;
    desc.m_Format[0] = format;
    return desc;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST(StateShaderText, NoEnabledStageReturnsWhite)
{
    sShaderStateDesc desc;
    std::string vertex;
    std::string pixel;
    ASSERT_TRUE(GenerateStateShaderSource(desc, SD_HLSL_SM2, vertex, pixel));
    EXPECT_EQ(pixel,
              "struct PS_INPUT{\n   float4 Pos : POSITION;\n};\n"
              "float4 main( PS_INPUT In ) : COLOR\n{\n   float4 Last = float4(1,1,1,1);\n   return Last;\n}");
    EXPECT_EQ(
        vertex,
        "float4x4 WorldViewProj;\nfloat2   InvRTSize;\n"
        "struct VS_INPUT{\n   float4 Pos : POSITION;\n};\n"
        "struct PS_INPUT{\n   float4 Pos : POSITION;\n};\n"
        "PS_INPUT main( VS_INPUT In )\n{\n    PS_INPUT Out;\n    Out.Pos = mul( In.Pos , WorldViewProj );\n"
        "    Out.Pos.xy -= InvRTSize.xy * float2( Out.Pos.w , -Out.Pos.w );\n    return Out;\n}");
}

TEST(StateShaderText, ModulateTextureAndDiffuseSharesAlpha)
{
    const sShaderStateDesc desc = StageZero(0, 1, 0, 0, 1, 0);
    std::string vertex;
    std::string pixel;
    ASSERT_TRUE(GenerateStateShaderSource(desc, SD_HLSL_SM2, vertex, pixel));
    EXPECT_EQ(pixel,
              "sampler2D Texture0;\n"
              "struct PS_INPUT{\n   float4 Pos : POSITION;\n   float4 Diffuse : COLOR;\n"
              "   float2 TexCoord0 : TEXCOORD0;\n};\n"
              "float4 main( PS_INPUT In ) : COLOR\n{\n"
              "   float4 Last;\n   float4 colA;\n   float4 colB;\n   float4 colC;\n"
              "   colA  = tex2D( Texture0 , In.TexCoord0 );\n   colB = In.Diffuse;\n   Last = colA*colB;\n"
              "   return Last;\n}");
    EXPECT_TRUE(Contains(vertex, "   float4 Diffuse : COLOR0;\n   float2 TexCoord0 : TEXCOORD0;\n"));
    EXPECT_TRUE(Contains(vertex, "    Out.Diffuse = In.Diffuse;\n    Out.TexCoord0 = In.TexCoord0;\n"));
}

TEST(StateShaderText, SelectArgumentAlphaIsSeparate)
{
    const sShaderStateDesc desc = StageZero(0, 1, 0, 3, 1, 0);
    std::string vertex;
    std::string pixel;
    ASSERT_TRUE(GenerateStateShaderSource(desc, SD_HLSL_SM2, vertex, pixel));
    EXPECT_TRUE(Contains(pixel, "   float4 Alpha;\n   float4 alphaA;\n   float4 alphaB;\n"));
    EXPECT_TRUE(Contains(pixel, "   alphaA  = tex2D( Texture0 , In.TexCoord0 );\n   Alpha = alphaA;\n"));
    EXPECT_FALSE(Contains(pixel, "alphaB ="));
    EXPECT_TRUE(
        Contains(pixel, "   Last = colA*colB;\n   Last = float4( Last.xyz , Alpha.w );\n   return Last;"));
}

TEST(StateShaderText, TextureArgumentWithoutTextureIsWhite)
{
    const sShaderStateDesc desc = StageZero(0, 1, 3, 0, 1, 3, 3);
    std::string vertex;
    std::string pixel;
    ASSERT_TRUE(GenerateStateShaderSource(desc, SD_HLSL_SM2, vertex, pixel));
    EXPECT_TRUE(Contains(pixel, "   colA = float4(1,1,1,1);\n"));
    EXPECT_FALSE(Contains(pixel, "sampler2D"));
    EXPECT_FALSE(Contains(pixel, "TexCoord0"));
}

TEST(StateShaderText, DialectsDifferInVectorsAndFetches)
{
    const sShaderStateDesc desc = StageZero(5, 1, 2, 0, 1, 0);
    struct sCase
    {
        int m_Dialect;
        const char* m_Expected;
    } cases[] = {
        {SD_GLSL_LEGACY, "   colA  = texture2D( Tex0 , TexCoord0.st ).zyxw;\n"},
        {SD_GLSL_330, "   colA  = texture( Texture0 , TexCoord0 );\n"},
        {SD_HLSL_SM4, "   colA  = Texture0.Sample( Sampler0 , In.TexCoord0 );\n"},
    };
    for (const sCase& c : cases)
    {
        std::string vertex;
        std::string pixel;
        ASSERT_TRUE(GenerateStateShaderSource(desc, c.m_Dialect, vertex, pixel));
        EXPECT_TRUE(Contains(pixel, c.m_Expected)) << c.m_Dialect << "\n" << pixel;
    }
    std::string vertex;
    std::string pixel;
    ASSERT_TRUE(GenerateStateShaderSource(desc, SD_GLSL_330, vertex, pixel));
    EXPECT_TRUE(Contains(pixel, "   Last = (colA*colC)+(colB*(vec4(1,1,1,1)-colC));\n"));
    EXPECT_TRUE(Contains(pixel, "uniform vec4 StageColor0;\n"));
    EXPECT_EQ(pixel.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(vertex.rfind("#version 330 core\n", 0), 0u);
    EXPECT_FALSE(Contains(vertex, "InvRTSize.xy *")); // no half-pixel shift
    EXPECT_FALSE(GenerateStateShaderSource(desc, 0, vertex, pixel));
    EXPECT_FALSE(GenerateStateShaderSource(desc, 6, vertex, pixel));
}

TEST(StateShaderDescription, HashCoversEveryByte)
{
    sShaderStateDesc a = StageZero(0, 1, 0, 0, 1, 0);
    a.ComputeHash();
    sShaderStateDesc flags = a;
    flags.m_Flags[3] = 1;
    flags.ComputeHash();
    sShaderStateDesc reserved = a;
    reserved.m_Reserved = 1;
    reserved.ComputeHash();
    sShaderStateDesc disabledStage = a;
    disabledStage.m_ColorOp[5] = 2;
    disabledStage.ComputeHash();
    EXPECT_NE(a.m_Hash, flags.m_Hash);
    EXPECT_NE(a.m_Hash, reserved.m_Hash);
    EXPECT_NE(a.m_Hash, disabledStage.m_Hash);
    sShaderStateDesc again = a;
    again.ComputeHash();
    EXPECT_EQ(a.m_Hash, again.m_Hash);
}

TEST(StateShaderDescription, HashFollowsTheWrittenAlgorithm)
{
    // A zero record with version 5, hashed by hand byte by byte.
    sShaderStateDesc desc;
    desc.ComputeHash();
    uint32_t h = 0x3F857D4Au;
    uint32_t s = 0xEEEEEEEEu;
    for (int i = 0; i < 88; ++i)
    {
        const uint32_t c = i == 82 ? 5u : 0u;
        h = (h + s) ^ (c - 0x21A4EC00u);
        s = h + 3u + 33u * s + c;
    }
    EXPECT_EQ(desc.m_Hash, h);
}

TEST(StateShaderDescription, DescribeNamesStagesAndUnknownValues)
{
    sShaderStateDesc desc = StageZero(7, 12, 0, 5, 1, 0);
    desc.ComputeHash();
    const std::string text = desc.Describe();
    char hash[32];
    std::snprintf(hash, sizeof(hash), "    Hash: 0x%08X\n", desc.m_Hash);
    EXPECT_EQ(text.rfind(std::string("Shader state description:") + hash, 0), 0u);
    EXPECT_TRUE(Contains(text, "    [0] Enabled  : 1, Coord: 0, Flags: 0x00, Format: ARGB\n"));
    EXPECT_TRUE(Contains(text, "         Color Op : unknown with A = unknown , B = CURRENT\n"));
    EXPECT_TRUE(Contains(text, "         Alpha Op : YUV_FIX with A = TEXTURE , B = CURRENT\n"));
    EXPECT_TRUE(Contains(text, "    [7] Enabled  : 0, Coord: 0, Flags: 0x00, Format: NONE\n"));
}
