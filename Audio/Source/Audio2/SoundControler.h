#pragma once
// The handle through which a sound object plays its sound buffer. Every
// operation takes the current audio system's lock; without a live audio system
// it does nothing and answers false or 0.
#include <cstdint>
#include <memory>

namespace ox
{
class cSoundBuffer;

class ISoundControler
{
public:
    virtual ~ISoundControler() = default;
    virtual bool PlayFrom(float seconds) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsLooped() = 0;
    virtual float GetDuration() = 0;
    virtual float GetPosition() = 0;
    virtual uint32_t GetPositionBytes() = 0;
    virtual float GetSpeed() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
    // Nothing in the engine asks for ranges; always false.
    virtual bool QueryRange(int first, int second) = 0;
};

class cSoundControler final : public ISoundControler
{
public:
    explicit cSoundControler(std::shared_ptr<cSoundBuffer> buffer) : m_Buffer(std::move(buffer)) {}
    ~cSoundControler() override;
    bool PlayFrom(float seconds) override;
    bool Play() override { return PlayFrom(0.0f); }
    void Stop() override;
    void SetVolume(float volume) override;
    void SetSpeed(float speed) override;
    void SetPan(float pan) override;
    void SetLooped(bool looped) override;
    bool IsPlaying() override;
    bool IsLooped() override;
    float GetDuration() override;
    float GetPosition() override;
    uint32_t GetPositionBytes() override;
    float GetSpeed() override;
    float GetPan() override;
    float GetVolume() override;
    bool QueryRange(int first, int second) override;

    const std::shared_ptr<cSoundBuffer>& GetBuffer() const { return m_Buffer; }

private:
    std::shared_ptr<cSoundBuffer> m_Buffer;
};
} // namespace ox
