#include "LowLevel/VellPvr.h"

#include "Utilities/Log.h"

#include <algorithm>
#include <vector>

namespace ox
{
namespace
{
bool IsPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// Morton index of a block: bits of the smaller dimension interleaved (y in the
// lower bit of each pair), the rest of the larger one above them.
uint32_t TwiddleUV(uint32_t YSize, uint32_t XSize, uint32_t YPos, uint32_t XPos)
{
    OX_ASSERT(YPos < YSize);
    OX_ASSERT(XPos < XSize);
    const uint32_t minDimension = std::min(XSize, YSize);
    uint32_t twiddled = 0;
    uint32_t shift = 0;
    for (uint32_t bit = 1; bit < minDimension; bit <<= 1, ++shift)
    {
        if (YPos & bit)
            twiddled |= 1u << (2 * shift);
        if (XPos & bit)
            twiddled |= 1u << (2 * shift + 1);
    }
    const uint32_t rest = (YSize < XSize ? XPos : YPos) >> shift;
    return twiddled | (rest << (2 * shift));
}

struct SPvrColor
{
    int32_t r, g, b, a; // 5-bit colour channels, 4-bit alpha
};

// Colour A: the low half of the colour word above the mode bit.
SPvrColor UnpackColorA(uint32_t word)
{
    if (word & 0x8000)
        return {int32_t((word >> 10) & 0x1F), int32_t((word >> 5) & 0x1F),
                int32_t((word & 0x1E) | ((word & 0x1E) >> 4)), 0xF};
    return {int32_t(((word >> 7) & 0x1E) | ((word >> 11) & 0x1)),
            int32_t(((word >> 3) & 0x1E) | ((word >> 7) & 0x1)),
            int32_t(((word & 0xE) << 1) | ((word & 0xE) >> 2)), int32_t((word >> 11) & 0xE)};
}

// Colour B: the high half.
SPvrColor UnpackColorB(uint32_t word)
{
    if (word & 0x80000000u)
        return {int32_t((word >> 26) & 0x1F), int32_t((word >> 21) & 0x1F), int32_t((word >> 16) & 0x1F),
                0xF};
    return {int32_t(((word >> 23) & 0x1E) | ((word >> 27) & 0x1)),
            int32_t(((word >> 19) & 0x1E) | ((word >> 23) & 0x1)),
            int32_t(((word >> 15) & 0x1E) | ((word >> 19) & 0x1)), int32_t((word >> 27) & 0xE)};
}

class CPvrtcDecoder
{
public:
    CPvrtcDecoder(const uint8_t* data, bool twoBit, uint32_t width, uint32_t height, bool wrap)
        : m_Data(data), m_TwoBit(twoBit), m_BlockWidth(twoBit ? 8 : 4),
          m_BlocksX(std::max<uint32_t>(2, width / (twoBit ? 8 : 4))),
          m_BlocksY(std::max<uint32_t>(2, height / 4)), m_Wrap(wrap)
    {
        UnpackAllModulations();
    }

    void DecodeTexel(int32_t x, int32_t y, uint8_t* out) const
    {
        const int32_t bw = int32_t(m_BlockWidth);
        // The four blocks whose centres surround the texel.
        const int32_t px = x - bw / 2;
        const int32_t py = y - 2;
        const int32_t bx0 = FloorDiv(px, bw);
        const int32_t by0 = FloorDiv(py, 4);
        const int32_t fx = px - bx0 * bw;
        const int32_t fy = py - by0 * 4;
        const uint32_t blocks[4] = {BlockIndex(bx0, by0), BlockIndex(bx0 + 1, by0), BlockIndex(bx0, by0 + 1),
                                    BlockIndex(bx0 + 1, by0 + 1)};
        const int32_t weights[4] = {(bw - fx) * (4 - fy), fx * (4 - fy), (bw - fx) * fy, fx * fy};

        int32_t a[4] = {}, b[4] = {};
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t word = ColorWord(blocks[i]);
            const SPvrColor ca = UnpackColorA(word);
            const SPvrColor cb = UnpackColorB(word);
            a[0] += ca.r * weights[i], a[1] += ca.g * weights[i], a[2] += ca.b * weights[i],
                a[3] += ca.a * weights[i];
            b[0] += cb.r * weights[i], b[1] += cb.g * weights[i], b[2] += cb.b * weights[i],
                b[3] += cb.a * weights[i];
        }
        ExpandInterpolated(a);
        ExpandInterpolated(b);

