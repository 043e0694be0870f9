// Decodes arbitrary bytes as one Apple Lossless packet. The first 24 bytes are
// the configuration (frame length capped so the output stays small), the rest
// the packet.
#include "Audio2/AlacDecoder.h"
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 24)
        return 0;
    std::vector<uint8_t> cookie(data, data + 24);
    cookie[0] = cookie[1] = 0;
    cookie[2] &= 0x3F; // at most 16,383 frames
    ox::ALACDecoder decoder;
    if (decoder.Init(cookie.data(), 24) != ox::kALAC_NoError)
        return 0;
    const ox::ALACSpecificConfig& config = decoder.mConfig;
    uint32_t frames = config.frameLength;
    std::vector<uint8_t> output(size_t(frames) * config.numChannels * (config.bitDepth / 8));
    std::vector<uint8_t> scratch(decoder.GetScratchBytes());
    std::vector<uint8_t> packet(data + 24, data + size); // exactly the packet: reads past it show
    uint32_t decoded = 0;
    decoder.Decode(packet.data(), uint32_t(packet.size()), output.data(), frames, config.numChannels,
                   scratch.data(), uint32_t(scratch.size()), decoded);
    return 0;
}
