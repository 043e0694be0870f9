#pragma once
// RIFF/WAVE files with PCM data; the file's own sample layout is passed on.
#include "Audio2/DecoderBase.h"
#include "Audio2/WaveFormat.h"

namespace ox
{
class cWaveDecoder final : public cDecoderBase
{
public:
    std::shared_ptr<IDecoder> Clone() override { return std::make_shared<cWaveDecoder>(); }
    bool Probe(const std::shared_ptr<IAudioFile>& file) override;
    bool Init(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, uint32_t bytes, uint32_t& delivered) override;
    bool Seek(uint32_t position) override;
    uint32_t GetPosition() override { return m_ReadPosition; }
    uint32_t GetSize() override { return m_SoundBytes; }
    const WAVEFORMATEX* GetFormat() override { return m_File ? &m_Format : nullptr; }
    std::string GetName() override { return "Wave Decoder"; }

private:
    std::shared_ptr<IAudioFile> m_File;
    WAVEFORMATEX m_Format;
    uint32_t m_SoundBytes = 0;
    uint32_t m_SoundDataPos = 0;
    uint32_t m_ReadPosition = 0;
};
} // namespace ox
