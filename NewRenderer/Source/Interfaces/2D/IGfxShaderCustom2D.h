#pragma once

// A custom 2-D drawable drawn by a named custom shader: interleaved vertices
// written in their final form as they are added, up to four images in
// texture slots, and shader variables. The shader learns where each slot's
// image is from the variables "Tex%d", "Tex%dA", "Tex%dUVTrans" and
// "Tex%dAUVTrans".

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>
#include <string>

namespace ox
{
class IGfxShaderCustom2D : public IGfxObject2D
{
public:
    virtual void SetShaderName(const std::string& name) = 0;
    virtual const std::string& GetShaderName() const = 0;
    // The second argument is kept for callers and ignored; the store is
    // resized to vertexCount vertices.
    virtual bool Reserve(int32_t primitiveType, uint32_t unused, uint32_t vertexCount) = 0;
    virtual void Begin(int32_t primitiveType) = 0;
    virtual void End() = 0;
    virtual void Clear() = 0;
    virtual void AddVertex(float x, float y, float z) = 0;
    virtual void AddVertex(const vec3& position) = 0;
    virtual void AddVertex(float x, float y) = 0;
    virtual void AddVertex(const vec2& position) = 0;
    virtual void AddColor(const color& value) = 0;
    virtual void AddTexCoord(float u, float v) = 0;
    virtual void AddTexCoord2(float u, float v) = 0;
    virtual void AddIndex(uint32_t index) = 0;
    virtual void AddTriangle(uint32_t a, uint32_t b, uint32_t c) = 0;
    virtual void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
    virtual uint32_t GetPrimitiveCount() const = 0;
    virtual void SetPrimitiveCount(uint32_t count) = 0;
    virtual bool SetTextureName(uint8_t slot, const std::string& name) = 0;
    virtual const std::string& GetTextureName(uint8_t slot) const = 0;
    virtual void SetTextureRepeat(uint8_t slot, bool repeat) = 0;
    virtual bool IsTextureRepeat(uint8_t slot) const = 0;
    virtual void SetMatrix4Array(const std::string& name, const matrix4* values, uint32_t count) = 0;
    virtual void SetMatrix3Array(const std::string& name, const float* values, uint32_t count) = 0;
    virtual void SetFloatArray(const std::string& name, const float* values, uint32_t count) = 0;
    virtual void SetIntArray(const std::string& name, const int* values, uint32_t count) = 0;
    virtual void SetMatrix4(const std::string& name, const matrix4* value) = 0;
    virtual void SetMatrix3(const std::string& name, const float* value) = 0;
    virtual void SetFloat(const std::string& name, const float* value) = 0;
    virtual void SetInt(const std::string& name, const int* value) = 0;
    virtual void SetMatrixFlipY(const std::string& name) = 0;
    virtual bool SetWireframe(bool wireframe) = 0;
    virtual bool IsWireframe() const = 0;
    virtual bool SetCullMode(int32_t mode) = 0;
    virtual int32_t GetCullMode() const = 0;
    virtual bool EnableZBuffer(bool enable) = 0;
    virtual bool IsZBufferEnabled() const = 0;
    virtual bool EnableZWrite(bool enable) = 0;
    virtual bool IsZWriteEnabled() const = 0;
};
} // namespace ox
