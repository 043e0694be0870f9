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

std::shared_ptr<CSoundManager> SoundManager()
{
    CVell* core = ConsoleCore();
    return core ? core->GetSoundManager() : nullptr;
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
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->ReloadAllSounds();
}

void CSoundExec::logsounds()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->ToggleLogPlayingSounds();
}

void CSoundExec::logsounds(bool on)
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->SetLogPlayingSounds(on);
}

void CSoundExec::logwork()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->ToggleLogSoundWork();
}

void CSoundExec::logwork(bool on)
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->SetLogSoundWork(on);
}

void CSoundExec::loaddata()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->LoadSamples();
}

void CSoundExec::unloaddata()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->UnloadSamples();
}

void CSoundExec::setfilter(const std::string& filter)
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->SetSoundFilter(filter);
}

void CSoundExec::enablesounds()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->EnableSounds();
}

void CSoundExec::disablesounds()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->DisableSounds();
}

void CSoundExec::enablesoundsload()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->EnableSoundsLoad();
}

void CSoundExec::disablesoundsload()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->DisableSoundsLoad();
}

void CSoundExec::stats()
{
    if (std::shared_ptr<CSoundManager> sounds = SoundManager())
        sounds->DisplayStats();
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
