#pragma once

// A widget that holds an editable outline: points, the two control points of
// each and the indices where the outline breaks. It draws nothing itself;
// derived shapes turn the outline into polylines with BuildOutlines or
// BuildClosedOutline.

#include "Widgets/Widget.h"

#include <cstdint>
#include <vector>

namespace ox
{
class CShape : public CWidget
{
    OX_RTTI_CLASS(CShape, CWidget)
public:
    CShape();

    const std::vector<vec2>& GetPolygon() const { return m_Polygon; }
    const std::vector<vec2>& GetTangents1() const { return m_Tangents1; }
    const std::vector<vec2>& GetTangents2() const { return m_Tangents2; }
    const std::vector<int32_t>& GetBreaks() const { return m_Breaks; }
    // Store only; the reaction runs on the reported field change.
    void SetPolygon(std::vector<vec2> points) { m_Polygon = std::move(points); }
    void SetTangents(std::vector<vec2> first, std::vector<vec2> second)
    {
        m_Tangents1 = std::move(first);
        m_Tangents2 = std::move(second);
    }
    void SetBreaks(std::vector<int32_t> breaks) { m_Breaks = std::move(breaks); }

    // Whether the outline opens at "Breaks" (argument passed through from
    // the caller of BuildOutlines).
    virtual bool UseBreaks(int argument) const;
    // The length of one curve sample in BuildOutlines.
    virtual float GetSegmentLength() const;
    // The outline changed (points, control points or breaks).
    virtual void OnShapeChanged() {}

    // The samples of the segment from point i to point i + 1 (indices wrap),
    // without the end point: the point alone for a straight segment, the
    // cubic curve through the control points otherwise.
    void AppendSegment(int i, std::vector<vec2>& out) const;
    // One closed loop (closed = true) without breaks; otherwise one open
    // piece per gap between sorted breaks (closed = false). "Breaks" is
    // sorted in place. Fewer than three points give nothing.
    void BuildOutlines(int argument, std::vector<std::vector<vec2>>& pieces, bool& closed);
    // The whole loop sampled every 10 units, each sample flagged false when
    // its segment starts at a break point.
    void BuildClosedOutline(std::vector<vec2>& samples, std::vector<bool>& flags) const;

    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

private:
    bool HasControlPoints(size_t i) const;
    // The segment i -> i + 1 sampled with the given sample length.
    void AppendCurve(size_t i, float sampleLength, std::vector<vec2>& out) const;
    // The tangent lists follow the point count (new entries (0, 0)).
    void FitTangents();

    std::vector<vec2> m_Polygon;
    std::vector<vec2> m_Tangents1;
    std::vector<vec2> m_Tangents2;
    std::vector<int32_t> m_Breaks;
    size_t m_PointCount = 0;
};
} // namespace ox
