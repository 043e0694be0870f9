// Starts the graphics renderer (the renderer front end) on the low-level
// renderer the engine core made, hands it the core's configuration, files and
// stop-motion descriptions, and publishes it to the object model.

#include "Config/IConfig.h"
#include "Core/RendererFrontEndHooks.h"
#include "Core/Vell.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStreamReader.h"
#include "ImageParser/VellImageParser.h"
#include "ImageParser/VellStopMotionInfo.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/GfxDebugOutput.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/IGfxRenderTarget.h"
#include "Utilities/Log.h"
#include "VellState.h"

#include <memory>

namespace ox
{
namespace
{
// What the renderer asks of the engine core.
class CVellGfxCore final : public IGfxCore
{
public:
    explicit CVellGfxCore(CVell* core) : m_Core(core) {}

    std::shared_ptr<IStream> ReadStream(const std::string& path) override
    {
        const std::shared_ptr<IFileSystem> files = m_Core ? m_Core->GetFileSystem() : nullptr;
        const std::shared_ptr<IStreamReader> reader = files ? files->ReadStream(path) : nullptr;
        // The reader closes its stream when it goes: the stream handed out
        // keeps the reader alive.
        return reader && reader->GetStream() ? std::shared_ptr<IStream>(reader, reader->GetStream().get())
                                             : nullptr;
    }
    bool FileExists(const std::string& path) override
    {
        const std::shared_ptr<IFileSystem> files = m_Core ? m_Core->GetFileSystem() : nullptr;
        return files && files->FileExists(path);
    }
    bool GetConfigBool(const std::string& key, bool& value) override
    {
        const std::shared_ptr<IConfig> config = m_Core ? m_Core->GetConfig() : nullptr;
        return config && config->GetBool(key, value);
    }
    std::shared_ptr<IGfxStopMotionInfo> CreateStopMotionInfo() override
    {
        return std::make_shared<CVellStopMotionInfo>(
            std::make_shared<CVellImageParser>(m_Core ? m_Core->GetFileSystem() : nullptr));
    }

private:
    CVell* m_Core;
};

struct SFrontEnd
{
    std::unique_ptr<CVellGfxCore> m_Core;
    std::shared_ptr<IGfxRenderer> m_Renderer;
};

SFrontEnd& FrontEnd()
{
    static SFrontEnd frontEnd;
    return frontEnd;
}

bool StartFrontEnd(const std::shared_ptr<IRenderer>& renderer, const SRendererStartParams& params)
{
    SFrontEnd& frontEnd = FrontEnd();
    if (frontEnd.m_Renderer)
    {
        OX_LOG_ERROR("ox::StartFrontEnd", 0, "The graphics renderer is running already");
        return false;
    }
    frontEnd.m_Core = std::make_unique<CVellGfxCore>(params.m_Core);
    SGfxRendererStartup startup;
    startup.m_Host = params.m_Host;
    startup.m_Core = frontEnd.m_Core.get();
    startup.m_Kind = static_cast<ERendererKind>(params.m_RendererCode);
    startup.m_MinShaderModel = static_cast<eShaderModel>(params.m_MinimumShaderModel);
    startup.m_UseDepthBuffer = params.m_DepthBuffer;
    startup.m_RenderSystem = renderer;
    frontEnd.m_Renderer = CGfxRenderer::CreateInstance(startup);
    if (!frontEnd.m_Renderer)
    {
        frontEnd.m_Core.reset();
        return false;
    }
    // Localisation kits build their fonts from the sources, never from the
    // baked form.
    if (params.m_LocKit)
        frontEnd.m_Renderer->SetDebugFlag(EGfxDebugFlag::NO_BAKED_FONTS, true);
    if (auto* renderer = dynamic_cast<CGfxRenderer*>(frontEnd.m_Renderer.get()))
        renderer->SetOption(params.m_RendererOption);
    SHierarchyServices& hierarchy = HierarchyServices();
    hierarchy.m_Renderer = frontEnd.m_Renderer.get();
    // The renderer's state switch, turned on before the hierarchies
    // pre-render: the next low-level renderer it starts (after a switch or
    // a reset) gets render targets with an alpha channel.
    hierarchy.m_RendererStateOn = []
    {
        if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
            renderer->SetFrontEndFlag(true);
    };
    // The hierarchies' scenes have drawn themselves: draw the frame; the
    // count reported is the time the frame's presentation took.
    hierarchy.m_RenderFrame = []() -> uint32_t
    {
        CGfxRenderer* renderer = CGfxRenderer::GetInstance();
        if (!renderer)
            return 0;
        renderer->Render();
        return static_cast<uint32_t>(renderer->TakeEndSceneTime());
    };
    return true;
}

void FinalizeFrontEnd(const std::shared_ptr<IRenderer>&)
{
    SFrontEnd& frontEnd = FrontEnd();
    if (HierarchyServices().m_Renderer == frontEnd.m_Renderer.get())
    {
        HierarchyServices().m_Renderer = nullptr;
        HierarchyServices().m_RendererStateOn = nullptr;
        HierarchyServices().m_RenderFrame = nullptr;
    }
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
        renderer->Finalize();
    frontEnd.m_Renderer.reset();
    frontEnd.m_Core.reset();
}

// Filled when the core's library is loaded, before any core starts.
const bool s_HooksFilled = []
{
    SRendererFrontEndHooks& hooks = RendererFrontEndHooks();
    hooks.m_Start = StartFrontEnd;
    hooks.m_Finalize = FinalizeFrontEnd;
    return true;
}();
} // namespace

std::shared_ptr<IGfxRenderer> CVell::GetRenderer() const
{
    return FrontEnd().m_Renderer;
}

std::shared_ptr<IRenderer> CVell::GetRenderSystem() const
{
    if (const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(FrontEnd().m_Renderer))
        return renderer->GetRenderSystem();
    return VellState().m_Renderer;
}

std::shared_ptr<IGfxFont> CVell::GetFont(const std::string& name) const
{
    const std::shared_ptr<IGfxRenderer> renderer = GetRenderer();
    return renderer ? renderer->GetFont(name) : nullptr;
}

bool CVell::GetTextureSize(const std::string& name, int32_t& width, int32_t& height) const
{
    const std::shared_ptr<IGfxRenderer> renderer = GetRenderer();
    const auto image = renderer ? std::dynamic_pointer_cast<IGfxImage2D>(renderer->CreateImage2D()) : nullptr;
    if (!image)
        return false;
    image->SetImageName(name);
    width = static_cast<int32_t>(image->GetTextureWidth());
    height = static_cast<int32_t>(image->GetTextureHeight());
    return width != 0 && height != 0;
}

void CVell::FreeRendererResources() const
{
    if (const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(GetRenderer()))
        renderer->FreeUnusedResources(true);
}

std::shared_ptr<IGfxRenderWindow> CVell::CreateRenderWindow(void* window)
{
    const std::shared_ptr<IGfxRenderer> renderer = GetRenderer();
    std::shared_ptr<IGfxRenderWindow> target = renderer ? renderer->CreateRenderWindow() : nullptr;
    if (!target || !target->SetWindowHandle(window) || !target->IsValid())
        return nullptr;
    m_RenderWindows.push_back(target);
    return target;
}
} // namespace ox
