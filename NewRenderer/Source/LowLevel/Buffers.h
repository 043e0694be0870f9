#pragma once

// The vertex definition, vertex buffer and index buffer bases of every back end.

#include "LowLevel/PixelFormat.h"
#include "LowLevel/RendererRes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IVertexDef : public IRendererRes
{
public:
    virtual uint32_t GetStride() = 0;
    virtual uint32_t GetVertexType() = 0;
    // The offset of an attribute bit (0x10: first coordinate set, 0x100..0x400
    // the first extra attribute, 0x1000..0x4000 the second); 0 otherwise.
    virtual uint32_t GetOffset(uint32_t attribute) = 0;
    virtual void GetInfo(std::string& out) = 0;
    // Makes this the device's current declaration.
    virtual bool Apply() = 0;
};

class cVertexDef : public IVertexDef
{
public:
    // Lays out the attributes of the vertex type.
    explicit cVertexDef(uint32_t vertexType = 0);

    void Free() override {}
    bool IsManaged() override { return true; }
    int GetType() override { return RRT_VERTEX_DEF; }
    uint32_t GetStride() override { return m_Layout.m_Stride; }
    uint32_t GetVertexType() override { return m_VertexType; }
    uint32_t GetOffset(uint32_t attribute) override;
    void GetInfo(std::string& out) override;

protected:
    uint32_t m_VertexType = 0;
    sVertexLayout m_Layout; // stride and attribute offsets
};

class IVertexBuffer : public IRendererRes
{
public:
    virtual void* Lock(uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual bool Write(uint32_t firstVertex, uint32_t vertexCount, const void* data) = 0;
    virtual bool ReadBack(uint32_t, uint32_t, uint32_t) = 0;
    virtual void Flush() = 0;
    virtual uint32_t GetVertexCount() = 0;
    virtual uint32_t GetStride() = 0;
    virtual uint32_t GetOffset(uint32_t attribute) = 0;
    virtual void GetInfo(std::string& out) = 0;
    virtual std::shared_ptr<cVertexDef> GetVertexDef() = 0;
    virtual uint32_t GetTag() = 0;
};

class cVertexBuffer : public IVertexBuffer
{
public:
    cVertexBuffer();
    ~cVertexBuffer() override;

    bool IsManaged() override { return true; }
    int GetType() override { return RRT_VERTEX_BUFFER; }
    bool ReadBack(uint32_t, uint32_t, uint32_t) override { return false; }
    void Flush() override {}
    uint32_t GetVertexCount() override { return m_VertexCount; }
    uint32_t GetStride() override;
    uint32_t GetOffset(uint32_t attribute) override;
    void GetInfo(std::string& out) override;
    uint32_t GetTag() override { return m_Tag; }

protected:
    uint32_t m_VertexCount = 0;
    uint32_t m_Tag = 0;
};

class IIndexBuffer : public IRendererRes
{
public:
    virtual uint32_t GetIndexCount() = 0;
    virtual uint32_t GetIndexWidth() = 0;
    virtual uint16_t* Lock16(uint32_t first, uint32_t count) = 0;
    virtual uint32_t* Lock32(uint32_t first, uint32_t count) = 0;
    virtual bool Write16(uint32_t first, uint32_t count, const uint16_t* data) = 0;
    virtual bool Write32(uint32_t first, uint32_t count, const uint32_t* data) = 0;
    virtual bool ReadBack(uint32_t, uint32_t, uint32_t) = 0;
    virtual void Flush() = 0;
    virtual void GetInfo(std::string& out) = 0;
    virtual uint32_t GetTag() = 0;
};

class cIndexBuffer : public IIndexBuffer
{
public:
    cIndexBuffer();
    ~cIndexBuffer() override;

    bool IsManaged() override { return true; }
    int GetType() override { return RRT_INDEX_BUFFER; }
    uint32_t GetIndexCount() override { return m_IndexCount; }
    uint32_t GetIndexWidth() override { return m_IndexWidth; }
    bool ReadBack(uint32_t, uint32_t, uint32_t) override { return false; }
    void Flush() override {}
    void GetInfo(std::string& out) override;
    uint32_t GetTag() override { return m_Tag; }

protected:
    uint8_t m_IndexWidth = 2;
    uint32_t m_IndexCount = 0;
    uint32_t m_Tag = 0;
};
} // namespace ox
