#pragma once

// Reads an animated-image description (".vellimage"): a frame rate, a few
// flags and a list of frames, each naming a source image and the part of it
// to show, as rectangles in normalised coordinates of their sources.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
struct SVellImageFrame
{
    // Index into the sources list.
    int32_t m_Source = 0;
    // Seconds.
    float m_Duration = 0.0f;
    // The part of the source, in source coordinates 0..1.
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 1.0f;
    float m_Bottom = 1.0f;
    // Size and offset within the animation, as fractions of its size.
    float m_Width = 1.0f;
    float m_Height = 1.0f;
    float m_Dx = 0.0f;
    float m_Dy = 0.0f;
};

class IVellImageParser
{
public:
    virtual ~IVellImageParser() = default;
    // Reads the named description. On failure the lists keep what was read
    // before it.
    virtual bool Load(std::string_view name) = 0;
    // Distinct source names in order of first use.
    virtual const std::vector<std::string>& GetSources() const = 0;
    virtual const std::vector<SVellImageFrame>& GetFrames() const = 0;
    virtual bool GetBlendFrames() const = 0;
    virtual bool GetRandomStart() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual float GetFps() const = 0;
};
} // namespace ox
