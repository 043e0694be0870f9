#include "Interfaces/Resources/GfxResource.h"

#include <atomic>

namespace ox
{
namespace
{
std::atomic<bool> g_rendererFinalizing{false};
} // namespace

// The deleter of a capture handle. It holds the owner (when there is one) so
// that the resource outlives every copy of the handle.
struct CGfxResource::CaptureRelease
{
    std::shared_ptr<CGfxResource> m_owner;

    void operator()(CGfxResource* resource)
    {
        // Moved out so the owner reference goes only after the hook ran.
        const std::shared_ptr<CGfxResource> owner = std::move(m_owner);
        if (g_rendererFinalizing.load(std::memory_order_acquire))
            return;
        if (owner || !resource->m_self.expired() || !resource->m_capture.expired())
        {
            resource->OnRelease();
            return;
        }
        // Never owned: the handle was the only thing keeping it.
        delete resource;
    }
};

std::shared_ptr<CGfxResource> CGfxResource::Capture()
{
    if (std::shared_ptr<CGfxResource> live = m_capture.lock())
        return live;
    std::shared_ptr<CGfxResource> handle(this, CaptureRelease{m_self.lock()});
    m_capture = handle;
    OnCapture();
    return handle;
}

bool CGfxResource::RefreshIfCaptured()
{
    if (IsCaptured())
        Refresh();
    return true;
}

void CGfxResource::SetRendererFinalizing(bool finalizing)
{
    g_rendererFinalizing.store(finalizing, std::memory_order_release);
}

bool CGfxResource::IsRendererFinalizing()
{
    return g_rendererFinalizing.load(std::memory_order_acquire);
}
} // namespace ox
