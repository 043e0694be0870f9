#include "LowLevel/PixelConversions.h"

#include "LowLevel/Etc1.h"
#include "LowLevel/OstraDXT.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/VellPvr.h"

#include <cstddef>

namespace ox
{
namespace
{
bool RangeHolds(const uint8_t* begin, const uint8_t* end, uint64_t bytes)
{
    return begin && end >= begin && uint64_t(end - begin) >= bytes;
}

uint64_t TexelCount(uint32_t width, uint32_t height)
{
    return uint64_t(width) * height;
}

void StoreWord(uint8_t* out, uint32_t word)
{
    out[0] = uint8_t(word);
    out[1] = uint8_t(word >> 8);
    out[2] = uint8_t(word >> 16);
    out[3] = uint8_t(word >> 24);
}

void ConvertRGBA4444(uint32_t width, uint32_t height, const uint8_t* srcBegin, const uint8_t* srcEnd,
                     uint8_t* dstBegin, uint8_t* dstEnd, bool toARGB)
{
    const uint64_t texels = TexelCount(width, height);
    if (!RangeHolds(srcBegin, srcEnd, texels * 2) || !RangeHolds(dstBegin, dstEnd, texels * 4))
        return;
    for (uint64_t i = 0; i < texels; ++i)
    {
        const uint32_t value = uint32_t(srcBegin[2 * i]) | uint32_t(srcBegin[2 * i + 1]) << 8;
        const uint32_t r = (value >> 12) * 17, g = ((value >> 8) & 0xF) * 17, b = ((value >> 4) & 0xF) * 17,
                       a = (value & 0xF) * 17;
        StoreWord(dstBegin + 4 * i, toARGB ? a << 24 | r << 16 | g << 8 | b : a << 24 | b << 16 | g << 8 | r);
    }
}

void ConvertDXT(uint32_t format, bool toARGB, uint32_t width, uint32_t height, const uint8_t* srcBegin,
                const uint8_t* srcEnd, uint8_t* dstBegin, uint8_t* dstEnd)
{
    if (!RangeHolds(srcBegin, srcEnd, OstraDXT::GetCompressedSize(format, width, height)) ||
        !RangeHolds(dstBegin, dstEnd, TexelCount(width, height) * 4))
        return;
    OstraDXT::DecompressImage(format, toARGB, width, height, srcBegin, dstBegin);
}

void ConvertPVRTC(bool twoBit, bool toARGB, uint32_t width, uint32_t height, const uint8_t* srcBegin,
                  const uint8_t* srcEnd, uint8_t* dstBegin, uint8_t* dstEnd)
{
    if (!RangeHolds(dstBegin, dstEnd, TexelCount(width, height) * 4) || !srcBegin || srcEnd < srcBegin)
        return;
    // Two-bit data is decoded with clamped edges, four-bit data as tiles.
    if (DecompressPVRTC(srcBegin, size_t(srcEnd - srcBegin), twoBit, width, height, !twoBit, dstBegin) &&
        toARGB)
        SwapRedBlue8888(width, height, dstBegin, dstEnd, dstBegin, dstEnd);
}

void ConvertETC1(bool toARGB, uint32_t width, uint32_t height, const uint8_t* srcBegin, const uint8_t* srcEnd,
                 uint8_t* dstBegin, uint8_t* dstEnd)
{
    const uint32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    if (!RangeHolds(srcBegin, srcEnd, uint64_t(blocksX) * blocksY * 8) ||
        !RangeHolds(dstBegin, dstEnd, TexelCount(width, height) * 4))
        return;
    const uint8_t* block = srcBegin;
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx, block += 8)
        {
            const uint32_t word0 =
                uint32_t(block[0]) << 24 | uint32_t(block[1]) << 16 | uint32_t(block[2]) << 8 | block[3];
            const uint32_t word1 =
                uint32_t(block[4]) << 24 | uint32_t(block[5]) << 16 | uint32_t(block[6]) << 8 | block[7];
            DecodeETC1Block(word0, word1, dstBegin, width, height, bx * 4, by * 4);
        }
    if (toARGB)
        SwapRedBlue8888(width, height, dstBegin, dstEnd, dstBegin, dstEnd);
}
} // namespace

void ConvertByteToAlpha(uint32_t width, uint32_t height, const uint8_t* srcBegin, const uint8_t* srcEnd,
                        uint8_t* dstBegin, uint8_t* dstEnd)
{
    const uint64_t texels = TexelCount(width, height);
    if (!RangeHolds(srcBegin, srcEnd, texels) || !RangeHolds(dstBegin, dstEnd, texels * 4))
        return;
    for (uint64_t i = 0; i < texels; ++i)
        StoreWord(dstBegin + 4 * i, uint32_t(srcBegin[i]) << 24 | 0xFFFFFF);
}

void ConvertRGBA4444ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                               uint8_t* de)
{
    ConvertRGBA4444(w, h, sb, se, db, de, true);
}

void ConvertRGBA4444ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                               uint8_t* de)
{
    ConvertRGBA4444(w, h, sb, se, db, de, false);
}

void SwapRedBlue8888(uint32_t width, uint32_t height, const uint8_t* srcBegin, const uint8_t* srcEnd,
                     uint8_t* dstBegin, uint8_t* dstEnd)
{
    const uint64_t texels = TexelCount(width, height);
    if (!RangeHolds(srcBegin, srcEnd, texels * 4) || !RangeHolds(dstBegin, dstEnd, texels * 4))
        return;
    for (uint64_t i = 0; i < texels * 4; i += 4)
    {
        const uint8_t r = srcBegin[i], g = srcBegin[i + 1], b = srcBegin[i + 2], a = srcBegin[i + 3];
        dstBegin[i] = b;
        dstBegin[i + 1] = g;
        dstBegin[i + 2] = r;
        dstBegin[i + 3] = a;
    }
}

void ConvertDXT1ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertDXT(PF_DXT1, true, w, h, sb, se, db, de);
}

void ConvertDXT1ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertDXT(PF_DXT1, false, w, h, sb, se, db, de);
}

void ConvertDXT3ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertDXT(PF_DXT3, true, w, h, sb, se, db, de);
}

void ConvertDXT3ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertDXT(PF_DXT3, false, w, h, sb, se, db, de);
}

void ConvertDXT5ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertDXT(PF_DXT5, true, w, h, sb, se, db, de);
}

void ConvertDXT5ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertDXT(PF_DXT5, false, w, h, sb, se, db, de);
}

void ConvertPVRTC2ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                             uint8_t* de)
{
    ConvertPVRTC(true, false, w, h, sb, se, db, de);
}

void ConvertPVRTC2ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                             uint8_t* de)
{
    ConvertPVRTC(true, true, w, h, sb, se, db, de);
}

void ConvertPVRTC4ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                             uint8_t* de)
{
    ConvertPVRTC(false, false, w, h, sb, se, db, de);
}

void ConvertPVRTC4ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                             uint8_t* de)
{
    ConvertPVRTC(false, true, w, h, sb, se, db, de);
}

void ConvertETC1ToRGBA8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertETC1(false, w, h, sb, se, db, de);
}

void ConvertETC1ToARGB8888(uint32_t w, uint32_t h, const uint8_t* sb, const uint8_t* se, uint8_t* db,
                           uint8_t* de)
{
    ConvertETC1(true, w, h, sb, se, db, de);
}
} // namespace ox
