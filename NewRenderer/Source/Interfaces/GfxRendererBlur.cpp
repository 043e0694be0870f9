// The separable blur of an image into render textures.

#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererCommon.h"
#include "LowLevel/Texture.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ox
{
namespace
{
constexpr float kBlurTotal = 0.9f;
constexpr int kBlurUsage = 3;

std::shared_ptr<cRenderTarget> LowLevelOf(const std::shared_ptr<IGfxRenderTexture>& texture)
{
    const CGfxRenderTarget* target = texture ? texture->AsRenderTarget() : nullptr;
    return target ? target->GetLowLevelTarget() : nullptr;
}
} // namespace

std::vector<SGfxBlurTap> CGfxRenderer::MakeBlurKernel(int taps, float sigma, float spacing)
{
    // A sigma that is not positive would divide by zero: the centre alone.
    if (!(sigma > 0.0f))
        return {{0.0f, kBlurTotal}};
    const int count = (std::clamp(taps, 1, 9) / 2) * 2 + 1;
    const int half = (count - 1) / 2;
    const double variance = static_cast<double>(sigma) * sigma;
    const double norm = 1.0 / std::sqrt(2.0 * std::numbers::pi * variance);
    std::vector<SGfxBlurTap> kernel;
    kernel.push_back({0.0f, static_cast<float>(norm)});
    double sum = norm;
    for (int k = 1; k <= half; ++k)
    {
        const double weight = std::exp(-(k * k) / (2.0 * variance)) * norm;
        kernel.push_back({-k * spacing, static_cast<float>(weight)});
        kernel.push_back({k * spacing, static_cast<float>(weight)});
        sum += 2.0 * weight;
    }
    for (SGfxBlurTap& tap : kernel)
        tap.m_Weight = static_cast<float>(tap.m_Weight * (kBlurTotal / sum));
    return kernel;
}

bool CGfxRenderer::WriteBlurQuad(const float uv[4], float weight)
{
    if (!m_BlurQuad)
        m_BlurQuad = m_RenderSystem->CreateVertexBuffer(static_cast<int>(kGfxVertex2DType), kBlurUsage,
                                                        kGfxQuadVertexCount);
    if (!m_BlurQuad)
        return false;
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(weight, 0.0f, 1.0f) * 255.0f);
    const float corners[4][2] = {{uv[0], uv[1]}, {uv[2], uv[1]}, {uv[0], uv[3]}, {uv[2], uv[3]}};
    SGfxVertex2D vertices[kGfxQuadVertexCount];
    WriteQuadVertices(vertices, 0.0f, 0.0f, 1.0f, 1.0f, corners, alpha << 24 | 0x00FFFFFFu);
    return m_BlurQuad->Write(0, kGfxQuadVertexCount, vertices);
}

