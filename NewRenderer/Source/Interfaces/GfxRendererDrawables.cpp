// The factories of the drawables with caller-built geometry.

#include "Interfaces/2D/GfxAnimatedCustom2D.h"
#include "Interfaces/2D/GfxChart2D.h"
#include "Interfaces/2D/GfxCustom2D.h"
#include "Interfaces/2D/GfxCustomMesh.h"
#include "Interfaces/2D/GfxParticleEmitter2D.h"
#include "Interfaces/2D/GfxShaderCustom2D.h"
#include "Interfaces/2D/GfxUI2D.h"
#include "Interfaces/GfxRenderer.h"

namespace ox
{
std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateCustom2D()
{
    return std::static_pointer_cast<IGfxCustom2D>(std::make_shared<CGfxCustom2D>());
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateParticleEmitter2D()
{
    return std::static_pointer_cast<IGfxParticleEmitter2D>(std::make_shared<CGfxParticleEmitter2D>());
}

std::shared_ptr<IGfxShaderCustom2D> CGfxRenderer::CreateShaderCustom2D()
{
    return std::make_shared<CGfxShaderCustom2D>();
}

std::shared_ptr<IGfxCustomMesh> CGfxRenderer::CreateCustomMesh()
{
    return std::make_shared<CGfxCustomMesh>();
}

std::shared_ptr<IGfxUI2D> CGfxRenderer::CreateUI2D()
{
    return CGfxUI2D::Create();
}

std::shared_ptr<IGfxChart2D> CGfxRenderer::CreateChart2D()
{
    return std::make_shared<CGfxChart2D>();
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateAnimatedCustom2D()
{
    return std::static_pointer_cast<IGfxAnimatedCustom2D>(std::make_shared<CGfxAnimatedCustom2D>());
}
} // namespace ox
