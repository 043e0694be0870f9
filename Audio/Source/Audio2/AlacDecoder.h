#pragma once
// Apple Lossless decoding: the configuration from the magic cookie, then one
// packet per Decode call. Mono and stereo, 16, 24 and 32 bits, compressed
// (adaptive Golomb residuals and an adaptive linear predictor) and verbatim
// frames. Every read is bounded by the packet.
#include <cstdint>

namespace ox
{
struct ALACSpecificConfig
{
    uint32_t frameLength = 0;
    uint8_t compatibleVersion = 0;
    uint8_t bitDepth = 0;
    uint8_t pb = 0;
    uint8_t mb = 0;
    uint8_t kb = 0;
    uint8_t numChannels = 0;
    uint16_t maxRun = 0;
    uint32_t maxFrameBytes = 0;
    uint32_t avgBitRate = 0;
    uint32_t sampleRate = 0;
};

// Status codes: 0 success.
enum : int32_t
{
    kALAC_NoError = 0,
    kALAC_ParamError = -50,
};

// Skips leading "frma" and "alac" atoms and reads the 24-byte configuration.
int32_t ALACParseMagicCookie(const uint8_t* cookie, uint32_t size, ALACSpecificConfig& config);

class ALACDecoder
{
public:
    int32_t Init(const uint8_t* cookie, uint32_t size);
    // Scratch bytes one Decode call needs.
    uint32_t GetScratchBytes() const { return mConfig.frameLength * 12; }
    // One packet into interleaved samples of the configured depth; at most
    // maxFrames frames are written.
    int32_t Decode(const uint8_t* packet, uint32_t packetBytes, uint8_t* output, uint32_t maxFrames,
                   uint32_t numChannels, uint8_t* scratch, uint32_t scratchBytes, uint32_t& outFrames);

    ALACSpecificConfig mConfig;
};
} // namespace ox
