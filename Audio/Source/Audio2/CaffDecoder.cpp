#include "Audio2/CaffDecoder.h"
#include "Audio2/AlacDecoder.h"
#include "Audio2/AudioFile.h"
#include "Audio2/IMA4/IMA4Decoder.h"
#include "Utilities/Log.h"
#include <algorithm>
#include <cstring>
#include <neaacdec.h>

namespace ox
{
namespace
{
constexpr uint32_t FourCC(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}
constexpr uint32_t kAlac = FourCC("alac");
constexpr uint32_t kAac = FourCC("aac ");
constexpr uint32_t kIma4 = FourCC("ima4");
// Sample rates and frames per packet this decoder takes (far beyond any real file).
constexpr uint32_t kMaxSampleRate = 384000;
constexpr uint32_t kMaxFramesPerPacket = 1u << 20;
constexpr uint32_t kIma4PassBytes = 32768;

uint32_t BE32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint64_t BE64(const uint8_t* p)
{
    return uint64_t(BE32(p)) << 32 | BE32(p + 4);
}

bool ReadExact(IAudioFile& file, void* buffer, uint32_t bytes)
{
    return bytes == 0 || (bytes <= uint32_t(INT32_MAX) && file.Read(buffer, int(bytes)) == int(bytes));
}

bool SkipBytes(IAudioFile& file, uint64_t bytes)
{
    return bytes <= uint64_t(INT32_MAX) && file.Skip(int(bytes));
}

bool ReadHeader(IAudioFile& file)
{
    uint8_t header[8];
    return ReadExact(file, header, 8) && BE32(header) == FourCC("caff") && header[4] == 0 && header[5] == 1 &&
           header[6] == 0 && header[7] == 0;
}

// One packet size of the table: 7 bits a byte, most significant first, at
// most 5 bytes, within 32 bits.
bool ReadVarInt(const uint8_t*& p, const uint8_t* end, uint32_t& value)
{
    uint64_t result = 0;
    for (int i = 0; i < 5; ++i)
    {
        if (p >= end)
            return false;
        uint8_t byte = *p++;
        result = result << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
        {
            if (result > UINT32_MAX)
                return false;
            value = uint32_t(result);
            return true;
        }
    }
    return false;
}

bool ReadPacketTable(IAudioFile& file, SCaffInitData& data)
{
    // Every entry takes at least one byte of the table.
    if (data.m_NumberPackets < 0 || uint64_t(data.m_NumberPackets) > data.m_PacketTableBytes)
        return false;
    std::vector<uint8_t> table(data.m_PacketTableBytes);
    if (!ReadExact(file, table.data(), data.m_PacketTableBytes))
        return false;
    size_t count = size_t(data.m_NumberPackets);
    data.m_PacketSizes.resize(count);
    data.m_PacketOffsets.resize(count);
    const uint8_t* p = table.data();
    const uint8_t* end = p + table.size();
    uint64_t offset = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (!ReadVarInt(p, end, data.m_PacketSizes[i]) || offset > UINT32_MAX)
            return false;
        data.m_PacketOffsets[i] = uint32_t(offset);
        offset += data.m_PacketSizes[i];
    }
    return true;
}

// The chunks from the file's position on. Every chunk must lie inside the file.
bool WalkChunks(IAudioFile& file, SCaffInitData& data, bool readTables)
{
    const int64_t fileSize = file.GetSize();
    while (int64_t(file.GetPosition()) < fileSize - 1)
    {
        uint8_t header[12];
        if (!ReadExact(file, header, 12))
            return false;
        uint32_t type = BE32(header);
        uint64_t size64 = BE64(header + 4);
        uint32_t position = uint32_t(file.GetPosition());
        uint64_t remaining = uint64_t(fileSize) - position;
        // The last chunk may be "data" of unknown size (all ones): up to the end.
        uint64_t size = (type == FourCC("data") && size64 == UINT64_MAX) ? remaining : (size64 & 0xFFFFFFFFu);
        if (size > remaining)
            return false;
        switch (type)
        {
        case FourCC("desc"):
        {
            uint8_t desc[32];
            if (size < 32 || !ReadExact(file, desc, 32) || !SkipBytes(file, size - 32))
                return false;
            uint64_t rateBits = BE64(desc);
            std::memcpy(&data.m_Format.m_SampleRate, &rateBits, sizeof(double));
            data.m_Format.m_FormatID = BE32(desc + 8);
            data.m_Format.m_FormatFlags = BE32(desc + 12);
            data.m_Format.m_BytesPerPacket = BE32(desc + 16);
            data.m_Format.m_FramesPerPacket = BE32(desc + 20);
            data.m_Format.m_ChannelsPerFrame = BE32(desc + 24);
            data.m_Format.m_BitsPerChannel = BE32(desc + 28);
            data.m_HasDesc = true;
            break;
        }
        case FourCC("kuki"):
            data.m_HasCookie = true;
            data.m_CookieOffset = position;
            data.m_CookieSize = uint32_t(size);
            if (readTables)
            {
                data.m_Cookie.resize(size);
                if (!ReadExact(file, data.m_Cookie.data(), uint32_t(size)))
                    return false;
            }
            else if (!SkipBytes(file, size))
            {
                return false;
            }
            break;
        case FourCC("pakt"):
        {
            uint8_t pakt[24];
            if (size < 24 || !ReadExact(file, pakt, 24))
                return false;
            data.m_HasPacketTable = true;
            data.m_PacketTableBytes = uint32_t(size - 24);
            data.m_NumberPackets = int64_t(BE64(pakt));
            data.m_NumberValidFrames = int64_t(BE64(pakt + 8));
            data.m_PrimingFrames = int32_t(BE32(pakt + 16));
            data.m_RemainderFrames = int32_t(BE32(pakt + 20));
            data.m_PacketTableOffset = position + 24;
            if (readTables ? !ReadPacketTable(file, data) : !SkipBytes(file, data.m_PacketTableBytes))
                return false;
            break;
        }
        case FourCC("data"):
            if (size < 4)
                return false;
            data.m_HasData = true;
            data.m_DataPos = position + 4;
            data.m_DataBytes = uint32_t(size - 4);
            if (!SkipBytes(file, size))
                return false;
            break;
        default:
            if (!SkipBytes(file, size))
                return false;
            break;
        }
    }
    return true;
}

// The AudioSpecificConfig inside an MPEG-4 elementary stream descriptor: the
// decoder-specific information (tag 5) of the decoder configuration (tag 4).
bool FindAudioSpecificConfig(const std::vector<uint8_t>& cookie, std::vector<uint8_t>& config)
{
    size_t p = 0;
    const size_t end = cookie.size();
    auto readLength = [&](uint32_t& length)
    {
        length = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (p >= end)
                return false;
            uint8_t byte = cookie[p++];
            length = length << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return true;
    };
    while (p < end)
    {
        uint8_t tag = cookie[p++];
        uint32_t length = 0;
        if (!readLength(length))
            return false;
        if (tag == 3) // elementary stream: its id, flags and optional fields, then nested descriptors
        {
            if (end - p < 3)
                return false;
            uint8_t flags = cookie[p + 2];
            p += 3;
            if (flags & 0x80)
                p += 2;
            if (flags & 0x40)
            {
                if (p >= end)
                    return false;
                p += 1 + cookie[p];
            }
            if (flags & 0x20)
                p += 2;
            continue;
        }
        if (tag == 4) // decoder configuration: 13 bytes, then nested descriptors
        {
            p += 13;
            continue;
        }
        if (length > end - p)
            return false;
        if (tag == 5)
        {
            config.assign(cookie.begin() + ptrdiff_t(p), cookie.begin() + ptrdiff_t(p + length));
            return !config.empty();
        }
        p += length;
    }
    return false;
}

// An AAC LC configuration from the description: object type 2, the rate's
// index and the channel count.
bool BuildAudioSpecificConfig(uint32_t rate, uint32_t channels, std::vector<uint8_t>& config)
{
    static const uint32_t kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                      22050, 16000, 12000, 11025, 8000,  7350};
    uint32_t index = 0;
    while (index < 13 && kRates[index] != rate)
        ++index;
    if (index == 13 || channels < 1 || channels > 7)
        return false;
    uint16_t bits = uint16_t(2u << 11 | index << 7 | channels << 3);
    config = {uint8_t(bits >> 8), uint8_t(bits)};
    return true;
}