        bool punchThrough = false;
        const int32_t modulation = ModulationWeight(x, y, punchThrough);
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t((a[c] * (8 - modulation) + b[c] * modulation) / 8);
        out[3] = punchThrough ? 0 : uint8_t((a[3] * (8 - modulation) + b[3] * modulation) / 8);
    }

private:
    static int32_t FloorDiv(int32_t value, int32_t divisor)
    {
        return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
    }

    uint32_t BlockIndex(int32_t bx, int32_t by) const
    {
        const auto w = int32_t(m_BlocksX), h = int32_t(m_BlocksY);
        if (m_Wrap)
        {
            bx = (bx % w + w) % w;
            by = (by % h + h) % h;
        }
        else
        {
            bx = std::clamp(bx, 0, w - 1);
            by = std::clamp(by, 0, h - 1);
        }
        return TwiddleUV(m_BlocksY, m_BlocksX, uint32_t(by), uint32_t(bx));
    }

    uint32_t Word(uint32_t block, uint32_t half) const
    {
        const uint8_t* p = m_Data + size_t(block) * 8 + half * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint32_t ColorWord(uint32_t block) const { return Word(block, 1); }

    // Colours come weighted by the block area (16 or 32); back to 8 bits.
    void ExpandInterpolated(int32_t* channels) const
    {
        for (int c = 0; c < 3; ++c)
        {
            channels[c] =
                m_TwoBit ? (channels[c] >> 7) + (channels[c] >> 2) : (channels[c] >> 6) + (channels[c] >> 1);
            OX_ASSERT(channels[c] < 256);
        }
        channels[3] = m_TwoBit ? (channels[3] >> 5) + (channels[3] >> 1) : (channels[3] >> 4) + channels[3];
        OX_ASSERT(channels[3] < 256);
    }

    // Per texel of the whole block grid: the stored modulation weight (0 to
    // 8, or -1 where two-bit interpolation takes the neighbours'), and whether
    // a four-bit texel is punched through.
    void UnpackAllModulations()
    {
        const uint32_t gridWidth = m_BlocksX * m_BlockWidth;
        m_GridWidth = gridWidth;
        m_Weights.assign(size_t(gridWidth) * m_BlocksY * 4, 0);
        m_Modes.assign(m_Weights.size(), 0);
        static const int8_t kDirect[4] = {0, 3, 5, 8};
        for (uint32_t by = 0; by < m_BlocksY; ++by)
            for (uint32_t bx = 0; bx < m_BlocksX; ++bx)
            {
                const uint32_t block = TwiddleUV(m_BlocksY, m_BlocksX, by, bx);
                uint32_t bits = Word(block, 0);
                const bool modeBit = ColorWord(block) & 1;
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < m_BlockWidth; ++x)
                    {
                        const size_t at = size_t(by * 4 + y) * gridWidth + bx * m_BlockWidth + x;
                        if (!m_TwoBit)
                        {
                            const uint32_t value = (bits >> (2 * (y * 4 + x))) & 3;
                            if (modeBit)
                            {
                                static const int8_t kPunch[4] = {0, 4, 4, 8};
                                m_Weights[at] = kPunch[value];
                                m_Modes[at] = value == 2 ? kPunchThrough : 0;
                            }
                            else
                                m_Weights[at] = kDirect[value];
                        }
                        else if (!modeBit)
                            m_Weights[at] = ((bits >> (y * 8 + x)) & 1) ? 8 : 0;
                        else
                            m_Modes[at] = kInterpolated;
                    }
                if (m_TwoBit && modeBit)
                    UnpackInterpolatedBlock(bits, bx, by);
            }
    }

