#pragma once

// The texture-stage state condensed into a fixed 88-byte description with a
// hash (the key of the state-shader cache), and the generator that writes the
// vertex and pixel program standing in for that stage state.

#include <cstdint>
#include <string>
#include <vector>

namespace ox::CommonHelpers
{
// Colour operations the generator knows beyond the common ones.
inline constexpr uint8_t kColorOpBlendCurrentAlpha = 7;

// Shader dialects of the generator.
enum eShaderDialect : int
{
    SD_HLSL_SM2 = 1, // Shader Model 2 and 3 HLSL
    SD_GLSL_LEGACY = 2,
    SD_GLSL_330 = 3, // "#version 330 core", the OpenGL back end's
    SD_HLSL_SM4 = 4,
    SD_HLSL_SM5 = 5,
};

#pragma pack(push, 1)
struct sShaderStateDesc
{
    uint8_t m_GammaCorrection = 0;
    uint8_t m_ColorOp[8] = {};
    uint8_t m_ColorArgA[8] = {};
    uint8_t m_ColorArgB[8] = {};
    uint8_t m_AlphaOp[8] = {};
    uint8_t m_AlphaArgA[8] = {};
    uint8_t m_AlphaArgB[8] = {};
    uint8_t m_TexCoord[8] = {};
    uint8_t m_Enabled[8] = {};
    uint8_t m_Format[8] = {}; // 0 ARGB, 1 RGBA, 3 no texture
    uint8_t m_Flags[8] = {};
    uint8_t m_Reserved = 0;
    uint8_t m_Version = 5;
    uint8_t m_Pad = 0;
    uint32_t m_Hash = 0;

    // Recomputes m_Hash over all 88 bytes (m_Hash counted as zero).
    void ComputeHash();
    // The description as log lines.
    std::string Describe() const;
};
#pragma pack(pop)
static_assert(sizeof(sShaderStateDesc) == 88);

// Writes the vertex and pixel text of the description in a dialect; false for
// an unknown dialect.
bool GenerateStateShaderSource(const sShaderStateDesc& desc, int dialect, std::string& vertexText,
                               std::string& pixelText);

// Names of the stage values; "unknown" for values without one.
const char* ColorOpName(int op);
const char* AlphaOpName(int op);
const char* StageArgName(int arg);
} // namespace ox::CommonHelpers
