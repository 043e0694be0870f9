#include "LowLevel/Renderer.h"

#include "LowLevel/Null/NullRenderer.h"

#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <atomic>

namespace ox
{
namespace
{
std::atomic<IRenderer*> g_ActiveRenderer{nullptr};

Mutex g_DeviceBackEndLock;
cRendererFactory::DeviceBackEndCreator g_DeviceBackEnd;

std::shared_ptr<IRenderer> CreateDeviceBackEnd()
{
    cRendererFactory::DeviceBackEndCreator creator;
    {
        ScopedLock lock(g_DeviceBackEndLock);
        creator = g_DeviceBackEnd;
    }
    return creator ? creator() : nullptr;
}

std::shared_ptr<IRenderer> SelectRenderer(eRendererType type, eShaderModel minimumModel)
{
    switch (type)
    {
    case eRendererType::RT_NULL:
        return std::make_shared<cNullRenderer>();
    case eRendererType::RT_DIRECT3D9:
        return CreateDeviceBackEnd();
    case eRendererType::RT_DIRECT3D11:
        OX_LOG_ERROR("cRendererFactory::SelectRenderer", 0,
                     "D3D11 renderer usage was not selected for this cocfiguration");
        [[fallthrough]];
    case eRendererType::RT_DIRECT3D10:
        OX_LOG_ERROR("cRendererFactory::SelectRenderer", 0,
                     "D3D10 renderer usage was not selected for this cocfiguration");
        return CreateDeviceBackEnd();
    default:
        if (minimumModel == eShaderModel::SM_2_0 || minimumModel == eShaderModel::SM_3_0)
            return CreateDeviceBackEnd();
        OX_LOG_WARNING("cRendererFactory::SelectRenderer", 0,
                       "Directx 9 doesn't support required shader model (%s), skipping...",
                       GetShaderModelName(minimumModel));
        return std::make_shared<cNullRenderer>();
    }
}
} // namespace

const char* GetRendererTypeName(eRendererType type)
{
    switch (type)
    {
    case eRendererType::RT_NULL:
        return "Null";
    case eRendererType::RT_DIRECT3D9:
        return "DirectX 9";
    case eRendererType::RT_OPENGL:
        return "Open Gl";
    case eRendererType::RT_DEFAULT:
        return "Default";
    case eRendererType::RT_DIRECT3D10:
        return "DirectX 10";
    case eRendererType::RT_DIRECT3D11:
        return "DirectX 11";
    case eRendererType::RT_GNMX:
        return "GNMX";
    }
    return "unknown";
}

const char* GetShaderModelName(eShaderModel model)
{
    static const char* const kNames[] = {"Shader Model 2.0", "Shader Model 3.0", "Shader Model 4.0",
                                         "Shader Model 4.1", "Shader Model 5.0", "Shader Model 6.0"};
    const auto index = static_cast<uint8_t>(model);
    return index < std::size(kNames) ? kNames[index] : "unknown";
}

namespace
{
std::function<void(int)> g_GlErrorHandler;
} // namespace

void IRenderer::SetGlErrorHandlingLevel(int level)
{
    std::function<void(int)> handler;
    {
        ScopedLock lock(g_DeviceBackEndLock);
        handler = g_GlErrorHandler;
    }
    if (handler)
    {
        handler(level);
        return;
    }
    OX_LOG_WARNING("IRenderer::SetGlErrorHandlingLevel", 0,
                   "Ostra is compiled without OpenGl - setting error handling level will have no effect");
}

void IRenderer::SetGlErrorHandler(std::function<void(int)> handler)
{
    ScopedLock lock(g_DeviceBackEndLock);
    g_GlErrorHandler = std::move(handler);
}

IRenderer* GetActiveRenderer()
{
    return g_ActiveRenderer.load(std::memory_order_acquire);
}

void SetActiveRenderer(IRenderer* renderer)
{
    g_ActiveRenderer.store(renderer, std::memory_order_release);
}

std::shared_ptr<IRenderer> cRendererFactory::CreateRenderer(eRendererType type, eShaderModel minimumModel)
{
    std::shared_ptr<IRenderer> renderer = SelectRenderer(type, minimumModel);
    if (renderer)
        OX_LOG_INFO("cRendererFactory::CreateRenderer", 0, "Created %s renderer",
                    GetRendererTypeName(renderer->GetRendererType()));
    else
        OX_LOG_INFO("cRendererFactory::CreateRenderer", 0, "Failed to create %s renderer",
                    GetRendererTypeName(type));
    return renderer;
}

void cRendererFactory::SetDeviceBackEnd(DeviceBackEndCreator creator)
{
    ScopedLock lock(g_DeviceBackEndLock);
    g_DeviceBackEnd = std::move(creator);
}
} // namespace ox
