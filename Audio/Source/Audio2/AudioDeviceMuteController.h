#pragma once
// The mute bookkeeping both devices share: silence while any source asks for
// it. The first source's duration sets the speed of the fade-out; the fade-in
// runs over the longest duration any unmuting source gave.
#include "Audio2/AudioDevice.h"
#include <set>

namespace ox
{
class CAudioDeviceMuteController : public IAudioDevice
{
public:
    void Mute(const void* source, float seconds) override;
    void Unmute(const void* source, float seconds) override;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;

private:
    std::set<const void*> m_Sources;
    float m_FadeOutSeconds = 0.0f;
    float m_FadeInSeconds = 0.0f;
};

class CAudioDeviceCommon : public CAudioDeviceMuteController
{
};
} // namespace ox
