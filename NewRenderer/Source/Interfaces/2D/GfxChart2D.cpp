#include "Interfaces/2D/GfxChart2D.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Renderer.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
namespace
{
struct SChartVertex
{
    float x, y, z;
    uint32_t color;
};
static_assert(sizeof(SChartVertex) == 16, "the chart vertex is 16 bytes");

// The most values a chart keeps; far more than a screen shows.
constexpr int64_t kMaxValues = 1 << 20;

// Shared by every chart (main thread only).
std::vector<SChartVertex> s_Vertices;
std::vector<uint32_t> s_Indices;
} // namespace

bool CGfxChart2D::Initialize(int32_t seriesCount, int32_t sampleCount)
{
    if (seriesCount < 0 || sampleCount < 0 || int64_t{seriesCount} * sampleCount > kMaxValues)
    {
        OX_LOG_ERROR("CGfxChart2D::Initialize", 0, "Refused %d series of %d samples", seriesCount,
                     sampleCount);
        return false;
    }
    m_SeriesCount = seriesCount;
    m_SampleCount = sampleCount;
    m_SeriesColors.assign(size_t(seriesCount), color{1.0f, 1.0f, 1.0f, 1.0f});
    m_Samples.assign(size_t(seriesCount) * size_t(sampleCount), 0);
    m_CurrentSample = 0;
    m_VertexBinding.MarkDirty();
    m_IndexBinding.MarkDirty();
    return true;
}

bool CGfxChart2D::PushQuery(int32_t series, int32_t value)
{
    // A negative series would write in front of the samples.
    if (series < 0 || series >= m_SeriesCount)
        return false;
    if (!(m_CurrentSample < m_SampleCount))
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "PushQuery", "m_CurrentSample < m_SampleCount");
        return false;
    }
    if (!DrawsSeries())
        return false;
    m_Samples[size_t(m_CurrentSample) * size_t(m_SeriesCount) + size_t(series)] = value;
    m_VertexBinding.MarkDirty();
    return true;
}

bool CGfxChart2D::Advance(int32_t count)
{
    if (!DrawsSeries() || count < 0)
        return false;
    const size_t n = size_t(m_SeriesCount);
    const auto current = m_Samples.begin() + ptrdiff_t(size_t(m_CurrentSample) * n);
    for (int32_t i = 1; i < count; ++i)
    {
        const size_t target = size_t((int64_t{m_CurrentSample} + i) % m_SampleCount);
        std::copy(current, current + ptrdiff_t(n), m_Samples.begin() + ptrdiff_t(target * n));
    }
    m_CurrentSample = int32_t((int64_t{m_CurrentSample} + count) % m_SampleCount);
    m_VertexBinding.MarkDirty();
    return true;
}

color CGfxChart2D::GetSeriesColor(int32_t series) const
{
    if (series < 0 || series >= m_SeriesCount)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    return m_SeriesColors[size_t(series)];
}

bool CGfxChart2D::SetSeriesColor(int32_t series, const color& value)
{
    if (series < 0 || series >= m_SeriesCount)
        return false;
    m_SeriesColors[size_t(series)] = value;
    m_VertexBinding.MarkDirty();
    return true;
}

int32_t CGfxChart2D::GetSample(int32_t sample, int32_t series) const
{
    if (sample < 0 || sample >= m_SampleCount || series < 0 || series >= m_SeriesCount)
        return 0;
    return m_Samples[size_t(sample) * size_t(m_SeriesCount) + size_t(series)];
}

bool CGfxChart2D::OnLoad()
{
    m_VertexBinding.MarkDirty();
    m_IndexBinding.MarkDirty();
    return true;
}

bool CGfxChart2D::OnUnload()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    return true;
}

void CGfxChart2D::OnReleaseBuffers()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_VertexBinding.MarkDirty();
    m_IndexBinding.MarkDirty();
}

void CGfxChart2D::OnRestoreBuffers()
{
    if (!IsLoaded())
        return;
    UpdateVB();
    UpdateIB();
}

bool CGfxChart2D::OnForceReloadVB()
{
    m_VertexBinding.Release();
    m_VertexBinding.MarkDirty();
    return true;
}

// The builders leave the dirty flags set, so a loaded chart rebuilds in every
// pre-render and its indices always follow the vertex range.
bool CGfxChart2D::PreRender(IRenderer&)
{
    if (m_VertexBinding.IsDirty())
        UpdateVB();
    if (m_IndexBinding.IsDirty())
        UpdateIB();
    return true;
}

