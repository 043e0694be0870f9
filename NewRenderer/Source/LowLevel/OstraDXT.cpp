#include "LowLevel/OstraDXT.h"

#include "LowLevel/PixelFormat.h"

#include "Utilities/Log.h"

#include <cstring>

namespace ox::OstraDXT
{
namespace
{
struct SDxtTexel
{
    uint8_t r, g, b, a;
};

uint8_t Expand5(uint32_t x)
{
    const uint32_t t = 255 * x + 16;
    return uint8_t(((t >> 5) + t) >> 5);
}

uint8_t Expand6(uint32_t x)
{
    const uint32_t t = 255 * x + 32;
    return uint8_t(((t >> 6) + t) >> 6);
}

SDxtTexel UnpackColor565(uint16_t value)
{
    return {Expand5(value >> 11), Expand6((value >> 5) & 0x3F), Expand5(value & 0x1F), 255};
}

// The colour half of a block (8 bytes). threeColorMode allows the second
// mode when colour 0 is not greater than colour 1; its index 3 is black with
// alpha 0, as graphics hardware decodes it.
void DecodeColorBlock(const uint8_t* block, bool threeColorMode, SDxtTexel* texels)
{
    const uint16_t c0 = uint16_t(block[0] | block[1] << 8);
    const uint16_t c1 = uint16_t(block[2] | block[3] << 8);
    SDxtTexel palette[4] = {UnpackColor565(c0), UnpackColor565(c1), {}, {}};
    const SDxtTexel& p0 = palette[0];
    const SDxtTexel& p1 = palette[1];
    if (!threeColorMode || c0 > c1)
    {
        palette[2] = {uint8_t((2 * p0.r + p1.r) / 3), uint8_t((2 * p0.g + p1.g) / 3),
                      uint8_t((2 * p0.b + p1.b) / 3), 255};
        palette[3] = {uint8_t((p0.r + 2 * p1.r) / 3), uint8_t((p0.g + 2 * p1.g) / 3),
                      uint8_t((p0.b + 2 * p1.b) / 3), 255};
    }
    else
    {
        palette[2] = {uint8_t((p0.r + p1.r) / 2), uint8_t((p0.g + p1.g) / 2), uint8_t((p0.b + p1.b) / 2),
                      255};
        palette[3] = {0, 0, 0, 0};
    }
    const uint32_t indices =
        uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeDxtBlock(uint32_t format, const uint8_t* block, SDxtTexel* texels)
{
    if (format == PF_DXT1)
    {
        DecodeColorBlock(block, true, texels);
        return;
    }
    if (format == PF_DXT3)
    {
        DecodeColorBlock(block + 8, true, texels);
        for (int i = 0; i < 16; ++i)
        {
            const uint8_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
            // Index 3 of the three-colour mode keeps the texel's alpha.
            texels[i].a = uint8_t(nibble * 17);
        }
        return;
    }
    DecodeColorBlock(block + 8, false, texels);
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint8_t alphas[8] = {uint8_t(a0), uint8_t(a1)};
    if (a0 > a1)
    {
        for (uint32_t k = 2; k < 8; ++k)
            alphas[k] = uint8_t(((8 - k) * a0 + (k - 1) * a1) / 7);
    }
    else
    {
        for (uint32_t k = 2; k < 6; ++k)
            alphas[k] = uint8_t(((6 - k) * a0 + (k - 1) * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        texels[i].a = alphas[(bits >> (3 * i)) & 7];
}

void StoreDxtTexel(const SDxtTexel& texel, bool toARGB, uint8_t* out)
{
    out[0] = toARGB ? texel.b : texel.r;
    out[1] = texel.g;
    out[2] = toARGB ? texel.r : texel.b;
    out[3] = texel.a;
}

uint32_t DxtBlockBytes(uint32_t format)
{
    return format == PF_DXT1 ? 8 : (format == PF_DXT3 || format == PF_DXT5) ? 16 : 0;
}
} // namespace

uint64_t GetCompressedSize(uint32_t format, uint32_t width, uint32_t height)
{
    return uint64_t(DxtBlockBytes(format)) * ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4);
}

bool DecompressImage(uint32_t format, bool toARGB, uint32_t width, uint32_t height, const uint8_t* blocks,
                     uint8_t* destination)
{
    const uint32_t blockBytes = DxtBlockBytes(format);
    if (blockBytes == 0)
        return false;
    const uint32_t blocksPerRow = (width + 3) / 4;
    const uint32_t blockRows = (height + 3) / 4;
    SDxtTexel texels[16];
    for (uint32_t by = 0; by < blockRows; ++by)
    {
        for (uint32_t bx = 0; bx < blocksPerRow; ++bx)
        {
            DecodeDxtBlock(format, blocks, texels);
            blocks += blockBytes;
            // Texels of a block that sticks out of the image are dropped.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    StoreDxtTexel(texels[y * 4 + x], toARGB,
                                  destination + ((size_t(by) * 4 + y) * width + bx * 4 + x) * 4);
        }
    }
    if (width % 4 != 0 || height % 4 != 0)
        OX_LOG_WARNING("OstraDXT::DecompressImageTMPL", 0, "ooooooo dupa !");
    return true;
}
} // namespace ox::OstraDXT
