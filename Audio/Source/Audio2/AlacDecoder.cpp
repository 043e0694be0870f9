#include "Audio2/AlacDecoder.h"
#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
// Adaptive Golomb constants of the format.
constexpr uint32_t QBSHIFT = 9;
constexpr uint32_t QB = 1u << QBSHIFT;
constexpr uint32_t MMULSHIFT = 2;
constexpr uint32_t MDENSHIFT = QBSHIFT - MMULSHIFT - 1;
constexpr uint32_t MOFF = 1u << (MDENSHIFT - 2);
constexpr uint32_t BITOFF = 24;
constexpr uint32_t MAX_PREFIX_16 = 9;
constexpr uint32_t MAX_PREFIX_32 = 9;
constexpr uint32_t MAX_DATATYPE_BITS_16 = 16;
constexpr uint32_t N_MAX_MEAN_CLAMP = 0xffff;
constexpr uint32_t N_MEAN_CLAMP_VAL = 0xffff;

enum EElement : uint32_t
{
    ID_SCE = 0,
    ID_CPE = 1,
    ID_LFE = 3,
    ID_DSE = 4,
    ID_FIL = 6,
    ID_END = 7,
};

// Two's-complement arithmetic of 32-bit integers (wrapping, never undefined).
int32_t Add(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t Sub(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) - uint32_t(b));
}
int32_t Mul(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) * uint32_t(b));
}
int32_t Sign(int32_t i)
{
    return (i > 0) - (i < 0);
}
uint32_t Lead(uint32_t x)
{
    return x == 0 ? 32 : uint32_t(__builtin_clz(x));
}
uint32_t TopBits(uint32_t word, uint32_t count)
{
    return count == 0 ? 0 : word >> (32 - count);
}

// A bit reader over one packet; bits past its end read as 0 and are noticed.
class CBitReader
{
public:
    CBitReader(const uint8_t* data, uint32_t bytes) : m_Data(data), m_Bytes(bytes) {}
    // The 32 bits from a bit position on.
    uint32_t Peek32(uint64_t bitPos) const
    {
        uint64_t byte = bitPos >> 3;
        uint64_t word = 0;
        for (int i = 0; i < 5; ++i)
            word = word << 8 | (byte + uint64_t(i) < m_Bytes ? m_Data[byte + uint64_t(i)] : 0);
        return uint32_t(word >> (8 - (bitPos & 7)));
    }
    uint32_t Read(uint32_t count)
    {
        uint32_t value = TopBits(Peek32(m_Position), count);
        m_Position += count;
        return value;
    }
    void Skip(uint64_t bits) { m_Position += bits; }
    void ByteAlign() { m_Position = (m_Position + 7) & ~uint64_t(7); }
    uint64_t Position() const { return m_Position; }
    void SetPosition(uint64_t position) { m_Position = position; }
    bool Overrun() const { return m_Position > uint64_t(m_Bytes) * 8; }
    uint64_t SizeBits() const { return uint64_t(m_Bytes) * 8; }

private:
    const uint8_t* m_Data;
    uint32_t m_Bytes;
    uint64_t m_Position = 0;
};

struct SAgParams
{
    uint32_t mb0, pb, kb, wb;
};

// Zero-run lengths.
uint32_t DynGet(const CBitReader& reader, uint64_t& bitPos, uint32_t m, uint32_t k)
{
    uint32_t stream = reader.Peek32(bitPos);
    uint32_t pre = Lead(~stream);
    if (pre >= MAX_PREFIX_16)
    {
        bitPos += MAX_PREFIX_16;
        uint32_t result = TopBits(reader.Peek32(bitPos), MAX_DATATYPE_BITS_16);
        bitPos += MAX_DATATYPE_BITS_16;
        return result;
    }
    bitPos += pre + 1;
    stream <<= pre + 1;
    uint32_t v = TopBits(stream, k);
    bitPos += k;
    uint32_t result = pre * m + v - 1;
    if (v < 2)
    {
        result -= v - 1;
        bitPos -= 1;
    }
    return result;
}

