// Typed reading of untrusted bytes: every read of the typed reader over a
// memory stream that lies on the input buffer itself, so any read past the
// input is caught. The first byte chooses the order of the reads.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/VellGuid.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1u << 20)
        return 0;
    const uint8_t plan = data[0];
    auto stream =
        ox::Util::CreateMemoryStream(data + 1, static_cast<uint32_t>(size - 1), false, false, "fuzz");
    auto reader = ox::Util::CreateStreamReader(stream, false);
    if (!reader)
        __builtin_trap();

    std::string text;
    ox::VELL_GUID guid;
    for (int step = 0; step < 8 && !reader->IsExhausted(); ++step)
    {
        switch ((plan >> (step % 4 * 2)) & 3)
        {
        case 0:
            reader->Read(text);
            break;
        case 1:
            reader->ReadCompactString(text);
            break;
        case 2:
            reader->Read(guid);
            break;
        case 3:
        {
            uint16_t count = 0;
            reader->Read(count);
            reader->Skip(count);
            break;
        }
        }
        if (stream->Tell() > stream->GetSize())
            __builtin_trap();
    }
    text = reader->ReadToEnd();
    if (!reader->IsExhausted())
        __builtin_trap();
    return 0;
}
