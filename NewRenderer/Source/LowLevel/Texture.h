#pragma once

// The texture base of every back end: sizes, formats, flags, the links of the
// texture stack, and creation from a description through the texture loader.

#include "LowLevel/PixelFormat.h"
#include "LowLevel/RendererRes.h"

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
class TextureLoader;

class ITexture : public IRendererRes
{
public:
    virtual uint32_t GetInternalFormat() = 0;
    virtual uint32_t GetDataFormat() = 0;
    virtual uint32_t GetWidth() = 0;
    // Null when the texture cannot be locked.
    virtual void* Lock(uint16_t* pitch) = 0;
    virtual bool Unlock() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual uint32_t GetDataSize() = 0;
    virtual bool IsLoaded() = 0;
    virtual const std::string& GetName() = 0;
    virtual bool IsARGB() = 0;
    virtual bool TestOption(uint32_t option) = 0;
    virtual void GetInfo(std::string& out) = 0;
    virtual bool IsStackable() = 0;
    virtual uint32_t GetTag() = 0;
    virtual bool Load(TextureLoader& loader) = 0;
    virtual bool Create(const sTextureDesc& desc) = 0;
};

class cTexture : public ITexture
{
public:
    cTexture();
    ~cTexture() override;

    bool IsManaged() override { return m_Managed; }
    int GetType() override { return RRT_TEXTURE; }
    uint32_t GetInternalFormat() override { return m_InternalFormat; }
    uint32_t GetDataFormat() override { return m_DataFormat; }
    uint32_t GetWidth() override { return m_Width; }
    uint32_t GetHeight() override { return m_Height; }
    uint32_t GetDataSize() override { return m_DataSize; }
    bool IsLoaded() override { return m_Loaded; }
    const std::string& GetName() override { return m_Name; }
    bool IsARGB() override { return true; }
    bool TestOption(uint32_t) override { return false; }
    void GetInfo(std::string& out) override;
    bool IsStackable() override { return m_Stackable; }
    uint32_t GetTag() override { return m_Tag; }
    bool Create(const sTextureDesc& desc) override;
    using ITexture::Load;
    // Loads from a texture file through a texture loader.
    bool Load(const std::shared_ptr<IStream>& stream);

    void SetName(const std::string& name) { m_Name = name; }
    void SetStackable(bool stackable) { m_Stackable = stackable; }
    uint32_t GetUsage() const { return m_Usage; }
    bool IsRenderTarget() const { return m_RenderTarget; }

protected:
    uint32_t m_DataFormat = 0;
    uint32_t m_Usage = 2;
    uint32_t m_InternalFormat = 0;
    bool m_Managed = true;
    bool m_Loaded = false;
    bool m_Stackable = false;
    bool m_RenderTarget = false;
    bool m_Spare = true;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint32_t m_Tag = 0;
    uint32_t m_DataSize = 0;

private:
    friend class cRendererCommon;
    cTexture* m_NextInList = nullptr; // towards newer on the texture stack
    cTexture* m_PrevInList = nullptr; // towards older
    std::string m_Name;
};
} // namespace ox