// Residual magnitudes.
uint32_t DynGet32(const CBitReader& reader, uint64_t& bitPos, uint32_t m, uint32_t k, uint32_t maxBits)
{
    uint32_t stream = reader.Peek32(bitPos);
    uint32_t result = Lead(~stream);
    if (result >= MAX_PREFIX_32)
    {
        result = TopBits(reader.Peek32(bitPos + MAX_PREFIX_32), maxBits);
        bitPos += MAX_PREFIX_32 + maxBits;
        return result;
    }
    if (k == 1)
    {
        bitPos += result + 1;
        return result;
    }
    bitPos += result + 1;
    stream <<= result + 1;
    uint32_t v = TopBits(stream, k);
    bitPos += k - 1;
    result *= m;
    if (v >= 2)
    {
        result += v - 1;
        bitPos += 1;
    }
    return result;
}

bool DynDecomp(const SAgParams& params, CBitReader& reader, int32_t* out, uint32_t numSamples,
               uint32_t maxBits)
{
    uint64_t bitPos = reader.Position();
    const uint64_t maxPos = reader.SizeBits();
    uint32_t mb = params.mb0, zmode = 0, c = 0;
    while (c < numSamples)
    {
        if (bitPos >= maxPos)
            return false;
        uint32_t m = mb >> QBSHIFT;
        uint32_t k = std::min(31 - Lead(m + 3), params.kb);
        m = (1u << k) - 1;
        uint32_t n = DynGet32(reader, bitPos, m, k, maxBits);
        uint32_t ndecode = n + zmode;
        int32_t magnitude = int32_t((ndecode + 1) >> 1);
        out[c++] = (ndecode & 1) ? -magnitude : magnitude;
        mb = params.pb * (n + zmode) + mb - ((params.pb * mb) >> QBSHIFT);
        if (n > N_MAX_MEAN_CLAMP)
            mb = N_MEAN_CLAMP_VAL;
        zmode = 0;
        if ((mb << MMULSHIFT) < QB && c < numSamples)
        {
            zmode = 1;
            uint32_t kz = Lead(mb) - BITOFF + ((mb + MOFF) >> MDENSHIFT);
            uint32_t mz = (kz >= 32 ? 0xffffffffu : (1u << kz) - 1) & params.wb;
            uint32_t run = DynGet(reader, bitPos, mz, std::min(kz, 32u));
            if (run > numSamples - c)
                return false;
            std::fill(out + c, out + c + run, 0);
            c += run;
            if (run >= 65535)
                zmode = 0;
            mb = 0;
        }
    }
    reader.SetPosition(bitPos);
    return !reader.Overrun();
}

