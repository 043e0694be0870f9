#pragma once

// A stop-motion description as the stop-motion element reads it: the images
// it cuts its frames from and the frames themselves. The engine core makes
// these (IGfxCore::CreateStopMotionInfo) from its own description reader.

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
struct SGfxStopMotionFrame
{
    // Into the texture names.
    uint32_t m_ImageIndex = 0;
    // Seconds at time scale 1.
    float m_Duration = 0.0f;
    // The part of the image shown: u0, v0, u1, v1.
    float m_Rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Width, height, left, top of the frame in the element, whose whole is
    // the square 0..1.
    float m_Placement[4] = {1.0f, 1.0f, 0.0f, 0.0f};
};

class IGfxStopMotionInfo
{
public:
    virtual ~IGfxStopMotionInfo() = default;
    virtual bool Load(const std::string& name) = 0;
    virtual const std::vector<std::string>& GetTextureNames() const = 0;
    virtual const std::vector<SGfxStopMotionFrame>& GetFrames() const = 0;
    // Cross-fade each frame into the next.
    virtual bool GetBlendFrames() const = 0;
    virtual bool GetRandomStart() const = 0;
    // Both 0: the size comes from the first frame and its image.
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
};
} // namespace ox
