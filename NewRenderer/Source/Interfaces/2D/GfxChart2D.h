#pragma once

// The area chart: vertices of type 5 (position and colour), grid bands first,
// then two vertices (top, base) per series and sample.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxChart2D.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <vector>

namespace ox
{
class CGfxChart2D final : public CGfxObject2D, public IGfxChart2D
{
public:
    static constexpr uint32_t VERTEX_TYPE = 5;
    // Translucent white.
    static constexpr uint32_t GRID_COLOR = 0x99FFFFFF;

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_ANSWER_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_NOT_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    bool Initialize(int32_t seriesCount, int32_t sampleCount) override;
    bool PushQuery(int32_t series, int32_t value) override;
    bool Advance(int32_t count) override;
    bool IsStacked() const override { return m_Stacked; }
    bool SetStacked(bool stacked) override { return Changed(m_Stacked, stacked); }
    color GetSeriesColor(int32_t series) const override;
    bool SetSeriesColor(int32_t series, const color& value) override;
    int32_t GetLowerBound() const override { return m_LowerBound; }
    bool SetLowerBound(int32_t value) override { return Changed(m_LowerBound, value); }
    int32_t GetUpperBound() const override { return m_UpperBound; }
    bool SetUpperBound(int32_t value) override { return Changed(m_UpperBound, value); }
    int32_t GetGridLineCount() const override { return m_GridBands; }
    bool SetGridLineCount(int32_t count) override { return Changed(m_GridBands, count < 0 ? 0 : count); }
    float GetWidth() const override { return m_Width; }
    bool SetWidth(float width) override { return Changed(m_Width, width); }
    float GetHeight() const override { return m_Height; }
    bool SetHeight(float height) override { return Changed(m_Height, height); }

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;
    bool IsRenderable() const override { return CGfxObject::IsRenderable(); }

    // With fewer than 2 samples only the grid is drawn.
    bool DrawsSeries() const { return m_SampleCount >= 2 && m_SeriesCount > 0; }
    int32_t GetCurrentSample() const { return m_CurrentSample; }
    int32_t GetSample(int32_t sample, int32_t series) const;
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }

protected:
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;
    void UpdateVB();
    void UpdateIB();

private:
    template <class T> bool Changed(T& field, T value)
    {
        field = value;
        m_VertexBinding.MarkDirty();
        return true;
    }
    uint32_t PrimitiveCount() const;

    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    bool m_Stacked = true;
    int32_t m_LowerBound = 0;
    int32_t m_UpperBound = 60;
    int32_t m_GridBands = 6;
    int32_t m_SampleCount = 0;
    int32_t m_SeriesCount = 0;
    int32_t m_CurrentSample = 0;
    float m_Width = 300.0f;
    float m_Height = 200.0f;
    std::vector<color> m_SeriesColors;
    std::vector<int32_t> m_Samples;
};
} // namespace ox
