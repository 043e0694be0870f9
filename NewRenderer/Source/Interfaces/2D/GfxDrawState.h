#pragma once

// What the textured 2-D drawables change in the low-level renderer while they
// draw: the saved state they restore afterwards and the alpha mode, filtering
// and alpha-mask steps they share.

#include "Interfaces/2D/IGfxObject2D.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>

namespace ox
{
class IRenderer;
class cTexture;

constexpr int kPrimitiveTriangleList = 1;
// Blend factors and operations of the low-level renderer.
constexpr int kBlendZero = 0;
constexpr int kBlendOne = 1;
constexpr int kBlendSrcColor = 2;
constexpr int kBlendSrcAlpha = 4;
constexpr int kBlendOpAdd = 0;
constexpr int kBlendOpReverseSubtract = 2;
constexpr int kFilterPoint = 0;
constexpr int kFilterLinear = 2;
constexpr int kAlphaFuncGreater = 6;
constexpr int kBlendInvSrcAlpha = 5;

// Saves on construction and restores on destruction: depth test, blending
// switch, alpha test
// with its function and reference, wrap and filters of stages 0 and 1, blend
// factors and operation, the stage arguments and operations of stages 0 and
// 1 and stage 0's constant colour; then disables stage 1 and unbinds it.
class CGfxDrawState
{
public:
    explicit CGfxDrawState(IRenderer& renderer);
    ~CGfxDrawState();
    CGfxDrawState(const CGfxDrawState&) = delete;
    CGfxDrawState& operator=(const CGfxDrawState&) = delete;

private:
    struct SStage
    {
        int m_WrapU, m_WrapV, m_MinFilter, m_MagFilter;
        int m_ColorArg0, m_ColorArg1, m_AlphaArg0, m_AlphaArg1, m_ColorOp, m_AlphaOp;
    };
    IRenderer& m_Renderer;
    bool m_ZBuffer;
    bool m_AlphaTest;
    bool m_AlphaBlend;
    int m_AlphaFunc;
    float m_AlphaRef;
    int m_SrcBlend, m_DstBlend, m_BlendOp;
    SStage m_Stages[2];
    color m_ConstColor;
};

// The blend state of a mode (0, 2, 3, 5 blend factors; 4 the colour fill on
// stage 0 when colourFill is true); 1 and other values change nothing.
void ApplyAlphaMode(IRenderer& renderer, EGfxAlphaMode::TYPE mode, const color& value, bool colourFill);
// The alpha test of the additive and subtractive modes.
void ApplyAlphaTest(IRenderer& renderer, EGfxAlphaMode::TYPE mode);
void ApplyTextureFiltering(IRenderer& renderer, uint8_t stage, EGfxTextureFiltering::TYPE filtering);
// Stage 1 multiplies the alpha by the mask's red channel.
void BindAlphaMask(IRenderer& renderer, const std::shared_ptr<cTexture>& mask);
} // namespace ox
