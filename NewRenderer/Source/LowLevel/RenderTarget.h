#pragma once

// The render-target base of every back end: a window or a render texture.

#include "LowLevel/RendererRes.h"

#include <cstdint>
#include <memory>

namespace ox
{
class cTexture;

class IRenderTarget : public IRendererRes
{
public:
    virtual std::shared_ptr<cTexture> GetColorTexture() = 0;
    virtual std::shared_ptr<cTexture> GetDepthTexture() = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual bool Resize(uint32_t width, uint32_t height) = 0;
    virtual bool ReadPixels(void* buffer, uint32_t size) = 0;
    virtual bool SetUseBackup(bool useBackup) = 0;
};

class cRenderTarget : public IRenderTarget
{
public:
    cRenderTarget();
    ~cRenderTarget() override;

    std::shared_ptr<cTexture> GetDepthTexture() override { return {}; }
    uint32_t GetWidth() override { return m_Width; }
    uint32_t GetHeight() override { return m_Height; }

    virtual bool BeginTargetScene() = 0;
    virtual bool EndTargetScene() = 0;
    virtual bool FlipBuffer() = 0;

protected:
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
};
} // namespace ox
