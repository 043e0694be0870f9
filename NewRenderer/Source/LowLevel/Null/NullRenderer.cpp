#include "LowLevel/Null/NullRenderer.h"

#include "LowLevel/Null/NullResources.h"
#include "LowLevel/PixelFormat.h"

#include "IO/IStream.h"
#include "Utilities/Log.h"

namespace ox
{
namespace NullBackEnd
{
cNullRenderer* GetActiveRenderer()
{
    IRenderer* pActive = ox::GetActiveRenderer();
    OX_ASSERT(pActive && pActive->GetRendererType() == eRendererType::RT_NULL);
    if (!pActive || pActive->GetRendererType() != eRendererType::RT_NULL)
        return nullptr;
    return static_cast<cNullRenderer*>(pActive);
}
} // namespace NullBackEnd

cNullRenderer::cNullRenderer()
{
    m_RendererType = eRendererType::RT_NULL;
    m_FullScreen = false;
}

cNullRenderer::~cNullRenderer()
{
    cRendererCommon::Shutdown();
}

bool cNullRenderer::Init(const OsData&, int width, int height)
{
    m_StageCount = 8;
    m_MaxTextureSize = 16384;
    m_NonPow2Supported = true;
    m_HardwareTnL = true;
    m_VSyncSupported = true;
    m_LowResCursor = true;
    m_ColorCursor = true;
    m_SupportedTextureFormats = kAllPixelFormats;
    const matrix4 identity;
    SetWorldMatrix(identity);
    SetViewMatrix(identity);
    SetProjectionMatrix(identity);
    SetBackBufferSize(width, height);
    OX_LOG_INFO("cNullRenderer::Init", 0, "Null renderer initialized");
    SetActiveRenderer(this);
    return true;
}

bool cNullRenderer::Shutdown()
{
    cRendererCommon::Shutdown();
    return true;
}

void cNullRenderer::SetBackBufferSize(int width, int height)
{
    if (m_DefaultRenderTarget)
        return;
    auto* window = new cNullRenderWindow;
    std::shared_ptr<cNullRenderWindow> owner = MakeResourcePtr(window);
    window->SetSize(uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)));
    m_DefaultRenderTarget = owner;
    m_CurrentRenderTarget = owner;
}

bool cNullRenderer::SetFullScreen(bool fullScreen, int width, int height)
{
    if (m_DefaultRenderTarget && width > 0 && height > 0)
        m_DefaultRenderTarget->Resize(uint32_t(width), uint32_t(height));
    return SetFullScreen(fullScreen);
}

bool cNullRenderer::SetFullScreen(bool fullScreen)
{
    const bool previous = m_FullScreen;
    m_FullScreen = fullScreen;
    return previous;
}

bool cNullRenderer::BeginScene()
{
    Lock();
    return true;
}

bool cNullRenderer::EndScene()
{
    Unlock();
    return cRendererCommon::EndScene();
}

std::shared_ptr<cVertexDef> cNullRenderer::GetVertexDef(int vertexType)
{
    ScopedLock lock(m_Lock);
    std::shared_ptr<cVertexDef>& definition = m_VertexDefs[vertexType];
    if (!definition)
        definition = MakeResourcePtr<cVertexDef>(new cNullVertexDef(uint32_t(vertexType)));
    return definition;
}

std::shared_ptr<cVertexBuffer> cNullRenderer::CreateVertexBuffer(int vertexType, int usage, int count)
{
    return CreateVertexBuffer(GetVertexDef(vertexType), usage, count);
}

std::shared_ptr<cVertexBuffer> cNullRenderer::CreateVertexBuffer(std::shared_ptr<cVertexDef> definition, int,
                                                                 int count)
{
    if (!definition)
        return {};
    auto* buffer = new cNullVertexBuffer;
    std::shared_ptr<cVertexBuffer> owner = MakeResourcePtr<cVertexBuffer>(buffer);
    if (!buffer->Create(std::move(definition), count))
        return {};
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cIndexBuffer> cNullRenderer::CreateIndexBuffer(int, int count, bool is32Bit)
{
    auto* buffer = new cNullIndexBuffer;
    std::shared_ptr<cIndexBuffer> owner = MakeResourcePtr<cIndexBuffer>(buffer);
    if (!buffer->Create(count, is32Bit))
        return {};
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cRenderTarget> cNullRenderer::CreateRenderWindow(const OsData&)
{
    auto* window = new cNullRenderWindow;
    std::shared_ptr<cRenderTarget> owner = MakeResourcePtr<cRenderTarget>(window);
    if (!window->Create())
        return {};
    RegisterResource(owner);
    return owner;
}

std::shared_ptr<cRenderTarget> cNullRenderer::CreateRenderTexture(int width, int height, const char* name)
{
    if (width <= 0 || height <= 0 || width > m_MaxTextureSize || height > m_MaxTextureSize)
        return {};
    auto* target = new cNullRenderTexture;
    std::shared_ptr<cRenderTarget> owner = MakeResourcePtr<cRenderTarget>(target);
    std::shared_ptr<cTexture> texture = MakeTexturePtr(new cNullTexture);
    if (!target->Create(uint32_t(width), uint32_t(height), std::static_pointer_cast<cNullTexture>(texture)))
        return {};
    texture->SetName(name && *name ? std::string(name) : GetDynamicResourceName());
    ScopedLock lock(m_Lock);
    RegisterResource(owner);
    RegisterResource(texture);
    RegisterNamedTexture(texture->GetName(), texture);
    return owner;
}

std::shared_ptr<cTexture> cNullRenderer::CreateTexture(std::shared_ptr<IStream> stream, const char* name)
{
    // Without device data a load costs nothing here, so the stack is not
    // searched: a released texture of this name stays where it is.
    return CreateTextureFromStream(stream, name, new cNullTexture, false);
}

std::shared_ptr<cTexture> cNullRenderer::CreateTexture(const sTextureDesc& desc)
{
    return CreateTextureFromDesc(desc, new cNullTexture);
}
} // namespace ox
