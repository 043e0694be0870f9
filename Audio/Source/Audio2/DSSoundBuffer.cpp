#include "Audio2/DSSoundBuffer.h"
#include "Audio2/DSAudioSystem.h"
#include "Audio2/Decoder.h"
#include "Audio2/SoftwareMixer.h"
#include "Audio2/VirtualSecondaryBuffer.h"
#include "Utilities/Log.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace ox
{
namespace
{
std::atomic<float> g_MasterGain{1.0f};

CSoftwareMixer* MixerOf(cAudioSystem* system)
{
    auto* ds = dynamic_cast<cDSAudioSystem*>(system);
    return ds ? ds->GetMixer() : nullptr;
}

// -1000 x ln(1 / x): 1/x in single precision, the logarithm in double rounded
// to single, the product in single, truncated toward zero.
int32_t Attenuation(float x)
{
    float inverse = 1.0f / x;
    float logarithm = float(std::log(double(inverse)));
    float product = 1000.0f * logarithm;
    if (!(product < 2.0e9f)) // saturate (and NaN) instead of wrapping
        return INT32_MAX;
    return int32_t(product);
}

uint32_t SaturateToU32(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 4294967295.0 ? UINT32_MAX : uint32_t(value);
}
} // namespace

int32_t cDSSoundBuffer::GainToHundredthsOfDecibel(float gain)
{
    if (!(gain > 0.0f))
        return CVirtualSecondaryBuffer::kMinVolume;
    int32_t attenuation = Attenuation(gain);
    return attenuation == INT32_MAX ? INT32_MIN : -attenuation;
}

int32_t cDSSoundBuffer::PanToHundredthsOfDecibel(float pan)
{
    if (pan < 0.0f)
        return -PanToHundredthsOfDecibel(-pan);
    if (pan >= 1.0f)
        return CVirtualSecondaryBuffer::kMaxPan;
    return Attenuation(1.0f - pan);
}

void cDSSoundBuffer::SetMasterGain(float gain)
{
    g_MasterGain = gain;
}

float cDSSoundBuffer::GetMasterGain()
{
    return g_MasterGain;
}

std::shared_ptr<cSoundBuffer> cDSSoundBuffer::Duplicate(cAudioSystem* system)
{
    CSoftwareMixer* mixer = MixerOf(system);
    if (!m_Hardware || !mixer)
        return {};
    auto copy = std::make_shared<cDSSoundBuffer>();
    if (m_Streamed)
    {
        // A streamed duplicate needs its own ring and decoder: the same file
        // loaded again as a new streamed buffer.
        if (!copy->Load(m_Name, true, system))
            return {};
        return copy;
    }
    copy->CopyLoadedStateFrom(*this);
    copy->m_Hardware = mixer->DuplicateBuffer(*m_Hardware);
    copy->ApplyVolume();
    return copy;
}

void cDSSoundBuffer::Release()
{
    m_Hardware.reset();
    m_HalfToWaitFor = 0;
    m_SourcePosition[0] = m_SourcePosition[1] = 0;
    cSoundBuffer::Release();
}

bool cDSSoundBuffer::Create(uint32_t bytes, cAudioSystem* system, const WAVEFORMATEX& format)
{
    CSoftwareMixer* mixer = MixerOf(system);
    if (!mixer || m_Hardware)
        return false;
    uint32_t hardwareBytes = bytes + (bytes & 1);
    if (hardwareBytes < bytes)
        return false;
    m_Volume = 1.0f;
    m_Pan = 0.0f;
    m_Speed = 1.0f;
    m_Hardware = mixer->CreateBuffer(format, hardwareBytes);
    if (!m_Hardware)
        return false;
    m_HardwareBytes = hardwareBytes;
    m_SampleRate = format.nSamplesPerSec;
    ApplyVolume(); // a faded-out master silences new sounds too
    return true;
}

bool cDSSoundBuffer::LockRange(uint32_t offset, uint32_t bytes, uint8_t*& data)
{
    if (!m_Hardware || uint64_t(offset) + bytes > m_HardwareBytes)
        return false;
    uint32_t length = 0;
    if (!m_Hardware->Lock(offset, bytes, data, length))
        return false;
    if (length != bytes)
        OX_ASSERT_HANDLER("Audio/Source/Audio2/DSSound", __LINE__, "Lock", "Lenght == Bytes");
    return true;
}

uint32_t cDSSoundBuffer::Fill(uint32_t start, const std::shared_ptr<IDecoder>& decoder)
{
    uint8_t* data = nullptr;
    if (!LockRange(0, m_HardwareBytes, data))
        return 0;
    if (!decoder)
    {
        // Nothing can be decoded from there (a position at the sound's end):
        // the ring plays silence, not again what it held before.
        std::memset(data, 0, m_HardwareBytes);
        m_Hardware->Unlock();
        return 0;
    }
    m_SourcePosition[0] = start;
    m_SourcePosition[1] = start + m_HardwareBytes / 2;
    uint32_t delivered = 0;
    bool read = decoder->Read(data, m_HardwareBytes, delivered);
    delivered = std::min(delivered, m_HardwareBytes);
    std::memset(data + delivered, 0, m_HardwareBytes - delivered);
    m_Hardware->Unlock();
    if (!read)
        return 0;
    m_HalfToWaitFor = 1;
    return m_HardwareBytes;
}

bool cDSSoundBuffer::Refill()
{
    if (!m_Streamed || !m_Decoder || !m_Hardware || m_HardwareBytes < 2 * kRefillBytes)
        return false;
    uint32_t half = uint32_t((uint64_t(GetCursor()) * 2 / m_HardwareBytes) & 1);
    if (half != m_HalfToWaitFor)
        return false;
    uint32_t target = half ^ 1;
    uint8_t* data = nullptr;
    if (!LockRange(target * kRefillBytes, kRefillBytes, data))
        return false;
    m_SourcePosition[target] = m_DecodePosition;
    bool ended = false;
    bool decoded = DecodeInto(data, kRefillBytes, ended);
    m_Hardware->Unlock();
    if (!decoded)
        return false;
    if (ended && !m_Looped && target == 1)
        SetHardwareLooping(false);
    m_HalfToWaitFor = target;
    return true;
}

void cDSSoundBuffer::SetCursor(uint32_t bytes)
{
    if (m_Hardware)
        m_Hardware->SetCurrentPosition(bytes);
}

void cDSSoundBuffer::ApplyPan()
{
    if (m_Hardware)
        m_Hardware->SetPan(std::clamp(PanToHundredthsOfDecibel(m_Pan), -CVirtualSecondaryBuffer::kMaxPan,
                                      CVirtualSecondaryBuffer::kMaxPan));
}

void cDSSoundBuffer::ApplyVolume()
{
    // A level below the hardware's floor plays as silence instead of being
    // refused (which would keep the previous, louder level).
    if (m_Hardware)
        m_Hardware->SetVolume(std::max(GainToHundredthsOfDecibel(GetMasterGain() * m_Volume),
                                       CVirtualSecondaryBuffer::kMinVolume));
}

void cDSSoundBuffer::ApplyFrequency()
{
    if (m_Hardware)
        m_Hardware->SetFrequency(std::clamp(SaturateToU32(double(float(m_SampleRate) * m_Speed)),
                                            CVirtualSecondaryBuffer::kMinFrequency,
                                            CVirtualSecondaryBuffer::kMaxFrequency));
}

void cDSSoundBuffer::PlayHardware(bool looping)
{
    if (m_Hardware)
        m_Hardware->Play(looping);
}

void cDSSoundBuffer::StopHardware()
{
    if (!m_Hardware)
        return;
    m_Hardware->Stop();
    m_Hardware->SetCurrentPosition(0);
}

bool cDSSoundBuffer::IsHardwarePlaying()
{
    return m_Hardware && m_Hardware->IsPlaying();
}

uint32_t cDSSoundBuffer::GetCursor()
{
    return m_Hardware ? m_Hardware->GetCurrentPosition() : 0;
}

uint32_t cDSSoundBuffer::GetPlayPosition()
{
    uint32_t cursor = GetCursor();
    uint32_t half = m_HardwareBytes / 2;
    return cursor < half ? m_SourcePosition[0] + cursor : m_SourcePosition[1] + cursor - half;
}
} // namespace ox