// The adaptive predictor; in and out may be the same buffer.
void UnpcBlock(const int32_t* pc1, int32_t* out, uint32_t num, int16_t* coefs, uint32_t numActive,
               uint32_t chanBits, uint32_t denShift)
{
    const uint32_t chanShift = 32 - chanBits;
    auto wrapToChannel = [chanShift](int32_t value)
    { return int32_t(uint32_t(value) << chanShift) >> chanShift; };
    const int32_t denHalf = denShift ? int32_t(1u << (denShift - 1)) : 0;
    if (num == 0)
        return;
    out[0] = pc1[0];
    if (numActive == 0)
    {
        if (pc1 != out)
            std::memmove(out + 1, pc1 + 1, (num - 1) * sizeof(int32_t));
        return;
    }
    if (numActive == 31)
    {
        int32_t previous = out[0];
        for (uint32_t j = 1; j < num; ++j)
        {
            previous = wrapToChannel(Add(pc1[j], previous));
            out[j] = previous;
        }
        return;
    }
    for (uint32_t j = 1; j <= numActive && j < num; ++j)
        out[j] = wrapToChannel(Add(pc1[j], out[j - 1]));
    const uint32_t lim = numActive + 1;
    for (uint32_t j = lim; j < num; ++j)
    {
        const int32_t* pout = out + j - 1;
        const int32_t top = out[j - lim];
        int32_t sum = 0;
        for (uint32_t k = 0; k < numActive; ++k)
            sum = Add(sum, Mul(coefs[k], Sub(*(pout - k), top)));
        int32_t del = pc1[j];
        int32_t del0 = del;
        int32_t sg = Sign(del);
        del = Add(del, Add(top, Add(sum, denHalf) >> denShift));
        out[j] = wrapToChannel(del);
        if (sg > 0)
        {
            for (int32_t k = int32_t(numActive) - 1; k >= 0; --k)
            {
                int32_t dd = Sub(top, *(pout - k));
                int32_t sgn = Sign(dd);
                coefs[k] = int16_t(coefs[k] - sgn);
                del0 = Sub(del0, Mul(int32_t(numActive) - k, Mul(sgn, dd) >> denShift));
                if (del0 <= 0)
                    break;
            }
        }
        else if (sg < 0)
        {
            for (int32_t k = int32_t(numActive) - 1; k >= 0; --k)
            {
                int32_t dd = Sub(top, *(pout - k));
                int32_t sgn = Sign(dd);
                coefs[k] = int16_t(coefs[k] + sgn);
                del0 = Sub(del0, Mul(int32_t(numActive) - k, Mul(-sgn, dd) >> denShift));
                if (del0 >= 0)
                    break;
            }
        }
    }
}

struct SChannelParams
{
    uint32_t mode, denShift, pbFactor, num;
    int16_t coefs[32];
};

void ReadChannelParams(CBitReader& reader, SChannelParams& params)
{
    uint32_t header = reader.Read(8);
    params.mode = header >> 4;
    params.denShift = header & 0xf;
    header = reader.Read(8);
    params.pbFactor = header >> 5;
    params.num = header & 0x1f;
    for (uint32_t i = 0; i < params.num; ++i)
        params.coefs[i] = int16_t(reader.Read(16));
}

bool DecompressChannel(const ALACSpecificConfig& config, CBitReader& reader, SChannelParams& params,
                       int32_t* predictor, int32_t* mix, uint32_t numSamples, uint32_t chanBits)
{
    SAgParams ag{config.mb, (uint32_t(config.pb) * params.pbFactor) / 4, std::min<uint32_t>(config.kb, 31),
                 (1u << std::min<uint32_t>(config.kb, 31)) - 1};
    if (!DynDecomp(ag, reader, predictor, numSamples, chanBits))
        return false;
    if (params.mode == 0)
    {
        UnpcBlock(predictor, mix, numSamples, params.coefs, params.num, chanBits, params.denShift);
    }
    else
    {
        UnpcBlock(predictor, predictor, numSamples, nullptr, 31, chanBits, 0);
        UnpcBlock(predictor, mix, numSamples, params.coefs, params.num, chanBits, params.denShift);
    }
    return true;
}

// A verbatim sample of chanBits bits, sign-extended.
int32_t ReadVerbatim(CBitReader& reader, uint32_t chanBits)
{
    uint32_t shift = 32 - chanBits;
    if (chanBits <= 16)
        return int32_t(reader.Read(chanBits) << shift) >> shift;
    int32_t value = int32_t(reader.Read(16) << 16) >> shift;
    return value | int32_t(reader.Read(chanBits - 16));
}

void WriteSample(uint8_t* out, int32_t value, uint32_t bytesPerSample)
{
    for (uint32_t b = 0; b < bytesPerSample; ++b)
        out[b] = uint8_t(uint32_t(value) >> (8 * b));
}
} // namespace

