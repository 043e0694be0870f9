#pragma once

#include "Input/IInputPositionsTransformer.h"

namespace ox
{
class CInputPositionsTransformer final : public IInputPositionsTransformer
{
public:
    void SetOffset(const vec2& offset) override { m_offset = offset; }
    void SetScale(const vec2& scale) override { m_scale = scale; }
    vec2 GetOffset() const override { return m_offset; }
    vec2 GetScale() const override { return m_scale; }
    void SetClampRect(const vec2& min, const vec2& max) override;
    void SetActiveArea(const vec2& min, const vec2& max) override;
    vec2 GetClampMin() const override { return m_clampMin; }
    vec2 GetClampMax() const override { return m_clampMax; }
    vec2 GetActiveAreaMin() const override { return m_activeAreaMin; }
    vec2 GetActiveAreaMax() const override { return m_activeAreaMax; }
    bool WasLastInside() const override { return m_lastInside; }
    bool IsInActiveArea(const vec2& position) const override;
    vec2 Transform(const vec2& position) override;

private:
    vec2 m_offset;
    vec2 m_scale{1.0f, 1.0f};
    vec2 m_clampMin{-100000.0f, -100000.0f};
    vec2 m_clampMax{100000.0f, 100000.0f};
    vec2 m_activeAreaMin{-100000.0f, -100000.0f};
    vec2 m_activeAreaMax{100000.0f, 100000.0f};
    bool m_lastInside = false;
};
} // namespace ox
