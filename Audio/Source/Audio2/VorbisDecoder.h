#pragma once
// Ogg Vorbis files through libvorbisfile, decoded to 16-bit signed
// little-endian samples.
#include "Audio2/DecoderBase.h"
#include "Audio2/WaveFormat.h"

namespace ox
{
struct SVorbisState;

class cVorbisDecoder final : public cDecoderBase
{
public:
    cVorbisDecoder();
    ~cVorbisDecoder() override;
    std::shared_ptr<IDecoder> Clone() override { return std::make_shared<cVorbisDecoder>(); }
    bool Probe(const std::shared_ptr<IAudioFile>& file) override;
    bool Init(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, uint32_t bytes, uint32_t& delivered) override;
    bool Seek(uint32_t position) override;
    uint32_t GetPosition() override;
    uint32_t GetSize() override { return m_TotalBytes; }
    const WAVEFORMATEX* GetFormat() override { return m_Open ? &m_Format : nullptr; }
    std::string GetName() override { return "OGG Vorbis Decoder"; }

private:
    std::unique_ptr<SVorbisState> m_State;
    std::shared_ptr<IAudioFile> m_File;
    WAVEFORMATEX m_Format;
    uint32_t m_TotalBytes = 0;
    bool m_Open = false;
};
} // namespace ox