void ReportRead(const char* condition)
{
    OX_ASSERT_HANDLER("Audio/Source/Audio2/CaffDecoder", __LINE__, "Read", condition);
}
} // namespace

cCaffDecoder::cCaffDecoder() = default;

cCaffDecoder::~cCaffDecoder()
{
    Close();
}

bool cCaffDecoder::Probe(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    int position = file->GetPosition();
    SCaffInitData data;
    bool accepted = ReadHeader(*file) && WalkChunks(*file, data, false) && data.m_HasDesc;
    if (accepted)
    {
        uint32_t id = data.m_Format.m_FormatID;
        if (id == kAlac)
        {
            accepted = data.m_HasCookie && data.m_HasPacketTable && data.m_HasData;
            if (accepted)
            {
                std::vector<uint8_t> cookie(data.m_CookieSize);
                ALACSpecificConfig config;
                accepted = file->SetPosition(int(data.m_CookieOffset)) != -1 &&
                           ReadExact(*file, cookie.data(), data.m_CookieSize) &&
                           ALACParseMagicCookie(cookie.data(), data.m_CookieSize, config) == kALAC_NoError;
            }
        }
        else
        {
            accepted = id == kAac || id == kIma4;
        }
    }
    file->SetPosition(position);
    return accepted;
}

