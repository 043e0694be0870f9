#include "Interfaces/GfxImageBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using ox::SGfxImageBuffer;

std::vector<uint32_t> Words(const SGfxImageBuffer& buffer)
{
    std::vector<uint32_t> words(buffer.m_Pixels.size() / 4);
    std::memcpy(words.data(), buffer.m_Pixels.data(), words.size() * 4);
    return words;
}

TEST(GfxImageBufferTest, AlphaWidensToWhiteWords)
{
    SGfxImageBuffer buffer(2, 1, 1, true);
    ASSERT_EQ(buffer.m_Pixels.size(), 2u);
    buffer.m_Pixels = {0, 128};
    ASSERT_TRUE(buffer.ConvertTo32Bit());
    EXPECT_EQ(Words(buffer), (std::vector<uint32_t>{0x00FFFFFFu, 0x80FFFFFFu}));
    EXPECT_EQ(buffer.m_Pitch, 8);
    EXPECT_EQ(buffer.m_BytesPerPixel, 4);
}

TEST(GfxImageBufferTest, HollowBoxOfTheFontFallback)
{
    SGfxImageBuffer box(16, 24, 1, true);
    std::fill(box.m_Pixels.begin(), box.m_Pixels.end(), 255);
    for (int row = 2; row < box.m_Height - 2; ++row)
        std::memset(box.GetLine(row) + 2, 0, size_t(box.m_Width - 4));
    ASSERT_TRUE(box.ConvertTo32Bit());
    const std::vector<uint32_t> words = Words(box);
    EXPECT_EQ(words[1 * 16 + 5], 0xFFFFFFFFu);
    EXPECT_EQ(words[5 * 16 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(words[5 * 16 + 2], 0x00FFFFFFu);
    EXPECT_EQ(words[21 * 16 + 13], 0x00FFFFFFu);
    EXPECT_EQ(words[22 * 16 + 13], 0xFFFFFFFFu);
}

TEST(GfxImageBufferTest, OtherSizesAndEmptyRecords)
{
    SGfxImageBuffer colour(2, 2, 4, true);
    colour.m_Pixels[5] = 7;
    const std::vector<uint8_t> before = colour.m_Pixels;
    EXPECT_TRUE(colour.ConvertTo32Bit());
    EXPECT_EQ(colour.m_Pixels, before);

    SGfxImageBuffer empty(5, 3, 1, false);
    EXPECT_TRUE(empty.ConvertTo32Bit());
    EXPECT_EQ(empty.m_Pitch, 20);
    EXPECT_TRUE(empty.m_Pixels.empty());

    SGfxImageBuffer rgb(2, 2, 3, true);
    EXPECT_FALSE(rgb.ConvertTo32Bit());
    EXPECT_EQ(rgb.m_Pitch, 6);
    EXPECT_EQ(rgb.m_BytesPerPixel, 3);
    EXPECT_EQ(rgb.m_Pixels.size(), 12u);
}
} // namespace
