#pragma once

// A complete low-level renderer without a device: it keeps what the front end
// can observe of each resource (sizes, formats, names, buffer contents, the
// texture statistics) and draws nothing. Selected with RT_NULL and used when
// the device back end cannot be made, so the whole engine runs headless.

#include "LowLevel/RendererCommon.h"

namespace ox
{
class cNullRenderer : public cRendererCommon
{
public:
    cNullRenderer();
    ~cNullRenderer() override;

    bool Init(const OsData& window, int width, int height) override;
    bool Shutdown() override;
    bool GetDisplayModes(std::vector<sDisplayMode>&) override { return true; }
    bool SetFullScreen(bool fullScreen, int width, int height) override;
    bool SetFullScreen(bool fullScreen) override;
    bool SetVSync(bool) override { return true; }
    const char* GetName() override { return "Null"; }
    void Clear(bool, bool) override {}
    bool BeginScene() override;
    bool EndScene() override;
    void RenderIndexed(int, int, int, int, int) override {}
    void RenderIndexed(int, int) override {}
    void Render(int, int, int) override {}
    void Render(int) override {}
    std::shared_ptr<cVertexDef> GetVertexDef(int vertexType) override;
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(int vertexType, int usage, int count) override;
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(std::shared_ptr<cVertexDef> definition, int usage,
                                                      int count) override;
    std::shared_ptr<cIndexBuffer> CreateIndexBuffer(int usage, int count, bool is32Bit) override;
    std::shared_ptr<cRenderTarget> CreateRenderWindow(const OsData& window) override;
    using cRendererCommon::CreateRenderTexture;
    std::shared_ptr<cRenderTarget> CreateRenderTexture(int width, int height, const char* name) override;
    std::shared_ptr<cTexture> CreateTexture(std::shared_ptr<IStream> stream, const char* name) override;
    std::shared_ptr<cTexture> CreateTexture(const sTextureDesc& desc) override;

    // The first call creates the default window of that size; later calls
    // change nothing.
    void SetBackBufferSize(int width, int height);
};

class cNullRenderer;
namespace NullBackEnd
{
// The active renderer when it is the null one (asserted), else null.
cNullRenderer* GetActiveRenderer();
} // namespace NullBackEnd
} // namespace ox
