// Unpacking untrusted bytes as an LZ4 stream, from a memory stream that lies
// on the input buffer itself so any read past the input is caught. Whatever
// comes out must agree with the header (or be the input itself when there is
// no magic), and must survive being packed and unpacked again.

#include "IO/MemoryStream.h"
#include "Utilities/Lz4.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
bool SameBytes(ox::IStream& stream, const uint8_t* data, size_t size)
{
    return stream.GetSize() == size && (size == 0 || std::memcmp(stream.GetData(), data, size) == 0);
}

uint32_t LoadLittleEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1u << 16)
        return 0;
    auto source = ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz");
    auto unpacked = ox::Util::DecompressStream(source, nullptr);
    if (!unpacked)
        return 0;

    // Fewer than 4 bytes cannot tell plain data from a packed stream.
    if (size < 4)
        __builtin_trap();
    if (LoadLittleEndian(data) != ox::Util::kLZ4StreamMagic)
    {
        if (!SameBytes(*unpacked, data, size))
            __builtin_trap();
        return 0;
    }
    // Unpacking succeeded, so the whole 12-byte header was there.
    const uint32_t total = LoadLittleEndian(data + 8);
    if (unpacked->GetSize() != total)
        __builtin_trap();
    if (total == 0)
        return 0;

    auto repacked = ox::Util::CompressStream(unpacked, nullptr);
    if (!repacked)
        __builtin_trap();
    auto again = ox::Util::DecompressStream(repacked, nullptr);
    if (!again || !SameBytes(*again, unpacked->GetData(), total))
        __builtin_trap();
    return 0;
}
