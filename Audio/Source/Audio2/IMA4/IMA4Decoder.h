#pragma once
// Apple IMA4 ADPCM: packets of one 34-byte block per channel (a 16-bit
// big-endian header, then 64 four-bit codes), 64 frames each.
#include <cstdint>

namespace ox
{
inline constexpr uint32_t kIma4BlockBytes = 34;
inline constexpr uint32_t kIma4FramesPerPacket = 64;

// Decodes one channel of packetCount packets into interleaved signed 16-bit
// output (stride samples per frame); the decoder state starts from the
// header of the first packet and runs on across the rest. Answers the bytes
// written for the channel; reading past inputEnd or writing past outputEnd
// stops it.
uint32_t DecodeChannelSInt16(uint32_t stride, uint32_t channel, uint32_t packetCount, const uint8_t* input,
                             int16_t* output, const uint8_t* inputEnd, const int16_t* outputEnd);
} // namespace ox