bool cCaffDecoder::Init(const std::shared_ptr<IAudioFile>& file)
{
    if (!file || m_Open)
        return false;
    int position = file->GetPosition();
    m_File = file;
    m_CaffInitData = {};
    const SCaffFormat& desc = m_CaffInitData.m_Format;
    bool ok = ReadHeader(*file) && WalkChunks(*file, m_CaffInitData, true) && m_CaffInitData.m_HasDesc &&
              desc.m_FramesPerPacket != 0 && desc.m_FramesPerPacket <= kMaxFramesPerPacket &&
              desc.m_SampleRate >= 1.0 && desc.m_SampleRate <= double(kMaxSampleRate);
    m_Format = {};
    if (ok)
    {
        m_Format.nSamplesPerSec = uint32_t(desc.m_SampleRate);
        if (desc.m_FormatID == kAlac)
            ok = InitAlac();
        else if (desc.m_FormatID == kIma4)
            ok = InitIma4();
        else if (desc.m_FormatID == kAac)
            ok = InitAac();
        else
            ok = false;
    }
    if (ok)
    {
        m_Format.wFormatTag = WAVE_FORMAT_PCM;
        m_Format.nAvgBytesPerSec = m_Format.nSamplesPerSec * m_Format.nBlockAlign;
        m_Format.cbSize = 20;
        m_FrameWithinPacket = 0;
        m_PacketIndex = 0;
        m_Pending.assign(size_t(m_Format.nBlockAlign) * m_CaffInitData.m_Format.m_FramesPerPacket, 0);
        m_PendingOffset = uint32_t(m_Pending.size());
        ok = file->SetPosition(int(m_CaffInitData.m_DataPos)) != -1;
    }
    if (!ok)
    {
        Close();
        file->SetPosition(position);
        return false;
    }
    m_Open = true;
    return true;
}

namespace
{
// The packet table must describe packets inside the audio data.
bool PacketsInsideData(const SCaffInitData& data)
{
    if (!data.m_HasPacketTable || !data.m_HasData || data.m_PacketSizes.empty())
        return false;
    size_t last = data.m_PacketSizes.size() - 1;
    return uint64_t(data.m_PacketOffsets[last]) + data.m_PacketSizes[last] <= data.m_DataBytes;
}

bool FitsTotal(uint64_t bytes, uint32_t& total)
{
    if (bytes == 0 || bytes > UINT32_MAX)
        return false;
    total = uint32_t(bytes);
    return true;
}
} // namespace

bool cCaffDecoder::InitAlac()
{
    SCaffInitData& data = m_CaffInitData;
    if (!data.m_HasCookie || !PacketsInsideData(data))
        return false;
    auto decoder = std::make_shared<ALACDecoder>();
    if (decoder->Init(data.m_Cookie.data(), uint32_t(data.m_Cookie.size())) != kALAC_NoError)
        return false;
    const ALACSpecificConfig& config = decoder->mConfig;
    uint32_t channels = data.m_Format.m_ChannelsPerFrame;
    if (channels != config.numChannels || data.m_NumberValidFrames < 0 ||
        uint64_t(data.m_NumberValidFrames) > UINT32_MAX)
        return false;
    m_AlacDecoder = decoder;
    m_PacketLimit = uint32_t(data.m_PacketSizes.size());
    m_Format.nChannels = uint16_t(channels);
    m_Format.wBitsPerSample = config.bitDepth;
    m_Format.nBlockAlign = uint16_t(channels * (config.bitDepth / 8));
    return FitsTotal(uint64_t(data.m_NumberValidFrames) * (config.bitDepth / 8) * channels, m_TotalBytes);
}

