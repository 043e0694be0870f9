#pragma once

// Curves: keyed values over time that particles and emitters follow. Until the
// effects subsystem is built this holds only what the engine core's particle
// documents need: a curve that writes itself in its stream form, and the
// curve manager that reads that form and makes new curves.
//
// Stream form: u32 kind, u32 byte size of what follows, then (kind 1) u32 key
// count and per key f32 time, f32 value.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IStreamReader;
class IStreamWriter;

struct SCurveKey
{
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    bool operator==(const SCurveKey& other) const
    {
        return m_Time == other.m_Time && m_Value == other.m_Value;
    }
};

class ICurve
{
public:
    virtual ~ICurve() = default;
    virtual uint32_t GetKind() const = 0;
    // Writes the curve's record; false when the writer did not take it all.
    virtual bool WriteTo(IStreamWriter& writer) const = 0;
    virtual void SetKeys(const std::vector<SCurveKey>& keys) = 0;
    virtual const std::vector<SCurveKey>& GetKeys() const = 0;
};

class CCurveManager
{
public:
    static constexpr uint32_t kKeyedCurve = 1;

    // Reads the curve packs of the game; the stand-in has none to read.
    void Load();

    // The next curve record; empty when the stream holds no curve of a known
    // kind (an unknown kind's record is skipped) or the record runs past the
    // stream's end.
    std::shared_ptr<ICurve> ReadCurve(IStreamReader& reader) const;
    std::shared_ptr<ICurve> CreateCurve(const std::string& name, const std::string& secondName,
                                        uint32_t kind) const;
};
} // namespace ox
