#include "LowLevel/Etc1.h"

#include <algorithm>
#include <cstddef>

namespace ox
{
namespace
{
constexpr int kEtc1Modifiers[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                      {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                      {33, 106, -33, -106}, {47, 183, -47, -183}};

int Etc1Expand4(uint32_t value)
{
    return int(value << 4 | value);
}

int Etc1Expand5(uint32_t value)
{
    return int(value << 3 | value >> 2);
}

// A 3-bit two's complement delta.
int Etc1Delta(uint32_t value)
{
    return (value & 4) ? int(value) - 8 : int(value);
}
} // namespace

void DecodeETC1Block(uint32_t word0, uint32_t word1, uint8_t* destination, uint32_t width, uint32_t height,
                     uint32_t x, uint32_t y)
{
    int base[2][3];
    if (word0 & 2)
    {
        const uint32_t r = word0 >> 27, g = (word0 >> 19) & 0x1F, b = (word0 >> 11) & 0x1F;
        const uint32_t r2 = uint32_t(int(r) + Etc1Delta((word0 >> 24) & 7)) & 0x1F;
        const uint32_t g2 = uint32_t(int(g) + Etc1Delta((word0 >> 16) & 7)) & 0x1F;
        const uint32_t b2 = uint32_t(int(b) + Etc1Delta((word0 >> 8) & 7)) & 0x1F;
        base[0][0] = Etc1Expand5(r), base[0][1] = Etc1Expand5(g), base[0][2] = Etc1Expand5(b);
        base[1][0] = Etc1Expand5(r2), base[1][1] = Etc1Expand5(g2), base[1][2] = Etc1Expand5(b2);
    }
    else
    {
        base[0][0] = Etc1Expand4(word0 >> 28), base[1][0] = Etc1Expand4((word0 >> 24) & 0xF);
        base[0][1] = Etc1Expand4((word0 >> 20) & 0xF), base[1][1] = Etc1Expand4((word0 >> 16) & 0xF);
        base[0][2] = Etc1Expand4((word0 >> 12) & 0xF), base[1][2] = Etc1Expand4((word0 >> 8) & 0xF);
    }
    const uint32_t tables[2] = {(word0 >> 5) & 7, (word0 >> 2) & 7};
    const bool flip = word0 & 1;

    for (uint32_t i = 0; i < 4; ++i)     // column
        for (uint32_t j = 0; j < 4; ++j) // row
        {
            if (x + i >= width || y + j >= height)
                continue;
            const uint32_t bit = i * 4 + j;
            const uint32_t index = ((word1 >> (16 + bit)) & 1) << 1 | ((word1 >> bit) & 1);
            const int sub = flip ? (j >= 2) : (i >= 2);
            const int modifier = kEtc1Modifiers[tables[sub]][index];
            uint8_t* out = destination + ((size_t(y) + j) * width + x + i) * 4;
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::clamp(base[sub][c] + modifier, 0, 255));
            out[3] = 255;
        }
}
} // namespace ox
