#include "Audio2/IMA4/IMA4Decoder.h"
#include "Utilities/Log.h"
#include <algorithm>
#include <cstddef>

namespace ox
{
namespace
{
const int16_t kStepSizes[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int8_t kIndexChanges[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct SImaState
{
    int32_t m_Predictor;
    int32_t m_Index;

    int16_t Step(uint32_t code)
    {
        int32_t step = kStepSizes[m_Index];
        int32_t difference = step >> 3;
        if (code & 4)
            difference += step;
        if (code & 2)
            difference += step >> 1;
        if (code & 1)
            difference += step >> 2;
        m_Predictor += (code & 8) ? -difference : difference;
        m_Predictor = std::clamp(m_Predictor, -32768, 32767);
        m_Index = std::clamp(m_Index + kIndexChanges[code & 7], 0, 88);
        return int16_t(m_Predictor);
    }
};

void ReportInputEnd()
{
    OX_ASSERT_HANDLER("Audio/Source/Audio2/IMA4/IMA4Decoder", __LINE__, "DecodeChannelSInt16",
                      "pCurInputData < pInputDataEnd");
}

void ReportOutputEnd()
{
    OX_ASSERT_HANDLER("Audio/Source/Audio2/IMA4/IMA4Decoder", __LINE__, "DecodeChannelSInt16",
                      "pCurOutputData < pOutputDataEnd");
}
} // namespace

uint32_t DecodeChannelSInt16(uint32_t stride, uint32_t channel, uint32_t packetCount, const uint8_t* input,
                             int16_t* output, const uint8_t* inputEnd, const int16_t* outputEnd)
{
    if (packetCount == 0 || stride == 0 || channel >= stride || !input || !output)
        return 0;
    const uint8_t* first = input + size_t(channel) * kIma4BlockBytes;
    if (inputEnd - first < ptrdiff_t(kIma4BlockBytes))
    {
        ReportInputEnd();
        return 0;
    }
    uint16_t header = uint16_t(first[0] << 8 | first[1]);
    SImaState state{int16_t(header & 0xFF80), std::min(header & 0x7F, 88)};
    int16_t* out = output + channel;
    uint32_t written = 0;
    for (uint32_t packet = 0; packet < packetCount; ++packet)
    {
        const uint8_t* block = input + (size_t(packet) * stride + channel) * kIma4BlockBytes;
        if (inputEnd - block < ptrdiff_t(kIma4BlockBytes))
        {
            ReportInputEnd();
            return written;
        }
        for (uint32_t i = 2; i < kIma4BlockBytes; ++i)
        {
            // Both samples of the byte must fit.
            if (outputEnd - out <= ptrdiff_t(stride))
            {
                ReportOutputEnd();
                return written;
            }
            out[0] = state.Step(block[i] & 0x0F);
            out[stride] = state.Step(block[i] >> 4);
            out += 2 * stride;
            written += 4;
        }
    }
    return written;
}
} // namespace ox
