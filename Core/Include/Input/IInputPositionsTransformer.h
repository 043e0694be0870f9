#pragma once

// Maps window pixel positions into the engine's input space before any event
// is interpreted: (p - offset) * scale, clamped, and remembers whether the
// last position fell inside the active area (half-open rectangle).

#include "Utilities/MathTypes.h"

namespace ox
{
class IInputPositionsTransformer
{
public:
    virtual ~IInputPositionsTransformer() = default;

    virtual void SetOffset(const vec2& offset) = 0;
    virtual void SetScale(const vec2& scale) = 0;
    virtual vec2 GetOffset() const = 0;
    virtual vec2 GetScale() const = 0;
    virtual void SetClampRect(const vec2& min, const vec2& max) = 0;
    virtual void SetActiveArea(const vec2& min, const vec2& max) = 0;
    virtual vec2 GetClampMin() const = 0;
    virtual vec2 GetClampMax() const = 0;
    virtual vec2 GetActiveAreaMin() const = 0;
    virtual vec2 GetActiveAreaMax() const = 0;
    virtual bool WasLastInside() const = 0;
    virtual bool IsInActiveArea(const vec2& position) const = 0;
    virtual vec2 Transform(const vec2& position) = 0;
};
} // namespace ox
