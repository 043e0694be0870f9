#pragma once

// Hand-built EBML for the movie tests and benchmarks: elements of an ID, a
// size field and a payload, and small WebM files of one video track.

#include "Helpers/MatroskaParser.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ox::test
{
inline std::string ByteString(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out.push_back(char(value));
    return out;
}

inline std::string IdBytes(uint32_t id)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0)
            out.push_back(char((id >> shift) & 0xFF));
    return out;
}

// A size field of the smallest length (or the given one).
inline std::string SizeBytes(uint64_t size, int length = 0)
{
    if (length == 0)
        for (length = 1; length < 8 && size >= (1ull << (7 * length)) - 1; ++length)
        {
        }
    std::string out(size_t(length), '\0');
    for (int i = length - 1; i >= 0; --i, size >>= 8)
        out[size_t(i)] = char(size & 0xFF);
    out[0] = char(uint8_t(out[0]) | (0x80 >> (length - 1)));
    return out;
}

inline std::string El(uint32_t id, const std::string& payload)
{
    return IdBytes(id) + SizeBytes(payload.size()) + payload;
}

inline std::string UIntEl(uint32_t id, uint64_t value)
{
    std::string payload;
    do
    {
        payload.insert(payload.begin(), char(value & 0xFF));
        value >>= 8;
    } while (value);
    return El(id, payload);
}

// A WebM file of one video track whose blocks are the given frames, 40 ms
// apart (DefaultDuration 0 leaves the element out).
inline std::string MakeWebm(const std::string& codec, uint64_t width, uint64_t height,
                            const std::vector<std::string>& frames, uint64_t defaultDuration = 40000000)
{
    const std::string header = El(Matroska::kIdEbml, El(0x4282, "webm"));
    const std::string info = El(Matroska::kIdInfo, UIntEl(0x2AD7B1, 1000000));
    const std::string track = El(Matroska::kIdTrackEntry,
                                 UIntEl(0xD7, 1) + UIntEl(0x73C5, 1) + UIntEl(0x83, 1) + El(0x86, codec) +
                                     (defaultDuration ? UIntEl(0x23E383, defaultDuration) : std::string()) +
                                     El(0xE0, UIntEl(0xB0, width) + UIntEl(0xBA, height)));
    std::string blocks = UIntEl(0xE7, 0);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const int time = int(i * 40); // ms, below 32768 for 819 frames
        blocks += El(0xA3, ByteString({0x81, time >> 8, time & 0xFF, 0x80}) + frames[i]);
    }
    return header +
           El(Matroska::kIdSegment, info + El(Matroska::kIdTracks, track) + El(Matroska::kIdCluster, blocks));
}

} // namespace ox::test
