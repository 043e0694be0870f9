#pragma once

// Caller-built 2-D geometry (16-bit indices, one coordinate set) textured by
// a named image or by the current frame of an animated element. The
// geometry is written in the defining and editing modes of the custom
// drawables; the animation operations drive the element (without one they
// answer false, 0 or 0.0).

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>
#include <string>

namespace ox
{
class IGfxAnimatedCustom2D : public IGfxObject2D
{
public:
    virtual bool Reserve(int32_t primitiveType, uint32_t vertexCount, uint32_t primitiveCount) = 0;
    virtual bool Begin(int32_t primitiveType) = 0;
    virtual bool End() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
    virtual void Clear() = 0;
    virtual void AddVertex(float x, float y, float z) = 0;
    virtual void AddVertex(float x, float y) = 0;
    virtual void AddVertex(const vec3& position) = 0;
    virtual void AddVertex(const vec2& position) = 0;
    virtual void AddColor(const color& value) = 0;
    virtual void AddTexCoord(float u, float v) = 0;
    // Only the low 16 bits are kept.
    virtual void AddIndex(uint16_t index) = 0;
    virtual void AddTriangle(uint16_t a, uint16_t b, uint16_t c) = 0;
    virtual void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual uint32_t GetPrimitiveCount() const = 0;
    virtual void SetPrimitiveCount(uint32_t count) = 0;
    // An image name, or the name of a stop-motion sequence or a movie.
    virtual bool SetAnimationName(const std::string& name) = 0;
    virtual bool Play(bool looped) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Unpause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsLooped() const = 0;
    virtual bool SetLooped(bool looped) = 0;
    virtual int32_t GetFrameCount() const = 0;
    virtual int32_t GetCurrentFrame() const = 0;
    virtual bool SetFrame(int32_t frame) = 0;
    virtual bool HasLooped() const = 0;
    virtual bool HasEnded() const = 0;
    virtual float GetFrameTime(int32_t frame) const = 0;
    virtual int32_t GetFrameAtTime(float seconds) const = 0;
};
} // namespace ox
