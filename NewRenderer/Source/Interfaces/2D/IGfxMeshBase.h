#pragma once

// What every mesh drawable shares: up to four texture slots, depth, culling
// and fill settings, the primitive type (1 triangle list, 2 line list) and
// an optional custom shader with its named variables.

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>
#include <string>

namespace ox
{
class IGfxMeshBase : public IGfxObject2D
{
public:
    virtual bool EnableZBuffer(bool enable) = 0;
    virtual bool EnableZWrite(bool enable) = 0;
    virtual bool SetWireframe(bool wireframe) = 0;
    virtual bool SetCullMode(int mode) = 0;
    virtual void SetCustomShaderName(const std::string& name) = 0;
    // 2 stays 2; anything else becomes 1.
    virtual bool SetPrimitiveType(int type) = 0;
    virtual bool IsZBufferEnabled() const = 0;
    virtual bool IsZWriteEnabled() const = 0;
    virtual bool IsWireframe() const = 0;
    virtual int GetCullMode() const = 0;
    virtual const std::string& GetCustomShaderName() const = 0;
    virtual uint32_t GetVertexCount() const = 0;
    virtual uint32_t GetVertexSize() const = 0;
    virtual uint32_t GetIndexCount() const = 0;
    virtual int GetPrimitiveType() const = 0;
    // Minimum, then maximum; a minimum x above the maximum x is an empty box.
    virtual const vec3* GetBounds() const = 0;
    // Slots 0 to 3; setting a slot creates the slots before it.
    virtual bool SetTexture(uint8_t slot, const std::string& imageName) = 0;
    virtual bool SetTextureWrapU(uint8_t slot, int wrap) = 0;
    virtual bool SetTextureWrapV(uint8_t slot, int wrap) = 0;
    virtual const std::string& GetTexture(uint8_t slot) const = 0;
    virtual int GetTextureWrapU(uint8_t slot) const = 0;
    virtual int GetTextureWrapV(uint8_t slot) const = 0;
    virtual void SetShaderVariable(const std::string& name, const matrix4* values, uint32_t count) = 0;
    virtual void SetShaderVariable(const std::string& name, const matrix3* values, uint32_t count) = 0;
    virtual void SetShaderVariable(const std::string& name, const float* values, uint32_t count) = 0;
    virtual void SetShaderVariable(const std::string& name, const int* values, uint32_t count) = 0;
    virtual void SetShaderVariable(const std::string& name, const matrix4* value) = 0;
    virtual void SetShaderVariable(const std::string& name, const matrix3* value) = 0;
    virtual void SetShaderVariable(const std::string& name, const float* value) = 0;
    virtual void SetShaderVariable(const std::string& name, const int* value) = 0;
    virtual void SetShaderVariableFlipY(const std::string& name) = 0;
};
} // namespace ox