bool cCaffDecoder::InitIma4()
{
    SCaffInitData& data = m_CaffInitData;
    const SCaffFormat& desc = data.m_Format;
    // One 34-byte block per channel and 64 frames a packet, mono or stereo:
    // anything else would divide by zero or overrun the pass buffers.
    if (!data.m_HasData || desc.m_ChannelsPerFrame < 1 || desc.m_ChannelsPerFrame > 2 ||
        desc.m_FramesPerPacket != kIma4FramesPerPacket ||
        desc.m_BytesPerPacket != kIma4BlockBytes * desc.m_ChannelsPerFrame)
        return false;
    m_PacketLimit = data.m_DataBytes / desc.m_BytesPerPacket;
    m_Format.nChannels = uint16_t(desc.m_ChannelsPerFrame);
    m_Format.wBitsPerSample = 16;
    m_Format.nBlockAlign = uint16_t(desc.m_ChannelsPerFrame * 2);
    return FitsTotal(uint64_t(desc.m_FramesPerPacket) * desc.m_ChannelsPerFrame * 2 * m_PacketLimit,
                     m_TotalBytes);
}

bool cCaffDecoder::InitAac()
{
    SCaffInitData& data = m_CaffInitData;
    SCaffFormat& desc = data.m_Format;
    uint32_t channels = desc.m_ChannelsPerFrame;
    if (!PacketsInsideData(data) || channels < 1 || channels > 2)
        return false;
    int64_t frames = data.m_NumberValidFrames - int64_t(data.m_RemainderFrames);
    if (frames <= 0 || !FitsTotal(uint64_t(frames) * channels * 2, m_TotalBytes))
        return false;
    m_PacketLimit = uint32_t(data.m_PacketSizes.size());
    m_Format.nChannels = uint16_t(channels);
    m_Format.wBitsPerSample = 16;
    m_Format.nBlockAlign = uint16_t(channels * 2);

    std::vector<uint8_t> config;
    if (!(data.m_HasCookie && FindAudioSpecificConfig(data.m_Cookie, config)) &&
        !BuildAudioSpecificConfig(m_Format.nSamplesPerSec, channels, config))
        return false;
    NeAACDecHandle handle = NeAACDecOpen();
    if (!handle)
        return false;
    m_AacDecoder = handle;
    NeAACDecConfigurationPtr settings = NeAACDecGetCurrentConfiguration(handle);
    settings->defSampleRate = m_Format.nSamplesPerSec;
    settings->outputFormat = FAAD_FMT_16BIT;
    NeAACDecSetConfiguration(handle, settings);
    unsigned long rate = 0;
    unsigned char decodedChannels = 0;
    if (NeAACDecInit2(handle, config.data(), (unsigned long)config.size(), &rate, &decodedChannels) < 0)
        return false;
    if (rate == m_Format.nSamplesPerSec)
        return true;
    // Low-rate streams are decoded at twice their rate (implicit SBR).
    if (rate == 2ull * m_Format.nSamplesPerSec && desc.m_FramesPerPacket <= kMaxFramesPerPacket / 2 &&
        FitsTotal(uint64_t(m_TotalBytes) * 2, m_TotalBytes))
    {
        m_Format.nSamplesPerSec *= 2;
        desc.m_FramesPerPacket *= 2;
        return true;
    }
    OX_LOG_ERROR("ox::cCaffDecoder::Init", 0, "Decoder sample rate != file header sample rate -> %d != %d",
                 int(rate), int(m_Format.nSamplesPerSec));
    return false;
}

void cCaffDecoder::Close()
{
    m_Open = false;
    m_File.reset();
    m_AlacDecoder.reset();
    m_TotalBytes = 0;
    m_PacketIndex = 0;
    m_PacketLimit = 0;
    m_FrameWithinPacket = 0;
    m_Pending.clear();
    m_PendingOffset = 0;
    if (m_AacDecoder)
        NeAACDecClose(static_cast<NeAACDecHandle>(m_AacDecoder));
    m_AacDecoder = nullptr;
    m_CaffInitData = {};
}

