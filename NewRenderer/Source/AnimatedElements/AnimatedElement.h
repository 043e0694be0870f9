#pragma once

// What an image drawable shows instead of a still image when its name
// designates a movie or a stop-motion sequence. The base holds the play
// state, the frame counter, colour, texture rectangle and time scale; the
// owner's calls run hooks the concrete elements implement.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IRenderer;
class IAVSyncTimer;
class CGfxImage;

class CGfxAnimatedElement
{
public:
    enum EKind : int
    {
        KIND_STOP_MOTION = 1,
        KIND_MOVIE = 2,
    };

    CGfxAnimatedElement() = default;
    virtual ~CGfxAnimatedElement() = default;
    CGfxAnimatedElement(const CGfxAnimatedElement&) = delete;
    CGfxAnimatedElement& operator=(const CGfxAnimatedElement&) = delete;

    // A stop-motion element for a name holding ".vellimage" (when it opens),
    // else a movie element for a movie file name with a decoder; empty
    // otherwise. The owner's element flag is accepted and not used.
    static std::shared_ptr<CGfxAnimatedElement> Create(const std::string& name, bool elementFlag);

    bool Play(bool looped);
    bool Stop();
    // Time stands still while paused; both answer false when nothing changes.
    bool Pause();
    bool Unpause();
    bool Load();
    bool Unload();
    bool Update(float elapsed);
    bool PreRender(IRenderer* renderer);
    bool Render(IRenderer* renderer);
    bool SetColor(const color& value);
    bool SetTextureRect(const float rect[4]);
    bool SetCurrentFrame(uint32_t frame);
    bool SetLooped(bool looped);
    void SetDisabled(bool disabled) { m_Disabled = disabled; }

    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsLooped() const { return m_Looped; }
    bool HasLooped() const { return m_HasLooped; }
    bool HasEnded() const { return m_HasEnded; }
    bool HasFrameChanged() const { return m_FrameChanged; }
    bool IsDisabled() const { return m_Disabled; }
    bool IsLoaded() const { return m_Loaded; }
    uint32_t GetFrameCount() const { return m_FrameCount; }
    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    const color& GetColor() const { return m_Color; }
    const float* GetTextureRect() const { return m_TextureRect; }
    float GetTimeScale() const { return m_TimeScale; }

    virtual bool SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer);
    virtual float GetFrameTime(uint32_t frame) const;
    virtual uint32_t GetFrameAtTime(float seconds) const;
    // Stretches the animation to last that long; a duration or total below
    // 0.0001 s keeps the time scale.
    virtual void SetAnimationDuration(float seconds);
    virtual std::shared_ptr<CGfxImage> GetFrameImage() const;
    // u0, v0, u1, v1.
    virtual void GetFrameRect(float rect[4]) const;
    virtual int GetKind() const = 0;
    virtual bool Open(const std::string& name) = 0;
    virtual void ReleaseDeviceData() {}
    virtual void RestoreDeviceData() {}

protected:
    virtual bool OnPlay() { return true; }
    virtual bool OnStop() { return true; }
    virtual bool OnSetCurrentFrame(uint32_t frame);
    virtual bool OnTextureRectChanged() { return true; }
    virtual bool OnColorChanged() { return true; }
    virtual bool OnLoad() { return true; }
    virtual bool OnUnload() { return true; }
    virtual bool OnUpdate(float elapsed)
    {
        (void)elapsed;
        return true;
    }
    virtual bool OnPreRender(IRenderer* renderer)
    {
        (void)renderer;
        return true;
    }
    virtual bool OnRender(IRenderer* renderer)
    {
        (void)renderer;
        return true;
    }

    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Looped = false;
    bool m_HasLooped = false;
    bool m_HasEnded = false;
    bool m_FrameChanged = false;
    bool m_Disabled = false;
    bool m_Loaded = false;
    uint32_t m_FrameCount = 0;
    uint32_t m_CurrentFrame = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_TextureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_TimeScale = 1.0f;
};
} // namespace ox
