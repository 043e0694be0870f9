#include "Widgets/Shape.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/MemberHandle.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ox
{
OX_RTTI_IMPLEMENT(CShape, "CShape", 0)

namespace
{
MemberHandle s_PolygonHandle;

// A curve never takes more samples than this, whatever its chord: a point
// far away in the data must not make a loop of billions of samples.
constexpr float kMaxCurveSamples = 4096.0f;
// The closed form samples every 10 units.
constexpr float kClosedSampleLength = 10.0f;

vec2 Bezier(const vec2& p0, const vec2& c1, const vec2& c2, const vec2& p1, float t)
{
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * t * u * u;
    const float c = 3.0f * t * t * u;
    const float d = t * t * t;
    return vec2{a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y};
}

vec2 At(const std::vector<vec2>& list, size_t i)
{
    return i < list.size() ? list[i] : vec2{};
}
} // namespace

bool CShape::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShape;
    s_PolygonHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Polygon, "", "Polygon")));
    type->AddField(OX_RTTI_FIELD(type, C, m_Tangents1, "", "Tangents1"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Tangents2, "", "Tangents2"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Breaks, "", "Breaks"));
    return true;
}

// A new shape is a usable square rather than an empty outline.
CShape::CShape()
    : m_Polygon{vec2{0.0f, 0.0f}, vec2{0.0f, 100.0f}, vec2{100.0f, 100.0f}, vec2{100.0f, 0.0f}},
      m_Tangents1(4), m_Tangents2(4), m_PointCount(4)
{
}

bool CShape::UseBreaks(int) const
{
    return true;
}

float CShape::GetSegmentLength() const
{
    return 50.0f;
}

void CShape::FitTangents()
{
    m_PointCount = m_Polygon.size();
    m_Tangents1.resize(m_PointCount);
    m_Tangents2.resize(m_PointCount);
}

void CShape::OnLoad()
{
    CWidget::OnLoad();
    FitTangents();
}

void CShape::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (s_PolygonHandle.Refers(field))
    {
        if (m_Polygon.size() != m_PointCount)
            FitTangents();
        OnShapeChanged();
    }
    else if (name == "Tangents1" || name == "Tangents2" || name == "Breaks")
        OnShapeChanged();
}

bool CShape::HasControlPoints(size_t i) const
{
    const vec2 a = At(m_Tangents1, i);
    const vec2 b = At(m_Tangents2, i);
    return a.x != 0.0f || a.y != 0.0f || b.x != 0.0f || b.y != 0.0f;
}

void CShape::AppendCurve(size_t i, float sampleLength, std::vector<vec2>& out) const
{
    const size_t n = m_Polygon.size();
    const size_t j = (i + 1) % n;
    const vec2& p0 = m_Polygon[i];
    const vec2& p1 = m_Polygon[j];
    const bool curvedI = HasControlPoints(i);
    const bool curvedJ = HasControlPoints(j);
    if (!curvedI && !curvedJ)
    {
        out.push_back(p0);
        return;
    }
    // Control points are positions, not offsets from their points.
    const vec2 c1 = curvedI ? At(m_Tangents2, i) : At(m_Tangents1, j);
    const vec2 c2 = curvedJ ? At(m_Tangents1, j) : At(m_Tangents2, i);
    const float chord = std::hypot(p1.x - p0.x, p1.y - p0.y);
    // A derived shape may answer a length of 0 or less: at least 1 unit.
    const float length = sampleLength >= 1.0f ? sampleLength : 1.0f;
    float count = std::trunc(chord / length);
    if (!(count <= kMaxCurveSamples)) // also a NaN chord
        count = kMaxCurveSamples;
    const int k = static_cast<int>(count) + 2;
    for (int s = 0; s < k; ++s)
        out.push_back(Bezier(p0, c1, c2, p1, static_cast<float>(s) / static_cast<float>(k)));
}

void CShape::AppendSegment(int i, std::vector<vec2>& out) const
{
    const int n = static_cast<int>(m_Polygon.size());
    if (n == 0)
        return;
    AppendCurve(static_cast<size_t>(((i % n) + n) % n), GetSegmentLength(), out);
}

void CShape::BuildOutlines(int argument, std::vector<std::vector<vec2>>& pieces, bool& closed)
{
    const int n = static_cast<int>(m_Polygon.size());
    if (n < 3)
        return;
    std::vector<int32_t> breaks;
    if (!m_Breaks.empty() && UseBreaks(argument))
    {
        std::sort(m_Breaks.begin(), m_Breaks.end());
        // Breaks from data may point outside the outline: those are dropped.
        std::copy_if(m_Breaks.begin(), m_Breaks.end(), std::back_inserter(breaks),
                     [n](int32_t b) { return b >= 0 && b < n; });
        // A break listed twice would walk the whole outline once more per
        // copy: one break per point is all the outline can hold.
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    }
    if (breaks.empty())
    {
        closed = true;
        std::vector<vec2>& piece = pieces.emplace_back();
        for (int i = 0; i < n; ++i)
            AppendSegment(i, piece);
        return;
    }
    closed = false;
    const size_t count = breaks.size();
    for (size_t q = 0; q < count; ++q)
    {
        const int b = breaks[q];
        int e = breaks[(q + 1) % count];
        if (e == b + 1)
            continue;
        std::vector<vec2>& piece = pieces.emplace_back();
        if (b >= e)
            e += n;
        for (int i = b + 1; i < e; ++i)
            AppendSegment(i, piece);
        piece.push_back(m_Polygon[static_cast<size_t>(e % n)]);
    }
}

void CShape::BuildClosedOutline(std::vector<vec2>& samples, std::vector<bool>& flags) const
{
    const size_t n = m_Polygon.size();
    if (n < 3)
        return;
    for (size_t i = 0; i < n; ++i)
    {
        const bool open =
            std::find(m_Breaks.begin(), m_Breaks.end(), static_cast<int32_t>(i)) == m_Breaks.end();
        AppendCurve(i, kClosedSampleLength, samples);
        flags.resize(samples.size(), open);
    }
}
} // namespace ox