    // Two-bit interpolated mode: the texels with even x + y store two bits
    // each, in row order; the lowest bit of the first value chooses, with the
    // value at bit 20, whether the others average horizontally, vertically or
    // both.
    void UnpackInterpolatedBlock(uint32_t bits, uint32_t bx, uint32_t by)
    {
        static const int8_t kDirect[4] = {0, 3, 5, 8};
        uint8_t mode = kInterpolated;
        if (bits & 1)
        {
            mode = (bits & (1u << 20)) ? kVertical : kHorizontal;
            bits = (bits & (1u << 21)) ? bits | (1u << 20) : bits & ~(1u << 20);
        }
        bits = (bits & 2) ? bits | 1 : bits & ~1u;
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 8; ++x)
            {
                const size_t at = size_t(by * 4 + y) * m_GridWidth + bx * 8 + x;
                m_Modes[at] = mode;
                if (((x ^ y) & 1) == 0)
                {
                    m_Weights[at] = kDirect[bits & 3];
                    bits >>= 2;
                }
            }
    }

    int32_t StoredWeight(int32_t x, int32_t y) const
    {
        const auto w = int32_t(m_GridWidth), h = int32_t(m_BlocksY * 4);
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        return m_Weights[size_t(y) * m_GridWidth + size_t(x)];
    }

    int32_t ModulationWeight(int32_t x, int32_t y, bool& punchThrough) const
    {
        const size_t at = size_t(y) * m_GridWidth + size_t(x);
        const uint8_t mode = m_Modes[at];
        punchThrough = mode == kPunchThrough;
        if (mode == 0 || mode == kPunchThrough || ((x ^ y) & 1) == 0)
            return m_Weights[at];
        if (mode == kHorizontal)
            return (StoredWeight(x - 1, y) + StoredWeight(x + 1, y) + 1) / 2;
        if (mode == kVertical)
            return (StoredWeight(x, y - 1) + StoredWeight(x, y + 1) + 1) / 2;
        return (StoredWeight(x - 1, y) + StoredWeight(x + 1, y) + StoredWeight(x, y - 1) +
                StoredWeight(x, y + 1) + 2) /
               4;
    }

    static constexpr uint8_t kPunchThrough = 1;
    static constexpr uint8_t kInterpolated = 2;
    static constexpr uint8_t kHorizontal = 3;
    static constexpr uint8_t kVertical = 4;

    const uint8_t* m_Data;
    bool m_TwoBit;
    uint32_t m_BlockWidth;
    uint32_t m_BlocksX;
    uint32_t m_BlocksY;
    bool m_Wrap;
    uint32_t m_GridWidth = 0;
    std::vector<int8_t> m_Weights;
    std::vector<uint8_t> m_Modes;
};
} // namespace

uint64_t GetPVRTCDataSize(bool twoBitMode, uint32_t width, uint32_t height)
{
    const uint64_t blocksX = std::max<uint32_t>(2, width / (twoBitMode ? 8 : 4));
    const uint64_t blocksY = std::max<uint32_t>(2, height / 4);
    return blocksX * blocksY * 8;
}

bool DecompressPVRTC(const uint8_t* data, size_t dataSize, bool twoBitMode, uint32_t width, uint32_t height,
                     bool assumeTiles, uint8_t* destination)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) ||
        dataSize < GetPVRTCDataSize(twoBitMode, width, height))
        return false;
    const CPvrtcDecoder decoder(data, twoBitMode, width, height, assumeTiles);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            decoder.DecodeTexel(int32_t(x), int32_t(y), destination + (size_t(y) * width + x) * 4);
    return true;
}
} // namespace ox
