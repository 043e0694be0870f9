#pragma once

// The resources of the null back end: they keep sizes, formats and buffer
// contents, and no device data.

#include "LowLevel/Buffers.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Texture.h"

#include <memory>

namespace ox
{
class cNullTexture final : public cTexture
{
public:
    ~cNullTexture() override;

    void Free() override;
    void* Lock(uint16_t* pitch) override;
    bool Unlock() override;
    using cTexture::Load;
    bool Load(TextureLoader& loader) override;

    // A colour texture of a render target: 32-bit, unmanaged, not reported.
    bool CreateRenderTarget(uint32_t width, uint32_t height);
    // Accepts (and discards) a frame of 32-bit pixels.
    bool UpdateData(const void* pixels, uint32_t width, uint32_t height);

private:
    void* m_LockBuffer = nullptr;
};

class cNullIndexBuffer final : public cIndexBuffer
{
public:
    ~cNullIndexBuffer() override { Free(); }

    bool Create(int count, bool is32Bit);
    void Free() override;
    uint32_t GetIndexCount() override { return m_Count; }
    uint16_t* Lock16(uint32_t first, uint32_t count) override;
    uint32_t* Lock32(uint32_t first, uint32_t count) override;
    bool Write16(uint32_t first, uint32_t count, const uint16_t* data) override;
    bool Write32(uint32_t first, uint32_t count, const uint32_t* data) override;

private:
    uint8_t* Address(uint32_t width, uint32_t first, uint32_t count);

    uint32_t m_Count = 0;
    std::unique_ptr<uint8_t[]> m_Data;
};

class cNullVertexBuffer final : public cVertexBuffer
{
public:
    bool Create(std::shared_ptr<cVertexDef> definition, int count);
    void Free() override;
    void* Lock(uint32_t firstVertex, uint32_t vertexCount) override;
    bool Write(uint32_t firstVertex, uint32_t vertexCount, const void* data) override;
    std::shared_ptr<cVertexDef> GetVertexDef() override { return m_Definition; }

private:
    uint32_t m_DataSize = 0;
    std::shared_ptr<cVertexDef> m_Definition;
    std::unique_ptr<uint8_t[]> m_Data;
};

class cNullVertexDef final : public cVertexDef
{
public:
    explicit cNullVertexDef(uint32_t vertexType) : cVertexDef(vertexType) {}
    bool Apply() override { return true; }
};

class cNullRenderTarget : public cRenderTarget
{
public:
    bool IsManaged() override { return false; }
    std::shared_ptr<cTexture> GetColorTexture() override { return {}; }
    bool ReadPixels(void*, uint32_t) override { return false; }
    bool SetUseBackup(bool) override { return true; }
    bool BeginTargetScene() override { return true; }
    bool EndTargetScene() override { return true; }
    bool FlipBuffer() override { return true; }
};

class cNullRenderWindow final : public cNullRenderTarget
{
public:
    void Free() override {}
    int GetType() override { return RRT_RENDER_WINDOW; }
    bool Create();
    bool Resize(uint32_t width, uint32_t height) override;
    // Sets the size without the checks of Resize (the default window).
    void SetSize(uint32_t width, uint32_t height);
};

class cNullRenderTexture final : public cNullRenderTarget
{
public:
    ~cNullRenderTexture() override;

    void Free() override;
    int GetType() override { return RRT_RENDER_TEXTURE; }
    std::shared_ptr<cTexture> GetColorTexture() override { return m_ColorTexture; }
    bool Create(uint32_t width, uint32_t height, std::shared_ptr<cNullTexture> texture);
    bool Recreate();
    bool Resize(uint32_t width, uint32_t height) override;

private:
    std::shared_ptr<cNullTexture> m_ColorTexture;
};
} // namespace ox
