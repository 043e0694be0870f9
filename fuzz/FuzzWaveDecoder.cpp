// Opens arbitrary bytes as a wave file, reads it to the end and seeks in it.
#include "Audio2/WaveDecoder.h"
#include "AudioFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ox::cWaveDecoder decoder;
    ox::fuzz::RunDecoder(decoder, data, size);
    return 0;
}