uint32_t cCaffDecoder::GetPosition()
{
    if (!m_Open)
        return 0;
    uint64_t frames =
        uint64_t(m_PacketIndex) * m_CaffInitData.m_Format.m_FramesPerPacket + m_FrameWithinPacket;
    uint64_t bytes = frames * m_Format.nBlockAlign - (m_Pending.size() - m_PendingOffset);
    return uint32_t(std::min<uint64_t>(bytes, m_TotalBytes));
}

bool cCaffDecoder::Seek(uint32_t position)
{
    if (!m_File || !m_Open || position >= m_TotalBytes)
        return false;
    if (position == GetPosition())
        return true; // already there: decoding runs on without a break
    const uint32_t framesPerPacket = m_CaffInitData.m_Format.m_FramesPerPacket;
    uint32_t frames = position / m_Format.nBlockAlign;
    uint32_t packet = frames / framesPerPacket;
    if (packet >= m_PacketLimit)
        return false;
    uint64_t offset = m_CaffInitData.m_DataPos;
    if (m_CaffInitData.m_Format.m_FormatID == kIma4)
        offset += uint64_t(packet) * m_CaffInitData.m_Format.m_BytesPerPacket;
    else
        offset += m_CaffInitData.m_PacketOffsets[packet];
    m_PacketIndex = packet;
    m_FrameWithinPacket = frames % framesPerPacket;
    m_PendingOffset = uint32_t(m_Pending.size());
    return offset <= uint64_t(INT32_MAX) && m_File->SetPosition(int(offset)) != -1;
}

void cCaffDecoder::Deliver(const uint8_t* decoded, uint32_t available, uint8_t*& destination,
                           uint32_t& wanted)
{
    uint32_t take = std::min(available, wanted);
    std::memcpy(destination, decoded, take);
    destination += take;
    wanted -= take;
    uint32_t rest = available - take;
    if (rest > 0 && rest <= m_Pending.size())
    {
        m_PendingOffset = uint32_t(m_Pending.size()) - rest;
        std::memcpy(m_Pending.data() + m_PendingOffset, decoded + take, rest);
    }
}

bool cCaffDecoder::ReadPacket(uint8_t* buffer, uint32_t capacity, uint32_t& size)
{
    size = m_CaffInitData.m_PacketSizes[m_PacketIndex];
    if (size > capacity)
    {
        ReportRead("CurPacketSize <= MaxBytesPerPacket");
        return false;
    }
    ++m_PacketIndex;
    return ReadExact(*m_File, buffer, size);
}

bool cCaffDecoder::Read(void* destination, uint32_t bytes, uint32_t& delivered)
{
    delivered = 0;
    if (!m_Open || !destination)
        return false;
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t wanted = bytes;
    // What the last read left of its packet comes first.
    uint32_t pending = uint32_t(m_Pending.size()) - m_PendingOffset;
    if (pending > 0)
    {
        uint32_t take = std::min(pending, wanted);
        std::memcpy(out, m_Pending.data() + m_PendingOffset, take);
        m_PendingOffset += take;
        out += take;
        wanted -= take;
    }
    const uint32_t skip = m_FrameWithinPacket * m_Format.nBlockAlign;
    bool ok = true;
    if (wanted > 0)
    {
        uint32_t id = m_CaffInitData.m_Format.m_FormatID;
        if (id == kAlac)
            ok = ReadAlac(out, wanted, skip);
        else if (id == kAac)
            ok = ReadAac(out, wanted, skip);
        else
            ok = ReadIma4(out, wanted, skip);
        m_FrameWithinPacket = 0;
    }
    delivered = uint32_t(out - static_cast<uint8_t*>(destination));
    return ok;
}

bool cCaffDecoder::ReadAlac(uint8_t*& out, uint32_t& wanted, uint32_t skip)
{
    const uint32_t framesPerPacket = m_CaffInitData.m_Format.m_FramesPerPacket;
    const uint32_t capacity = m_Format.nBlockAlign * framesPerPacket + 512;
    const uint32_t scratchBytes = m_AlacDecoder->GetScratchBytes() + 1024;
    CScratchBuffer input(capacity), output(capacity), scratch(scratchBytes);
    if (!input.Get() || !output.Get() || !scratch.Get())
        return false;
    while (wanted > 0)
    {
        if (m_PacketIndex >= m_PacketLimit)
            break;
        uint32_t size = 0;
        if (!ReadPacket(input.Get(), capacity, size))
            return false;
        uint32_t frames = 0;
        if (m_AlacDecoder->Decode(input.Get(), size, output.Get(), framesPerPacket, m_Format.nChannels,
                                  scratch.Get(), scratchBytes, frames) != kALAC_NoError)
            return false;
        uint32_t decoded = m_Format.nBlockAlign * frames;
        if (decoded <= skip)
            return false;
        Deliver(output.Get() + skip, decoded - skip, out, wanted);
        skip = 0;
    }
    return true;
}

