#include "LowLevel/RenderTarget.h"

#include "LowLevel/RendererCommon.h"

namespace ox
{
cRenderTarget::cRenderTarget()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_RENDER_TARGETS, 1);
}

cRenderTarget::~cRenderTarget()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_RENDER_TARGETS, -1);
}
} // namespace ox
