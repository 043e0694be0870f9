// Opens arbitrary bytes as a CAF file (ALAC, AAC or IMA4), reads it to the end
// and seeks in it.
#include "Audio2/CaffDecoder.h"
#include "AudioFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ox::cCaffDecoder decoder;
    ox::fuzz::RunDecoder(decoder, data, size);
    return 0;
}
