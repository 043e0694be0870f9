#pragma once

// A mesh whose user supplies vertices of any low-level vertex type and,
// optionally, 16-bit or 32-bit indices. The data stays in the mesh, so it
// survives unloading and renderer resets; copies and locks are checked
// against the data's size.

#include "Interfaces/2D/IGfxMeshBase.h"

#include <cstdint>

namespace ox
{
class IGfxCustomMesh : public IGfxMeshBase
{
public:
    virtual bool CreateVertices(int vertexType, uint32_t count) = 0;
    // Count 0 makes the mesh non-indexed.
    virtual bool CreateIndices(bool is32Bit, uint32_t count) = 0;
    virtual void CalculateBounds() = 0;
    virtual bool SetVertices(const void* source, uint32_t vertexSize, uint32_t first, uint32_t count) = 0;
    virtual bool SetIndices(const uint16_t* source, uint32_t count, uint32_t first) = 0;
    virtual bool SetIndices(const uint32_t* source, uint32_t count, uint32_t first) = 0;
    virtual void* LockVertices(uint32_t vertexSize, uint32_t first, uint32_t count) = 0;
    virtual void UnlockVertices() = 0;
    virtual bool LockIndices(uint32_t*& indices, uint32_t first, uint32_t count) = 0;
    virtual bool LockIndices(uint16_t*& indices, uint32_t first, uint32_t count) = 0;
    virtual void UnlockIndices() = 0;
};
} // namespace ox
