#pragma once

// The shader objects a back end creates (a vertex program, a pixel program and
// the linked pair used for drawing) and the entries of the state-shader cache.

#include "LowLevel/RendererRes.h"
#include "LowLevel/StateShader.h"

#include "KernelNamespace.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class cVertexShader : public IRendererRes
{
public:
    bool IsManaged() override { return true; }
    int GetType() override { return RRT_VERTEX_SHADER; }
};

class cPixelShader : public IRendererRes
{
public:
    bool IsManaged() override { return true; }
    int GetType() override { return RRT_PIXEL_SHADER; }
};

// The linked pair. A handle names one variable (0: the pair has none of that
// name) and stays valid for the life of the shader. Setters only store values;
// the back end sends them before a draw.
class cShader : public IRendererRes
{
public:
    bool IsManaged() override { return true; }
    int GetType() override { return RRT_SHADER; }
    virtual uint32_t GetVariableHandle(const char* name) = 0;
    virtual bool SetInt(uint32_t handle, int value) = 0;
    virtual bool SetIntArray(uint32_t handle, const int* values, uint32_t count) = 0;
    virtual bool SetFloat(uint32_t handle, float value) = 0;
    virtual bool SetFloatArray(uint32_t handle, const float* values, uint32_t count) = 0;
    virtual bool SetMatrix4(uint32_t handle, const matrix4& matrix) = 0;
    virtual bool SetMatrix3(uint32_t, const float*) { return false; }
    virtual bool SetMatrix4Array(uint32_t handle, const matrix4* matrices, uint32_t count) = 0;
    virtual bool SetMatrix3Array(uint32_t, const float*, uint32_t) { return false; }
    virtual uint32_t GetVariableSize(uint32_t handle) = 0;
};

namespace CommonHelpers
{
// One entry of the state-shader cache.
struct sCachedShader
{
    std::shared_ptr<cPixelShader> m_PixelShader;
    std::shared_ptr<cVertexShader> m_VertexShader;
    std::shared_ptr<cShader> m_Shader;
    uint32_t m_TextureHandles[8] = {};
    uint32_t m_StageColorHandles[8] = {};
    uint32_t m_ReservedHandles[8] = {};
    uint32_t m_World = 0;
    uint32_t m_View = 0;
    uint32_t m_Proj = 0;
    uint32_t m_InvRTSize = 0;
    uint32_t m_WorldView = 0;
    uint32_t m_WorldViewProj = 0;
    uint32_t m_GammaCorrection = 0;
    // Hash of the description the pair was built for; 0 when borrowed.
    uint32_t m_BuiltForHash = 0;
    sShaderStateDesc m_Desc;
};

struct sCachedCustomShader : sCachedShader
{
    std::string m_Name;
};

// The text of a custom shader compiled on first use.
struct sCustomShaderSource
{
    std::string m_Name;
    std::string m_VertexText;
    std::string m_PixelText;
};

// Fills the entry's handles of the standard variables from its shader.
void BindStandardVariables(sCachedShader& entry);
} // namespace CommonHelpers
} // namespace ox
