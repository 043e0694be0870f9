#pragma once
// The audio fuzz targets' decoder run: probes, opens, reads to the end and
// seeks, over the fuzzer's bytes.
#include "Audio2/AudioFile.h"
#include "Audio2/Decoder.h"
#include "MemoryAudioFile.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ox::fuzz
{
// Probe, Init, reads to the end (bounded), then seeks and reads again.
inline void RunDecoder(IDecoder& decoder, const uint8_t* data, size_t size)
{
    auto file = std::make_shared<test::CMemoryAudioFile>(data, size);
    decoder.Probe(file);
    file->SetPosition(0);
    if (!decoder.Init(file))
        return;
    decoder.GetFormat();
    std::vector<uint8_t> block(131072);
    uint32_t delivered = 0;
    for (int i = 0; i < 64 && decoder.Read(block.data(), uint32_t(block.size()), delivered) && delivered; ++i)
    {
    }
    uint32_t bytes = decoder.GetSize();
    for (uint32_t position : {0u, bytes / 3, bytes / 2 + 1, bytes ? bytes - 1 : 0u, bytes})
        if (decoder.Seek(position))
            decoder.Read(block.data(), 4099, delivered);
    decoder.Close();
}
} // namespace ox::fuzz
