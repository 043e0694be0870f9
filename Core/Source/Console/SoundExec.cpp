// "sound": the sound manager and the audio device's mute.

#include "Audio/SoundManager.h"
#include "Audio2/AudioDevice.h"
#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Console/ConsoleServices.h"
#include "Core/Vell.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr float kDefaultFade = 2.0f;
constexpr float kMaxFade = 100.0f;

// Runs one operation of the sound manager; nothing before it exists.
template <class R, class... A, class... V>
void WithSounds(R (CSoundManager::*operation)(A...), V... arguments)
{
    CVell* core = ConsoleCore();
    if (std::shared_ptr<CSoundManager> sounds = core ? core->GetSoundManager() : nullptr)
        ((*sounds).*operation)(arguments...);
}

std::shared_ptr<IAudioDevice> AudioDevice()
{
    CVell* core = ConsoleCore();
    return core ? core->GetAudioDevice() : nullptr;
}

// "nan" is a number text: a NaN fade would never end.
float ClampFade(float seconds)
{
    if (std::isnan(seconds) || seconds < 0.0f)
        return 0.0f;
    return seconds > kMaxFade ? kMaxFade : seconds;
}

const void* ConsoleRequester()
{
    return reinterpret_cast<const void*>(CSoundExec::kMuteRequester);
}
} // namespace

void CSoundExec::mute()
{
    mute(kDefaultFade);
}

void CSoundExec::mute(float seconds)
{
    if (std::shared_ptr<IAudioDevice> device = AudioDevice())
        device->Mute(ConsoleRequester(), ClampFade(seconds));
}

void CSoundExec::unmute()
{
    unmute(kDefaultFade);
}

void CSoundExec::unmute(float seconds)
{
    if (std::shared_ptr<IAudioDevice> device = AudioDevice())
        device->Unmute(ConsoleRequester(), ClampFade(seconds));
}

void CSoundExec::reloadsounds()
{
    WithSounds(&CSoundManager::ReloadAllSounds);
}

void CSoundExec::logsounds()
{
    WithSounds(&CSoundManager::ToggleLogPlayingSounds);
}

void CSoundExec::logsounds(bool on)
{
    WithSounds(&CSoundManager::SetLogPlayingSounds, on);
}

void CSoundExec::logwork()
{
    WithSounds(&CSoundManager::ToggleLogSoundWork);
}

void CSoundExec::logwork(bool on)
{
    WithSounds(&CSoundManager::SetLogSoundWork, on);
}

void CSoundExec::loaddata()
{
    WithSounds(&CSoundManager::LoadSamples);
}

void CSoundExec::unloaddata()
{
    WithSounds(&CSoundManager::UnloadSamples);
}

void CSoundExec::setfilter(const std::string& filter)
{
    WithSounds(&CSoundManager::SetSoundFilter, filter);
}

void CSoundExec::enablesounds()
{
    WithSounds(&CSoundManager::EnableSounds);
}

void CSoundExec::disablesounds()
{
    WithSounds(&CSoundManager::DisableSounds);
}

void CSoundExec::enablesoundsload()
{
    WithSounds(&CSoundManager::EnableSoundsLoad);
}

void CSoundExec::disablesoundsload()
{
    WithSounds(&CSoundManager::DisableSoundsLoad);
}

void CSoundExec::stats()
{
    WithSounds(&CSoundManager::DisplayStats);
}

OX_RTTI_IMPLEMENT(CSoundExec, "CSoundExec", console::kCommandClassFlags)

bool CSoundExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    type->SetAliasName("sound");
    AddCommand<void()>(type, "mute", &mute);
    AddCommand<void(float)>(type, "mute", &mute);
    AddCommand<void()>(type, "unmute", &unmute);
    AddCommand<void(float)>(type, "unmute", &unmute);
    AddCommand<void()>(type, "reloadsounds", &reloadsounds);
    AddCommand<void()>(type, "logsounds", &logsounds);
    AddCommand<void(bool)>(type, "logsounds", &logsounds);
    AddCommand<void()>(type, "logwork", &logwork);
    AddCommand<void(bool)>(type, "logwork", &logwork);
    AddCommand<void()>(type, "loaddata", &loaddata);
    AddCommand<void()>(type, "unloaddata", &unloaddata);
    AddCommand<void(const std::string&)>(type, "setfilter", &setfilter);
    AddCommand<void()>(type, "enablesounds", &enablesounds);
    AddCommand<void()>(type, "disablesounds", &disablesounds);
    AddCommand<void()>(type, "enablesoundsload", &enablesoundsload);
    AddCommand<void()>(type, "disablesoundsload", &disablesoundsload);
    AddCommand<void()>(type, "stats", &stats);
    return true;
}
} // namespace ox
