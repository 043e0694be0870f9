#pragma once

// An animated image in pixels: frames with durations in milliseconds and the
// measured source images, as the text icons play it.

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
struct SAnimatedImageFrame
{
    int32_t m_Source = 0; // index into the sources
    int32_t m_Dx = 0;
    int32_t m_Dy = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Duration = 0; // milliseconds
};

struct SAnimatedImageSource
{
    // Empty for a source that could not be measured.
    std::string m_Name;
    int32_t m_Width = 0; // logical size
    int32_t m_Height = 0;
    int32_t m_ScaleX = 0; // percent; 0 when the source gives no density
    int32_t m_ScaleY = 0;
};

struct SAnimatedImage
{
    std::string m_Name;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TotalDuration = 0; // milliseconds
    float m_Fps = 0.0f;          // 1..1000
    std::vector<SAnimatedImageFrame> m_Frames;
    std::vector<SAnimatedImageSource> m_Sources;
    bool m_BlendFrames = false;
    bool m_RandomStart = false;
};
} // namespace ox
