#pragma once

// A textured rectangle as the engine's objects drive it: a named image, its
// texture coordinates and drawn size. The animation operations forward to an
// animated element (a movie or stop-motion sequence) and answer false, 0 or
// nothing while the image has none.

#include "Interfaces/2D/IGfxObject2D.h"

#include <memory>
#include <string>

namespace ox
{
class IGfxImage;

class IGfxImage2D : public IGfxObject2D
{
public:
    virtual const std::string& GetImageName() const = 0;
    virtual bool SetImageName(const std::string& name) = 0;
    // Top-left, top-right, bottom-left, bottom-right.
    virtual bool SetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                  const vec2& bottomRight) = 0;
    virtual bool SetTextureRect(float left, float top, float right, float bottom) = 0;
    virtual bool IsTextureRepeated() const = 0;
    virtual bool SetTextureRepeated(bool repeat) = 0;
    virtual float GetTextureWidth() const = 0;
    virtual float GetTextureHeight() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual bool SetSize(float width, float height) = 0;
    virtual bool HasImage() const = 0;
    virtual std::shared_ptr<IGfxImage> GetImage() const = 0;
    virtual bool Play(bool looped) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Unpause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsLooped() const = 0;
    virtual bool SetLooped(bool looped) = 0;
    virtual int GetFrameCount() const = 0;
    virtual int GetCurrentFrame() const = 0;
    virtual bool SetFrame(int frame) = 0;
    virtual bool HasLooped() const = 0;
    virtual bool HasEnded() const = 0;
    virtual float GetFrameTime(int frame) const = 0;
    virtual int GetFrameAtTime(float seconds) const = 0;
    virtual void SetAnimationDuration(float seconds) = 0;
    // 0 no element, 1 stop-motion, 2 movie.
    virtual int GetAnimationKind() const = 0;
    virtual void SetElementFlag(bool flag) = 0;
    virtual bool GetElementFlag() const = 0;
};
} // namespace ox
