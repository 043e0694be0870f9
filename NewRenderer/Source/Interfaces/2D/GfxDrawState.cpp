#include "Interfaces/2D/GfxDrawState.h"

#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"

namespace ox
{
CGfxDrawState::CGfxDrawState(IRenderer& renderer)
    : m_Renderer(renderer), m_ZBuffer(renderer.IsZBufferEnabled()),
      m_AlphaTest(renderer.IsAlphaTestEnabled()), m_AlphaBlend(renderer.IsAlphaBlendEnabled()),
      m_AlphaFunc(renderer.GetAlphaTestFunc()), m_AlphaRef(renderer.GetAlphaTestRef()),
      m_SrcBlend(renderer.GetSrcBlend()), m_DstBlend(renderer.GetDstBlend()),
      m_BlendOp(renderer.GetBlendOp()), m_ConstColor(renderer.GetStageConstColor(0))
{
    for (uint8_t s = 0; s < 2; ++s)
        m_Stages[s] = {renderer.GetTextureWrapU(s),  renderer.GetTextureWrapV(s),
                       renderer.GetTextMinFilter(s), renderer.GetTextMagFilter(s),
                       renderer.GetColorArg(s, 0),   renderer.GetColorArg(s, 1),
                       renderer.GetAlphaArg(s, 0),   renderer.GetAlphaArg(s, 1),
                       renderer.GetColorOp(s),       renderer.GetAlphaOp(s)};
}

CGfxDrawState::~CGfxDrawState()
{
    IRenderer& r = m_Renderer;
    r.EnableZBuffer(m_ZBuffer);
    r.EnableAlphaTest(m_AlphaTest);
    r.EnableAlphaBlend(m_AlphaBlend);
    r.SetAlphaTestFunc(m_AlphaFunc);
    r.SetAlphaTestRef(m_AlphaRef);
    r.SetSrcBlend(m_SrcBlend);
    r.SetDstBlend(m_DstBlend);
    r.SetBlendOp(m_BlendOp);
    r.SetStageConstColor(0, m_ConstColor);
    for (uint8_t s = 0; s < 2; ++s)
    {
        const SStage& st = m_Stages[s];
        r.SetTextureWrapU(s, st.m_WrapU);
        r.SetTextureWrapV(s, st.m_WrapV);
        r.SetTextMinFilter(s, st.m_MinFilter);
        r.SetTextMagFilter(s, st.m_MagFilter);
        r.SetColorArg(s, 0, st.m_ColorArg0);
        r.SetColorArg(s, 1, st.m_ColorArg1);
        r.SetAlphaArg(s, 0, st.m_AlphaArg0);
        r.SetAlphaArg(s, 1, st.m_AlphaArg1);
        r.SetColorOp(s, st.m_ColorOp);
        r.SetAlphaOp(s, st.m_AlphaOp);
    }
    r.EnableStage(1, false);
    r.SetTexture(1, nullptr);
}

void ApplyAlphaMode(IRenderer& renderer, EGfxAlphaMode::TYPE mode, const color& value, bool colourFill)
{
    switch (static_cast<int>(mode))
    {
    case 0:
        renderer.SetSrcBlend(kBlendOne);
        renderer.SetDstBlend(kBlendZero);
        break;
    case 2:
        renderer.SetSrcBlend(kBlendSrcAlpha);
        renderer.SetDstBlend(kBlendOne);
        break;
    case 3:
        renderer.SetSrcBlend(kBlendSrcAlpha);
        renderer.SetDstBlend(kBlendOne);
        renderer.SetBlendOp(kBlendOpReverseSubtract);
        break;
    case 4:
        if (colourFill)
        {
            renderer.SetStageConstColor(0, value);
            renderer.SetColorArg(0, 0, static_cast<int>(eStageArg::CONST));
        }
        break;
    case 5:
        renderer.SetSrcBlend(kBlendZero);
        renderer.SetDstBlend(kBlendSrcColor);
        renderer.SetBlendOp(kBlendOpAdd);
        break;
    default:
        break;
    }
}

void ApplyAlphaTest(IRenderer& renderer, EGfxAlphaMode::TYPE mode)
{
    if (static_cast<int>(mode) != 2 && static_cast<int>(mode) != 3)
        return;
    renderer.EnableAlphaTest(true);
    renderer.SetAlphaTestFunc(kAlphaFuncGreater);
    renderer.SetAlphaTestRef(0.0f);
}

void ApplyTextureFiltering(IRenderer& renderer, uint8_t stage, EGfxTextureFiltering::TYPE filtering)
{
    const int value = static_cast<int>(filtering);
    if (value != 0 && value != 1)
        return;
    const int filter = value == 0 ? kFilterPoint : kFilterLinear;
    renderer.SetTextMinFilter(stage, filter);
    renderer.SetTextMagFilter(stage, filter);
}

void BindAlphaMask(IRenderer& renderer, const std::shared_ptr<cTexture>& mask)
{
    renderer.EnableStage(1, true);
    renderer.SetTexture(1, mask);
    renderer.SetAlphaArg(1, 0, static_cast<int>(eStageArg::TEXTURE_R));
    renderer.SetAlphaArg(1, 1, static_cast<int>(eStageArg::CURRENT));
    renderer.SetAlphaOp(1, static_cast<int>(eAlphaOp::MODULATE));
    renderer.SetColorArg(1, 0, static_cast<int>(eStageArg::CURRENT));
    renderer.SetColorOp(1, static_cast<int>(eColorOp::SELARG1));
}
} // namespace ox