bool CGfxRenderer::BlurImage(const std::string& name, const float sourceRect[4],
                             const std::shared_ptr<IGfxRenderTexture>& temporary,
                             const std::shared_ptr<IGfxRenderTexture>& destination, const float destRect[4],
                             int taps, float sigma, float spacing)
{
    const std::shared_ptr<cRenderTarget> temporaryTarget = LowLevelOf(temporary);
    const std::shared_ptr<cRenderTarget> destinationTarget = LowLevelOf(destination);
    const std::shared_ptr<CGfxImage> image = CaptureImage(name);
    // A name without a file gives a placeholder image, which has nothing to blur.
    const std::shared_ptr<cTexture> texture = image && image->HasContent() ? image->GetTexture() : nullptr;
    const std::shared_ptr<cTexture> temporaryTexture =
        temporaryTarget ? temporaryTarget->GetColorTexture() : nullptr;
    if (!m_RenderSystem || !temporaryTarget || !destinationTarget || !texture || !temporaryTexture ||
        texture->GetWidth() == 0 || texture->GetHeight() == 0 || temporaryTexture->GetWidth() == 0 ||
        temporaryTexture->GetHeight() == 0)
        return false;
    IRenderer& system = *m_RenderSystem;
    const std::vector<SGfxBlurTap> kernel = MakeBlurKernel(taps, sigma, spacing);

    const std::shared_ptr<cRenderTarget> savedTarget = system.GetRenderTarget();
    const int savedDst = system.GetDstBlend();
    const int savedSrc = system.GetSrcBlend();
    const color savedClear = system.GetClearColor();
    const recti savedViewport = system.GetViewport();
    const bool savedBlend = system.IsAlphaBlendEnabled();
    const matrix4 savedProjection = system.GetProjectionMatrix();
    const matrix4 savedView = system.GetViewMatrix();

    const float sourceWidth = sourceRect[2] - sourceRect[0];
    const float sourceHeight = sourceRect[3] - sourceRect[1];
    // across: shifts along u; the rectangle (u0, v0, u1, v1) is sampled.
    const auto pass = [&](const std::shared_ptr<cRenderTarget>& target,
                          const std::shared_ptr<cTexture>& source, const matrix4& world, const float uv[4],
                          bool across)
    {
        system.SetRenderTarget(target);
        system.SetDstBlend(1);
        system.SetSrcBlend(4);
        system.SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        system.EnableAlphaBlend(true);
        matrix4 projection;
        CreateOrthoProjection(projection, static_cast<float>(target->GetWidth()),
                              static_cast<float>(target->GetHeight()), 0.0f, 1.0f);
        system.SetProjectionMatrix(projection);
        system.SetViewMatrix(matrix4());
        system.SetViewport(0, 0, static_cast<int>(target->GetWidth()), static_cast<int>(target->GetHeight()));
        system.SetWorldMatrix(world);
        system.SetTexture(0, source);
        if (!system.BeginScene())
            return;
        system.Clear(true, true);
        const float unit = 1.0f / static_cast<float>(across ? source->GetWidth() : source->GetHeight());
        for (const SGfxBlurTap& tap : kernel)
        {
            float shifted[4] = {uv[0], uv[1], uv[2], uv[3]};
            shifted[across ? 0 : 1] += tap.m_Offset * unit;
            shifted[across ? 2 : 3] += tap.m_Offset * unit;
            if (!WriteBlurQuad(shifted, tap.m_Weight))
                break;
            system.SetVertexBuffer(m_BlurQuad);
            system.Render(1, 0, 2);
        }
        system.EndScene();
    };
    const float imageWidth = static_cast<float>(texture->GetWidth());
    const float imageHeight = static_cast<float>(texture->GetHeight());
    const float sourceUV[4] = {sourceRect[0] / imageWidth, sourceRect[1] / imageHeight,
                               sourceRect[2] / imageWidth, sourceRect[3] / imageHeight};
    pass(temporaryTarget, texture, CreateScale(sourceWidth, sourceHeight, 1.0f), sourceUV, true);
    // Down: the part of the temporary texture the first pass wrote, into the
    // destination rectangle.
    const float writtenUV[4] = {0.0f, 0.0f, sourceWidth / static_cast<float>(temporaryTexture->GetWidth()),
                                sourceHeight / static_cast<float>(temporaryTexture->GetHeight())};
    pass(destinationTarget, temporaryTexture,
         CreateScale(destRect[2] - destRect[0], destRect[3] - destRect[1], 1.0f) *
             CreateTranslation(destRect[0], destRect[1], 0.0f),
         writtenUV, false);

    system.SetRenderTarget(savedTarget);
    system.SetDstBlend(savedDst);
    system.SetSrcBlend(savedSrc);
    system.SetClearColor(savedClear);
    system.SetViewport(savedViewport);
    system.EnableAlphaBlend(savedBlend);
    system.SetProjectionMatrix(savedProjection);
    system.SetViewMatrix(savedView);
    return true;
}
} // namespace ox
