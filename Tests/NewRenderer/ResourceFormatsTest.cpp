#include "LowLevel/BufferReader.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/ShadowBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ox;

TEST(PixelFormatTest, PitchAndSizeCountWholeBlocks)
{
    for (uint32_t width = 1; width <= 4; ++width)
        EXPECT_EQ(CalculateDataPitch(PF_DXT1, width), 8u) << width;
    EXPECT_EQ(CalculateDataPitch(PF_DXT1, 5), 16u);
    EXPECT_EQ(CalculateDataSize(PF_DXT5, 1, 1), 16u);
    EXPECT_EQ(CalculateDataSize(PF_DXT1, 6, 6), 32u);
    EXPECT_EQ(CalculateDataSize(IF_DXT1, 6, 6), 8u); // the internal-format table rounds down
    EXPECT_EQ(CalculateDataSize(IF_A8R8G8B8, 3, 5), 60u);
    EXPECT_EQ(CalculateDataPitch(PF_RGB_888, 10), 30u);
    EXPECT_EQ(CalculateDataSize(PF_PVRTC_2_RGB, 16, 8), 32u);
    EXPECT_EQ(CalculateDataPitch(0x80, 4), 0u);
}

TEST(PixelFormatTest, NamesAndBytesPerPixel)
{
    EXPECT_STREQ(GetPixelFormatName(0x80), "INVALID");
    EXPECT_STREQ(GetPixelFormatName(PF_ETC1_RGB8), "ETC1_RGB8");
    EXPECT_STREQ(GetPixelFormatName(PF_ARGB_8888), "ARGB_8888");
    EXPECT_EQ(GetBytesPerPixel(PF_RGB_888), 3);
    EXPECT_EQ(GetBytesPerPixel(PF_DXT1), 255);
    EXPECT_TRUE(IsCompressedFormat(PF_PVRTC_4_RGBA));
    EXPECT_FALSE(IsCompressedFormat(PF_RGBA_4444));
}

class CTestVertexDef final : public cVertexDef
{
public:
    using cVertexDef::cVertexDef;
    bool Apply() override { return true; }
};

TEST(VertexLayoutTest, TypeBitsLayOutAttributesInOrder)
{
    CTestVertexDef textured(0x15);
    EXPECT_EQ(textured.GetStride(), 24u);
    EXPECT_EQ(textured.GetOffset(0x10), 16u);
    EXPECT_EQ(textured.GetOffset(0x2), 0u);
    EXPECT_EQ(textured.GetOffset(0x4), 12u);

    CTestVertexDef full(0x1F);
    EXPECT_EQ(full.GetStride(), 40u);
    EXPECT_EQ(full.GetOffset(0x2), 12u);
    EXPECT_EQ(full.GetOffset(0x4), 24u);
    EXPECT_EQ(full.GetOffset(0x8), 28u);
    EXPECT_EQ(full.GetOffset(0x10), 32u);

    CTestVertexDef extras(0x3215); // position, diffuse, 1 coordinate set, 2 + 3 extra floats
    EXPECT_EQ(extras.GetOffset(0x200), 24u);
    EXPECT_EQ(extras.GetOffset(0x3000), 32u);
    EXPECT_EQ(extras.GetStride(), 44u);
}

std::vector<sDirtyRange> Collect(const sShadowBuffer& buffer)
{
    std::vector<sDirtyRange> ranges(sShadowBuffer::MAX_RANGES);
    uint32_t count = 0;
    buffer.CollectDirtyRanges(ranges.data(), count);
    ranges.resize(count);
    return ranges;
}

sShadowBuffer CleanBuffer(uint32_t size)
{
    sShadowBuffer buffer;
    buffer.Resize(size);
    buffer.ClearDirty();
    return buffer;
}

TEST(ShadowBufferTest, NewCopyIsOneWholeRange)
{
    sShadowBuffer buffer;
    buffer.Resize(4096);
    EXPECT_EQ(buffer.m_BlockSize, 4u);
    const auto ranges = Collect(buffer);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].m_Offset, 0u);
    EXPECT_EQ(ranges[0].m_Size, 4096u);
}

