#pragma once

// A small area chart of integer samples over time: several series kept in a
// ring of samples, drawn as filled bands from the bottom (optionally stacked)
// over translucent horizontal grid bands.

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>

namespace ox
{
class IGfxChart2D : public IGfxObject2D
{
public:
    virtual bool Initialize(int32_t seriesCount, int32_t sampleCount) = 0;
    // The value of a series in the current sample.
    virtual bool PushQuery(int32_t series, int32_t value) = 0;
    // Repeats the current sample into the next count - 1 and moves count on.
    virtual bool Advance(int32_t count) = 0;
    virtual bool IsStacked() const = 0;
    virtual bool SetStacked(bool stacked) = 0;
    virtual color GetSeriesColor(int32_t series) const = 0;
    virtual bool SetSeriesColor(int32_t series, const color& value) = 0;
    virtual int32_t GetLowerBound() const = 0;
    virtual bool SetLowerBound(int32_t value) = 0;
    virtual int32_t GetUpperBound() const = 0;
    virtual bool SetUpperBound(int32_t value) = 0;
    virtual int32_t GetGridLineCount() const = 0;
    virtual bool SetGridLineCount(int32_t count) = 0;
    virtual float GetWidth() const = 0;
    virtual bool SetWidth(float width) = 0;
    virtual float GetHeight() const = 0;
    virtual bool SetHeight(float height) = 0;
};
} // namespace ox
