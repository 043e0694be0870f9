#pragma once

// A 2-D drawable whose owner builds the geometry vertex by vertex. In the
// defining mode (Begin ... End) every add appends; in the editing mode
// (BeginUpdate ... EndUpdate) every add overwrites the next element in place
// and nothing grows, so a mesh of fixed size is rewritten without
// allocation. Primitive type 1 is a triangle list, 2 a line list.

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>
#include <string>

namespace ox
{
class IGfxCustom2D : public IGfxObject2D
{
public:
    // Grows (never shrinks) the arrays for the editing mode.
    virtual bool Reserve(int32_t primitiveType, uint32_t vertexCount, uint32_t primitiveCount) = 0;
    virtual bool Begin(int32_t primitiveType) = 0;
    // False (and the geometry cleared) when the colours are neither none nor
    // one per position.
    virtual bool End() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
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
    // The triangles (a, b, c) and (a, c, d).
    virtual void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
    virtual uint32_t GetPrimitiveCount() const = 0;
    virtual void SetPrimitiveCount(uint32_t count) = 0;
    virtual bool SetImageName(const std::string& name) = 0;
    virtual bool SetSecondImageName(const std::string& name) = 0;
    virtual bool IsImageEnabled() const = 0;
    virtual bool EnableImage(bool enable) = 0;
    virtual bool IsSecondImageEnabled() const = 0;
    virtual bool EnableSecondImage(bool enable) = 0;
    virtual int32_t GetSecondImageAlphaOp() const = 0;
    virtual bool SetSecondImageAlphaOp(int32_t op) = 0;
    virtual int32_t GetSecondImageColorOp() const = 0;
    virtual bool SetSecondImageColorOp(int32_t op) = 0;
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