TEST(ShadowBufferTest, LocksBecomeBlockRanges)
{
    struct SLockCase
    {
        const char* m_Name;
        std::vector<std::pair<uint32_t, uint32_t>> m_Locks; // offset, size in bytes (block size 4)
        std::vector<std::pair<uint32_t, uint32_t>> m_Ranges;
    };
    const SLockCase cases[] = {
        {"inside two blocks", {{10, 4}}, {{8, 8}}},
        {"disjoint in one word", {{0, 4}, {16, 4}}, {{0, 4}, {16, 4}}},
        {"adjacent blocks", {{0, 4}, {4, 4}}, {{0, 8}}},
        {"blocks 30 to 33 across a word that is not full", {{120, 16}}, {{120, 8}, {128, 8}}},
        {"blocks 3 and 40", {{12, 4}, {160, 4}}, {{12, 4}, {160, 4}}},
        {"through a full word into the next", {{120, 8 + 128 + 8}}, {{120, 144}}},
    };
    for (const SLockCase& lockCase : cases)
    {
        sShadowBuffer buffer = CleanBuffer(4096);
        for (const auto& [offset, size] : lockCase.m_Locks)
            ASSERT_NE(buffer.Lock(offset, size), nullptr) << lockCase.m_Name;
        const auto ranges = Collect(buffer);
        ASSERT_EQ(ranges.size(), lockCase.m_Ranges.size()) << lockCase.m_Name;
        for (size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_EQ(ranges[i].m_Offset, lockCase.m_Ranges[i].first) << lockCase.m_Name;
            EXPECT_EQ(ranges[i].m_Size, lockCase.m_Ranges[i].second) << lockCase.m_Name;
        }
    }
}

TEST(ShadowBufferTest, WholeLockWinsOverEverythingElse)
{
    sShadowBuffer buffer = CleanBuffer(4096);
    buffer.Lock(10, 4);
    EXPECT_EQ(buffer.Lock(0, 4096), buffer.GetData());
    EXPECT_TRUE(buffer.m_WholeDirty);
    EXPECT_EQ(Collect(buffer).size(), 1u);
}

TEST(ShadowBufferTest, LocksStayInsideTheCopyAndTheMap)
{
    sShadowBuffer buffer = CleanBuffer(4096);
    EXPECT_EQ(buffer.Lock(4090, 7), nullptr);
    EXPECT_FALSE(buffer.m_Dirty);
    EXPECT_EQ(buffer.Lock(0xFFFFFFF0u, 0x20), nullptr); // wraps in 32 bits

    // A lock of nothing at the very end marks nothing (block 1024 does not exist).
    EXPECT_EQ(buffer.Lock(4096, 0), buffer.GetData() + 4096);
    EXPECT_FALSE(buffer.m_Dirty);

    ASSERT_NE(buffer.Lock(4092, 4), nullptr);
    const auto ranges = Collect(buffer);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].m_Offset, 4092u);
    EXPECT_EQ(ranges[0].m_Size, 4u);
}

TEST(ShadowBufferTest, RangesNeverPassTheEndOfTheCopy)
{
    sShadowBuffer buffer = CleanBuffer(1000);
    EXPECT_EQ(buffer.m_BlockSize, 1u);
    ASSERT_NE(buffer.Lock(1, 999), nullptr);
    for (const sDirtyRange& range : Collect(buffer))
        EXPECT_LE(range.m_Offset + range.m_Size, 1000u);

    sShadowBuffer odd = CleanBuffer(1025); // block size 2: block 512 would reach byte 1026
    ASSERT_NE(odd.Lock(1024, 1), nullptr);
    const auto ranges = Collect(odd);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].m_Offset, 1024u);
    EXPECT_EQ(ranges[0].m_Size, 1u);
}
} // namespace

namespace
{
TEST(BufferReaderTest, ReadsInsideItsRangeOnly)
{
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 3, 0, 0, 0, 'a', 'b', 'c', 0xFE, 0xFF};
    CommonHelpers::CBufferReader reader(bytes, sizeof(bytes));
    uint32_t word = 0;
    ASSERT_TRUE(reader.Read(word));
    EXPECT_EQ(word, 0x12345678u);
    std::string text;
    ASSERT_TRUE(reader.ReadString(text));
    EXPECT_EQ(text, "abc");
    int16_t half = 0;
    ASSERT_TRUE(reader.Read(half));
    EXPECT_EQ(half, -2);
    EXPECT_EQ(reader.GetRemaining(), 0u);
    uint8_t byte = 7;
    EXPECT_FALSE(reader.Read(byte));
    EXPECT_EQ(byte, 7);
    EXPECT_FALSE(reader.Skip(1));

    CommonHelpers::CBufferReader lying(bytes, 6); // a length of 3 with 2 bytes left
    ASSERT_TRUE(lying.Skip(0));
    uint16_t first = 0;
    ASSERT_TRUE(lying.Read(first));
    EXPECT_FALSE(lying.ReadString(text));
    EXPECT_EQ(lying.GetPosition(), 2u);
}
} // namespace
