#pragma once
// One loaded sound and its streaming state. A sound up to 262,144 decoded bytes
// (or up to 5 MiB when streaming is not wanted) is decoded whole into its
// hardware buffer; a larger one plays from a 262,144-byte ring that the worker
// refills half by half. The hardware operations belong to the platform class.
#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IDecoder;
class cAudioSystem;
struct WAVEFORMATEX;

class cSoundBuffer
{
public:
    virtual ~cSoundBuffer() = default;
    virtual std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem* system) = 0;
    virtual void Release();
    virtual void Update();
    virtual bool QueryRange(int, int) { return false; }
    virtual bool Refill() = 0;
    virtual bool Create(uint32_t bytes, cAudioSystem* system, const WAVEFORMATEX& format) = 0;
    // Bytes written into the whole hardware buffer from the start byte on.
    virtual uint32_t Fill(uint32_t start, const std::shared_ptr<IDecoder>& decoder) = 0;
    virtual uint32_t FillFrom(uint32_t position);
    virtual void SetCursor(uint32_t bytes) = 0;
    virtual void ApplyPan() = 0;
    virtual void ApplyVolume() = 0;
    virtual void ApplyFrequency() = 0;
    virtual void PlayHardware(bool looping) = 0;
    virtual void StopHardware() = 0;
    virtual bool IsCreated() = 0;
    virtual bool IsHardwarePlaying() = 0;
    virtual uint32_t GetCursor() = 0;
    virtual uint32_t GetPlayPosition() = 0;

    bool Load(const std::string& name, bool streaming, cAudioSystem* system);
    std::shared_ptr<IDecoder> DecoderAt(uint32_t position);
    bool DecodeInto(uint8_t* destination, uint32_t size, bool& ended);
    bool StartPlayback();
    void StopPlayback();
    bool SetPosition(uint32_t offset);
    void SetLooped(bool looped);
    void SetHardwareLooping(bool looping);

    // What the controller reads and sets (under the system's lock).
    const std::string& GetName() const { return m_Name; }
    uint32_t GetTotalBytes() const { return m_TotalBytes; }
    uint32_t GetBytesPerSecond() const { return m_BytesPerSecond; }
    uint32_t GetHardwareBytes() const { return m_HardwareBytes; }
    bool IsStreamed() const { return m_Streamed; }
    bool IsLooped() const { return m_Looped; }
    bool IsHardwareLooping() const { return m_HardwareLooping; }
    bool IsPlayingFlag() const { return m_Playing; }
    void SetPlayingFlag(bool playing) { m_Playing = playing; }
    bool IsInActiveList() const { return m_InActiveList; }
    void SetInActiveList(bool in) { m_InActiveList = in; }
    float GetSpeed() const { return m_Speed; }
    float GetVolume() const { return m_Volume; }
    float GetPan() const { return m_Pan; }
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetVolume(float volume) { m_Volume = volume; }
    void SetPan(float pan) { m_Pan = pan; }

protected:
    // Copies what a duplicate shares with its original.
    void CopyLoadedStateFrom(const cSoundBuffer& other);

    std::string m_Name;
    std::shared_ptr<IDecoder> m_Decoder;
    uint32_t m_TotalBytes = 0;
    uint32_t m_DecodePosition = 0;
    uint32_t m_HardwareBytes = 0;
    uint32_t m_BytesPerSecond = 0;
    uint32_t m_SampleRate = 0;
    uint16_t m_BlockAlign = 0;
    float m_Speed = 1.0f;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
    bool m_Streamed = false;
    bool m_HardwareLooping = false;
    bool m_Looped = false;
    bool m_Playing = false;
    bool m_InActiveList = false;
};
} // namespace ox