int32_t ALACParseMagicCookie(const uint8_t* cookie, uint32_t size, ALACSpecificConfig& config)
{
    if (!cookie)
        return kALAC_ParamError;
    // An atom header is 12 bytes: size, type and a further word.
    if (size >= 12 && std::memcmp(cookie + 4, "frma", 4) == 0)
    {
        cookie += 12;
        size -= 12;
    }
    if (size >= 12 && std::memcmp(cookie + 4, "alac", 4) == 0)
    {
        cookie += 12;
        size -= 12;
    }
    if (size < 24)
        return kALAC_ParamError;
    auto be32 = [](const uint8_t* p)
    { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
    config.frameLength = be32(cookie);
    config.compatibleVersion = cookie[4];
    config.bitDepth = cookie[5];
    config.pb = cookie[6];
    config.mb = cookie[7];
    config.kb = cookie[8];
    config.numChannels = cookie[9];
    config.maxRun = uint16_t(cookie[10] << 8 | cookie[11]);
    config.maxFrameBytes = be32(cookie + 12);
    config.avgBitRate = be32(cookie + 16);
    config.sampleRate = be32(cookie + 20);
    return kALAC_NoError;
}

int32_t ALACDecoder::Init(const uint8_t* cookie, uint32_t size)
{
    ALACSpecificConfig config;
    int32_t status = ALACParseMagicCookie(cookie, size, config);
    if (status != kALAC_NoError)
        return status;
    // Depths whose samples are whole bytes; frames a packet may hold.
    if (config.compatibleVersion != 0 ||
        (config.bitDepth != 16 && config.bitDepth != 24 && config.bitDepth != 32) ||
        config.frameLength == 0 || config.frameLength > (1u << 20) || config.numChannels < 1 ||
        config.numChannels > 2)
        return kALAC_ParamError;
    mConfig = config;
    return kALAC_NoError;
}

int32_t ALACDecoder::Decode(const uint8_t* packet, uint32_t packetBytes, uint8_t* output, uint32_t maxFrames,
                            uint32_t numChannels, uint8_t* scratch, uint32_t scratchBytes,
                            uint32_t& outFrames)
{
    outFrames = 0;
    const uint32_t frameLength = mConfig.frameLength;
    if (!packet || !output || !scratch || frameLength == 0 || scratchBytes < GetScratchBytes() ||
        numChannels < 1 || numChannels > 2)
        return kALAC_ParamError;
    int32_t* predictor = reinterpret_cast<int32_t*>(scratch);
    int32_t* mixU = predictor + frameLength;
    int32_t* mixV = mixU + frameLength;
    uint16_t* shiftBuffer = reinterpret_cast<uint16_t*>(predictor); // free once the predictor has run
    const uint32_t bytesPerSample = mConfig.bitDepth / 8;
    CBitReader reader(packet, packetBytes);
    uint32_t channelIndex = 0;
    for (;;)
    {
        if (reader.Overrun())
            return kALAC_ParamError;
        uint32_t tag = reader.Read(3);
        if (tag == ID_END)
            break;
        if (tag == ID_DSE)
        {
            reader.Read(4);
            bool align = reader.Read(1) != 0;
            uint32_t count = reader.Read(8);
            if (count == 255)
                count += reader.Read(8);
            if (align)
                reader.ByteAlign();
            reader.Skip(uint64_t(count) * 8);
            continue;
        }
        if (tag == ID_FIL)
        {
            uint32_t count = reader.Read(4);
            if (count == 15)
                count += reader.Read(8) - 1;
            reader.Skip(uint64_t(count) * 8);
            continue;
        }
        if (tag != ID_SCE && tag != ID_LFE && tag != ID_CPE)
            return kALAC_ParamError;
        const bool stereo = tag == ID_CPE;
        if (channelIndex + (stereo ? 2 : 1) > numChannels)
            return kALAC_ParamError;
        reader.Read(4); // element instance tag
        if (reader.Read(12) != 0)
            return kALAC_ParamError;
        uint32_t header = reader.Read(4);
        bool partialFrame = (header >> 3) != 0;
        uint32_t bytesShifted = (header >> 1) & 3;
        bool escape = (header & 1) != 0;
        if (bytesShifted == 3)
            return kALAC_ParamError;
        uint32_t numSamples = frameLength;
        if (partialFrame)
        {
            numSamples = reader.Read(16) << 16;
            numSamples |= reader.Read(16);
        }
        if (numSamples == 0 || numSamples > frameLength || numSamples > maxFrames)
            return kALAC_ParamError;
        int32_t mixBits = 0, mixRes = 0;
        const uint32_t shift = bytesShifted * 8;
        if (!escape)
        {
            if (shift >= mConfig.bitDepth)
                return kALAC_ParamError;
            SChannelParams u{}, v{};
            if (stereo)
            {
                mixBits = int32_t(reader.Read(8));
                mixRes = int8_t(reader.Read(8));
            }
            else
            {
                reader.Read(16); // mixing is for stereo only
            }
            ReadChannelParams(reader, u);
            if (stereo)
                ReadChannelParams(reader, v);
            uint64_t shiftPosition = reader.Position();
            reader.Skip(uint64_t(shift) * (stereo ? 2 : 1) * numSamples);
            uint32_t chanBits = mConfig.bitDepth - shift + (stereo ? 1 : 0);
            if (chanBits > 32)
                return kALAC_ParamError;
            if (!DecompressChannel(mConfig, reader, u, predictor, mixU, numSamples, chanBits))
                return kALAC_ParamError;
            if (stereo && !DecompressChannel(mConfig, reader, v, predictor, mixV, numSamples, chanBits))
                return kALAC_ParamError;
            if (shift)
            {
                CBitReader shiftReader = reader;
                shiftReader.SetPosition(shiftPosition);
                for (uint32_t i = 0; i < numSamples * (stereo ? 2 : 1); ++i)
                    shiftBuffer[i] = uint16_t(shiftReader.Read(shift));
            }
        }
        else
        {
            const uint32_t chanBits = mConfig.bitDepth;
            for (uint32_t i = 0; i < numSamples; ++i)
            {
                mixU[i] = ReadVerbatim(reader, chanBits);
                if (stereo)
                    mixV[i] = ReadVerbatim(reader, chanBits);
            }
            bytesShifted = 0;
        }
        if (reader.Overrun())
            return kALAC_ParamError;
        const uint32_t activeShift = bytesShifted * 8;
        uint8_t* out = output + size_t(channelIndex) * bytesPerSample;
        const size_t frameBytes = size_t(numChannels) * bytesPerSample;
        for (uint32_t i = 0; i < numSamples; ++i, out += frameBytes)
        {
            int32_t left = mixU[i];
            int32_t right = 0;
            if (stereo)
            {
                right = mixV[i];
                if (mixRes != 0)
                {
                    int64_t mixed = (int64_t(mixRes) * right) >> std::min(mixBits, 63);
                    left = Sub(Add(left, right), int32_t(mixed));
                    right = Sub(left, right);
                }
            }
            if (activeShift)
            {
                left = int32_t(uint32_t(left) << activeShift | shiftBuffer[stereo ? 2 * i : i]);
                if (stereo)
                    right = int32_t(uint32_t(right) << activeShift | shiftBuffer[2 * i + 1]);
            }
            WriteSample(out, left, bytesPerSample);
            if (stereo)
                WriteSample(out + bytesPerSample, right, bytesPerSample);
        }
        channelIndex += stereo ? 2 : 1;
        if (outFrames == 0)
            outFrames = numSamples;
        else if (outFrames != numSamples)
            return kALAC_ParamError;
    }
    if (channelIndex != numChannels)
        return kALAC_ParamError;
    return kALAC_NoError;
}
} // namespace ox
