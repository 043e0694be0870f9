#pragma once
// The faces of a sound object: the sound-effect face and the music face, both
// over the operations every sound object has. Volume is a gain 0..1, pan -1
// (left)..1 (right), pitch a playback-rate factor 0.5..2, times float seconds.
#include <memory>
#include <string>

namespace ox
{
class ISfxBase
{
public:
    virtual ~ISfxBase() = default;
    virtual bool Load(const std::string& name) = 0;
    virtual void Unload() = 0;
    virtual bool Play(float start) = 0;
    virtual bool Resume() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Refresh() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLoaded() = 0;
    virtual bool IsLooped() = 0;
    virtual float GetDuration() = 0;
    virtual float GetPosition() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLooped(bool looped) = 0;
};

class ISoundLow : public virtual ISfxBase
{
public:
    virtual std::shared_ptr<ISoundLow> Clone() = 0;
};

class IMusicLow : public virtual ISfxBase
{
};
} // namespace ox
