#include "LowLevel/RenderTarget.h"

#include "LowLevel/RendererCommon.h"

namespace ox
{
cRenderTarget::cRenderTarget()
{
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(cRendererCommon::LIVE_RENDER_TARGETS, 1);
}

cRenderTarget::~cRenderTarget()
{
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(cRendererCommon::LIVE_RENDER_TARGETS, -1);
}
} // namespace ox
