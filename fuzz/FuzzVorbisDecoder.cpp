// Opens arbitrary bytes as an Ogg Vorbis file, reads it to the end and seeks in it.
#include "Audio2/VorbisDecoder.h"
#include "AudioFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ox::cVorbisDecoder decoder;
    ox::fuzz::RunDecoder(decoder, data, size);
    return 0;
}
