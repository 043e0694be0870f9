#pragma once
// Core Audio Format files with Apple Lossless, AAC (through FAAD2) or IMA4
// ADPCM data. Output: 16-bit for AAC and IMA4, the stream's own depth for
// Apple Lossless. Every size, count and offset of the file is checked against
// the file and the audio data before it is used.
#include "Audio2/DecoderBase.h"
#include "Audio2/WaveFormat.h"
#include <vector>

namespace ox
{
class ALACDecoder;

struct SCaffFormat
{
    double m_SampleRate = 0.0;
    uint32_t m_FormatID = 0;
    uint32_t m_FormatFlags = 0;
    uint32_t m_BytesPerPacket = 0;
    uint32_t m_FramesPerPacket = 0;
    uint32_t m_ChannelsPerFrame = 0;
    uint32_t m_BitsPerChannel = 0;
};

// What the chunk walk found.
struct SCaffInitData
{
    bool m_HasDesc = false;
    bool m_HasCookie = false;
    bool m_HasPacketTable = false;
    bool m_HasData = false;
    SCaffFormat m_Format;
    int64_t m_NumberPackets = 0;
    int64_t m_NumberValidFrames = 0;
    int32_t m_PrimingFrames = 0;
    int32_t m_RemainderFrames = 0;
    uint32_t m_PacketTableOffset = 0;
    uint32_t m_PacketTableBytes = 0;
    std::vector<uint32_t> m_PacketSizes;
    std::vector<uint32_t> m_PacketOffsets;
    uint32_t m_CookieOffset = 0;
    uint32_t m_CookieSize = 0;
    std::vector<uint8_t> m_Cookie;
    uint32_t m_DataPos = 0;
    uint32_t m_DataBytes = 0;
};

class cCaffDecoder final : public cDecoderBase
{
public:
    cCaffDecoder();
    ~cCaffDecoder() override;
    std::shared_ptr<IDecoder> Clone() override { return std::make_shared<cCaffDecoder>(); }
    bool Probe(const std::shared_ptr<IAudioFile>& file) override;
    bool Init(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, uint32_t bytes, uint32_t& delivered) override;
    bool Seek(uint32_t position) override;
    uint32_t GetPosition() override;
    uint32_t GetSize() override { return m_TotalBytes; }
    const WAVEFORMATEX* GetFormat() override { return m_Open ? &m_Format : nullptr; }
    std::string GetName() override { return "CAFF Decoder"; }

private:
    bool InitAlac();
    bool InitAac();
    bool InitIma4();
    // Each decodes packets into out until wanted is 0 or the packets end,
    // moving both on; skip bytes of the first packet are dropped.
    bool ReadAlac(uint8_t*& out, uint32_t& wanted, uint32_t skip);
    bool ReadAac(uint8_t*& out, uint32_t& wanted, uint32_t skip);
    bool ReadIma4(uint8_t*& out, uint32_t& wanted, uint32_t skip);
    bool ReadPacket(uint8_t* buffer, uint32_t capacity, uint32_t& size);
    // Copies decoded bytes after skip; what the request leaves over waits in
    // m_Pending for the next Read, so sequential reads lose nothing.
    void Deliver(const uint8_t* decoded, uint32_t available, uint8_t*& destination, uint32_t& wanted);

    std::shared_ptr<IAudioFile> m_File;
    WAVEFORMATEX m_Format;
    SCaffInitData m_CaffInitData;
    std::shared_ptr<ALACDecoder> m_AlacDecoder;
    void* m_AacDecoder = nullptr;
    uint32_t m_TotalBytes = 0;
    uint32_t m_FrameWithinPacket = 0;
    uint32_t m_PacketIndex = 0;
    uint32_t m_PacketLimit = 0;
    std::vector<uint8_t> m_Pending;
    uint32_t m_PendingOffset = 0;
    bool m_Open = false;
};
} // namespace ox