void CGfxChart2D::UpdateVB()
{
    const int32_t samples = DrawsSeries() ? m_SampleCount : 0;
    const int32_t needed = (samples * m_SeriesCount + 2 * m_GridBands) * 2;
    if (needed == 0)
        return;
    if (!m_VertexBinding.IsValid() || m_VertexBinding.GetCount() != needed)
    {
        m_VertexBinding.Create(VERTEX_TYPE, needed);
        m_VertexBinding.MarkDirty();
        if (!m_VertexBinding.IsValid())
            return;
    }
    s_Vertices.clear();
    const float w = m_Width, h = m_Height, bands = float(m_GridBands);
    for (int32_t g = 0; g < m_GridBands; ++g)
    {
        const float y0 = float(g) * h / bands, y1 = float(g + 1) * h / bands + 1.0f;
        s_Vertices.insert(s_Vertices.end(), {{0.0f, y0, 0.0f, GRID_COLOR},
                                             {w, y0, 0.0f, GRID_COLOR},
                                             {0.0f, y1, 0.0f, GRID_COLOR},
                                             {w, y1, 0.0f, GRID_COLOR}});
    }
    // Equal bounds have no scale: every value stands at the base.
    const int32_t range = m_UpperBound - m_LowerBound;
    const float scale = range != 0 ? h / float(range) : 0.0f;
    for (int32_t i = 0; i < samples; ++i)
    {
        const float x = float(i) * w / float(samples - 1);
        float base = h;
        const int32_t sample = int32_t((int64_t{m_CurrentSample} + i) % samples);
        for (int32_t s = 0; s < m_SeriesCount; ++s)
        {
            const float top = base - float(GetSample(sample, s)) * scale;
            const uint32_t packed = PackColor(m_SeriesColors[size_t(s)]);
            s_Vertices.insert(s_Vertices.end(), {{x, top, 0.0f, packed}, {x, base, 0.0f, packed}});
            if (m_Stacked)
                base = top;
        }
    }
    if (s_Vertices.size() != size_t(needed))
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "UpdateVB", "current == VerticesNeeded");
    m_VertexBinding.LoadToBuffer(0, uint32_t(needed), s_Vertices.data());
}

void CGfxChart2D::UpdateIB()
{
    const int32_t samples = DrawsSeries() ? m_SampleCount : 0;
    const int32_t needed = ((samples > 0 ? samples - 1 : 0) * m_SeriesCount + m_GridBands) * 6;
    if (needed == 0 || !m_VertexBinding.IsValid())
        return;
    const int32_t start = m_VertexBinding.GetStart();
    const bool wide = NeedsWideIndices(start, uint64_t(m_VertexBinding.GetCount()));
    if (!PrepareIndexBinding(m_IndexBinding, needed, wide))
        return;
    m_IndexBinding.MarkDirty();
    s_Indices.clear();
    for (uint32_t g = 0; g < uint32_t(m_GridBands); ++g)
    {
        const uint32_t v = 4 * g;
        s_Indices.insert(s_Indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    uint32_t f = 4 * uint32_t(m_GridBands);
    for (int32_t i = 0; i + 1 < samples; ++i)
        for (int32_t s = 0; s < m_SeriesCount; ++s, f += 2)
        {
            const uint32_t g = f + 2 * uint32_t(m_SeriesCount);
            s_Indices.insert(s_Indices.end(), {f + 1, g + 1, f, f, g + 1, g});
        }
    if (s_Indices.size() != size_t(needed))
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "UpdateIB", "current == IndicesNeeded");
    LoadRebasedIndices(m_IndexBinding, s_Indices.data(), uint32_t(needed), uint32_t(start));
}

uint32_t CGfxChart2D::PrimitiveCount() const
{
    const int32_t samples = DrawsSeries() ? m_SampleCount : 0;
    return uint32_t(2 * m_GridBands + (samples > 0 ? 2 * samples - 2 : 0) * m_SeriesCount);
}

bool CGfxChart2D::Render(IRenderer& r)
{
    if (!m_VertexBinding.IsValid() || !m_IndexBinding.IsValid())
        return false;
    const bool zbuffer = r.IsZBufferEnabled();
    r.SetWorldMatrix(GetWorldTransform());
    r.EnableZBuffer(false);
    r.SetTexture(0, nullptr);
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    r.SetIndexBuffer(m_IndexBinding.GetBuffer());
    r.RenderIndexed(kPrimitiveTriangleList, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), int(PrimitiveCount()));
    r.EnableZBuffer(zbuffer);
    return true;
}
} // namespace ox
