#include "Interfaces/GfxRenderTarget.h"

#include "Interfaces/GfxRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "ResourceManagers/ImageManager.h"
#include "Utilities/Log.h"

namespace ox
{
std::set<CGfxRenderTarget*> CGfxRenderTarget::s_Targets;

CGfxRenderTarget::CGfxRenderTarget()
{
    s_Targets.insert(this);
}

CGfxRenderTarget::~CGfxRenderTarget()
{
    s_Targets.erase(this);
}

const matrix4* CGfxRenderTarget::GetViewMatrix() const
{
    static const matrix4 identity;
    return &identity;
}

bool CGfxRenderTarget::_QueueForRender()
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    if (!renderer)
        return false;
    renderer->QueueTargetForRender(m_Self.lock());
    return true;
}

void CGfxRenderTarget::ReleaseAllTargets()
{
    for (CGfxRenderTarget* target : s_Targets)
        target->OnReleaseDevice();
}

void CGfxRenderTarget::RestoreAllTargets()
{
    for (CGfxRenderTarget* target : s_Targets)
        target->OnRestoreDevice();
}

CGfxRenderWindow::CGfxRenderWindow()
{
    if (IRenderer* system = CGfxRenderer::GetActiveRenderSystem())
        m_Target = system->GetDefaultRenderTarget();
}

CGfxRenderWindow::~CGfxRenderWindow()
{
    m_Target.reset();
}

uint32_t CGfxRenderWindow::_GetWidth() const
{
    return m_Target ? m_Target->GetWidth() & 0xFFFF : 0;
}

uint32_t CGfxRenderWindow::_GetHeight() const
{
    return m_Target ? m_Target->GetHeight() & 0xFFFF : 0;
}

bool CGfxRenderWindow::_SetWindowHandle(void* handle)
{
    if (handle == m_WindowHandle)
        return true;
    m_WindowHandle = handle;
    m_Target.reset();
    IRenderer* system = CGfxRenderer::GetActiveRenderSystem();
    if (!system)
        return false;
    if (handle)
    {
        OsWinData window;
        window.Window = handle;
        m_Target = system->CreateRenderWindow(window);
    }
    else
    {
        m_Target = system->GetDefaultRenderTarget();
    }
    return true;
}

bool CGfxRenderWindow::_Resize(uint32_t width, uint32_t height)
{
    return m_Target && m_Target->Resize(width, height);
}

void CGfxRenderWindow::OnRestoreDevice()
{
    // A stored handle that differs makes _SetWindowHandle fetch a new target
    // from the new low-level renderer.
    void* handle = m_WindowHandle;
    static int s_Different;
    m_WindowHandle = handle ? nullptr : &s_Different;
    _SetWindowHandle(handle);
}

CGfxRenderTexture::CGfxRenderTexture(std::string name, uint32_t width, uint32_t height, bool useBackup,
                                     bool useDepth)
    : m_UseDepth(useDepth), m_UseBackup(useBackup), m_Width(width), m_Height(height), m_Name(std::move(name))
{
}

namespace
{
CGfxImageManager* ImageManager()
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetImageManager() : nullptr;
}
} // namespace

CGfxRenderTexture::~CGfxRenderTexture()
{
    if (CGfxImageManager* images = m_Loaded ? ImageManager() : nullptr)
        images->UnbindByName(m_Name);
    m_Target.reset();
}

bool CGfxRenderTexture::LoadResources()
{
    if (m_Loaded)
        return true;
    IRenderer* system = CGfxRenderer::GetActiveRenderSystem();
    if (!system)
        return false;
    OX_LOG_INFO("CGfxRenderTexture::LoadResources", 1, "Creating Render Texture (%dx%d), name: %s",
                static_cast<int>(m_Width), static_cast<int>(m_Height), m_Name.c_str());
    const int width = static_cast<int>(m_Width);
    const int height = static_cast<int>(m_Height);
    if (m_UseDepth)
        m_Target = system->CreateRenderTexture(width, height, m_Name.c_str(), (m_Name + "_D").c_str());
    else
        m_Target = system->CreateRenderTexture(width, height, m_Name.c_str());
    if (!m_Target)
    {
        OX_LOG_ERROR("CGfxRenderTexture::LoadResources", 1, "Failed to create Render Texture!");
        return false;
    }
    m_Target->SetUseBackup(m_UseBackup);
    m_Loaded = true;
    // Drawables showing the texture's name see it from now on.
    if (CGfxImageManager* images = ImageManager())
        images->BindRenderTextureByName(*this);
    return true;
}

bool CGfxRenderTexture::ReleaseResources()
{
    if (CGfxImageManager* images = ImageManager())
        images->UnbindByName(m_Name);
    m_Loaded = false;
    m_Target.reset();
    return true;
}
} // namespace ox