bool cCaffDecoder::ReadAac(uint8_t*& out, uint32_t& wanted, uint32_t skip)
{
    const uint32_t capacity = m_Format.nBlockAlign * m_CaffInitData.m_Format.m_FramesPerPacket + 512;
    CScratchBuffer input(capacity);
    if (!input.Get())
        return false;
    auto handle = static_cast<NeAACDecHandle>(m_AacDecoder);
    while (wanted > 0)
    {
        if (m_PacketIndex >= m_PacketLimit)
            break;
        const uint8_t* samples = nullptr;
        uint32_t decoded = 0;
        while (decoded == 0)
        {
            if (m_PacketIndex >= m_PacketLimit)
                return false;
            uint32_t size = 0;
            if (!ReadPacket(input.Get(), capacity, size))
                return false;
            NeAACDecFrameInfo info{};
            samples = static_cast<const uint8_t*>(NeAACDecDecode(handle, &info, input.Get(), size));
            if (info.error != 0)
                return false;
            if (info.bytesconsumed != size)
                ReportRead("info.bytesconsumed == CurPacketSize");
            // A channel count other than the file's would misread the layout.
            if (info.samples > 0 && (!samples || info.channels != m_Format.nChannels))
                return false;
            decoded = uint32_t(info.samples * 2);
        }
        if (decoded <= skip)
            return false;
        Deliver(samples + skip, decoded - skip, out, wanted);
        skip = 0;
    }
    return true;
}

bool cCaffDecoder::ReadIma4(uint8_t*& out, uint32_t& wanted, uint32_t skip)
{
    const SCaffFormat& desc = m_CaffInitData.m_Format;
    const uint32_t channels = m_Format.nChannels;
    CScratchBuffer input(kIma4PassBytes), output(kIma4PassBytes);
    if (!input.Get() || !output.Get())
        return false;
    const uint32_t packetBytes = desc.m_BytesPerPacket;
    const uint32_t outputPerPacket = m_Format.nBlockAlign * desc.m_FramesPerPacket;
    const uint32_t packetsPerPass = kIma4PassBytes / outputPerPacket;
    uint64_t framesWanted = uint64_t(m_FrameWithinPacket) + wanted / m_Format.nBlockAlign;
    uint64_t packetsNeeded = (framesWanted + desc.m_FramesPerPacket - 1) / desc.m_FramesPerPacket;
    while (wanted > 0)
    {
        if (m_PacketIndex >= m_PacketLimit)
            return false;
        uint32_t n =
            uint32_t(std::min<uint64_t>({packetsPerPass, packetsNeeded, m_PacketLimit - m_PacketIndex}));
        if (n == 0)
            n = 1; // a request shorter than one frame still needs its packet
        if ((uint32_t(m_File->GetPosition()) - m_CaffInitData.m_DataPos) % packetBytes != 0)
            ReportRead("(m_pFile->GetPosition()-m_CaffInitData.m_DataPos) % "
                       "m_CaffInitData.m_Format.m_BytesPerPacket == 0");
        uint32_t readBytes = n * packetBytes;
        if (!ReadExact(*m_File, input.Get(), readBytes))
            return false;
        m_PacketIndex += n;
        packetsNeeded -= std::min<uint64_t>(packetsNeeded, n);
        const uint8_t* inputEnd = input.Get() + readBytes;
        auto* samples = reinterpret_cast<int16_t*>(output.Get());
        const int16_t* outputEnd = samples + kIma4PassBytes / 2;
        uint32_t decoded = 0;
        for (uint32_t channel = channels; channel-- > 0;)
            decoded += DecodeChannelSInt16(channels, channel, n, input.Get(), samples, inputEnd, outputEnd);
        if (decoded > skip)
            Deliver(output.Get() + skip, decoded - skip, out, wanted);
        skip = decoded > skip ? 0 : skip - decoded;
    }
    return true;
}
} // namespace ox
