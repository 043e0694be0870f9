#include "LogCapture.h"
#include "TextureFiles.h"

#include "LowLevel/Buffers.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

class BufferManagerTest : public ::testing::Test
{
protected:
    BufferManagerTest()
    {
        m_Vertices->SetRenderer(&*m_Renderer);
        m_Indices->SetRenderer(&*m_Renderer);
        CGfxVertexBufferManager::SetInstance(m_Vertices);
        CGfxIndexBufferManager::SetInstance(m_Indices);
    }

    static bool Logged(ScopedLogCapture& log, const std::string& message)
    {
        for (const auto& entry : log.Entries())
            if (entry.message == message)
                return true;
        return false;
    }

    test::CNullRendererScope m_Renderer;
    std::shared_ptr<CGfxVertexBufferManager> m_Vertices = std::make_shared<CGfxVertexBufferManager>();
    std::shared_ptr<CGfxIndexBufferManager> m_Indices = std::make_shared<CGfxIndexBufferManager>();
};

TEST_F(BufferManagerTest, VertexBindingsShareAPoolBuffer)
{
    VertexBufferBinding first, second, large;
    {
        ScopedLogCapture log;
        ASSERT_TRUE(first.Create(21, 6));
        EXPECT_TRUE(Logged(log, "Alloc new vertex buffer: count(32767) type( 21)"));
    }
    EXPECT_EQ(first.GetStart(), 0);
    EXPECT_EQ(first.GetCount(), 6);
    EXPECT_TRUE(first.IsDirty());
    EXPECT_TRUE(first.IsValid());
    ASSERT_TRUE(second.Create(21, 6));
    EXPECT_EQ(second.GetStart(), 6);
    EXPECT_EQ(second.m_Buffer, first.m_Buffer);
    EXPECT_EQ(m_Vertices->GetBuffers().size(), 1u);

    // Type 37 pools hold 4095 vertices, unless one request needs more.
    ASSERT_TRUE(large.Create(37, 5000));
    EXPECT_EQ(large.GetBuffer()->GetVertexCount(), 5000u);
}

TEST_F(BufferManagerTest, BestFitMergeFreeAndReuse)
{
    CFreeRanges ranges;
    ranges.Give(0, 10);
    ranges.Give(20, 4);
    int32_t first = -1;
    ASSERT_TRUE(ranges.Take(4, first));
    EXPECT_EQ(first, 20);
    ASSERT_EQ(ranges.GetRanges().size(), 1u);
    EXPECT_EQ(ranges.GetRanges()[0].m_First, 0);
    EXPECT_EQ(ranges.GetRanges()[0].m_Length, 10);

    auto a = std::make_unique<VertexBufferBinding>();
    auto b = std::make_unique<VertexBufferBinding>();
    a->Create(21, 6);
    b->Create(21, 6);
    const uint16_t magic = a->m_Magic;
    a.reset();
    b.reset();
    const auto& pool = m_Vertices->GetBuffers()[0];
    ASSERT_EQ(pool.m_FreeRanges.GetRanges().size(), 1u);
    EXPECT_EQ(pool.m_FreeRanges.GetRanges()[0].m_Length, 32767);
    {
        ScopedLogCapture log;
        m_Vertices->FreeUnreferenced();
        EXPECT_TRUE(Logged(log, "Free unref vertex buffer: id( 0)"));
    }
    EXPECT_FALSE(m_Vertices->GetBuffers()[0].m_Buffer);
    VertexBufferBinding again;
    ASSERT_TRUE(again.Create(21, 3));
    EXPECT_EQ(again.m_Buffer, 0);
    EXPECT_NE(again.m_Magic, magic);
}

TEST_F(BufferManagerTest, StaleBindingsAreRecognised)
{
    VertexBufferBinding binding;
    binding.Create(21, 6);
    m_Vertices->Clear();
    EXPECT_FALSE(binding.IsValid());
    {
        ScopedLogCapture log;
        binding.Release();
        EXPECT_TRUE(Logged(log, "Trying free on non existing vertex buffer  0"));
    }
    EXPECT_EQ(binding.m_Buffer, -1);

    VertexBufferBinding stale;
    stale.Create(21, 6);
    m_Vertices->Clear();
    VertexBufferBinding refill;
    refill.Create(21, 6); // same slot, new magic
    ScopedLogCapture log;
    stale.Release();
    EXPECT_TRUE(Logged(log, "Trying free on non existing vertex buffer  0 (magic error)"));
}

TEST_F(BufferManagerTest, LoadToBufferStaysInsideItsBinding)
{
    VertexBufferBinding first, second;
    first.Create(21, 6);
    second.Create(21, 6);
    std::vector<uint8_t> data(24 * 7, 0xAB);
    ScopedLogCapture log;
    EXPECT_FALSE(first.LoadToBuffer(0, 7, data.data()));
    std::vector<std::string> assertions;
    for (const auto& entry : log.Entries())
        if (entry.message.rfind("ASSERTION FAILED: ", 0) == 0)
            assertions.push_back(entry.message.substr(18));
    EXPECT_EQ(assertions,
              (std::vector<std::string>{"(int)Count <= m_Count", "(int)Start + (int)Count <= m_Count"}));
    const auto* bytes = static_cast<const uint8_t*>(first.GetBuffer()->Lock(0, 12));
    ASSERT_TRUE(bytes);
    for (size_t i = 0; i < 24 * 12; ++i)
        ASSERT_NE(bytes[i], 0xAB) << i;

    ASSERT_TRUE(second.LoadToBuffer(0, 6, data.data()));
    bytes = static_cast<const uint8_t*>(first.GetBuffer()->Lock(0, 12));
    EXPECT_EQ(bytes[24 * 6], 0xAB);
    EXPECT_NE(bytes[24 * 6 - 1], 0xAB);
}

TEST_F(BufferManagerTest, IndexPools)
{
    IndexBufferBinding big, small, next, wide;
    {
        ScopedLogCapture log;
        ASSERT_TRUE(big.Create(40000, false));
        EXPECT_TRUE(Logged(log, "Alloc new index buffer: count(40000) 32bit(0)"));
    }
    EXPECT_EQ(big.GetBuffer()->GetIndexCount(), 40000u);
    ASSERT_TRUE(wide.Create(100, true));
    EXPECT_EQ(wide.GetBuffer()->GetIndexCount(), 32767u);
    EXPECT_EQ(wide.GetBuffer()->GetIndexWidth(), 4u);
    // The 40000-index pool is full: a new 16-bit pool, which the next
    // request shares.
    ASSERT_TRUE(small.Create(100, false));
    EXPECT_EQ(small.GetBuffer()->GetIndexCount(), 32767u);
    ASSERT_TRUE(next.Create(100, false));
    EXPECT_EQ(next.m_Buffer, small.m_Buffer);
    EXPECT_EQ(next.GetStart(), 100);
    const uint32_t indices[3] = {1, 2, 3};
    EXPECT_TRUE(wide.LoadToBuffer(0, 3, indices));

    m_Indices->Clear();
    EXPECT_FALSE(small.IsValid());
    m_Indices.reset();
    EXPECT_FALSE(big.Create(10, false)); // no manager
}

TEST(PoolMagic, WrapsBackToOne)
{
    uint16_t counter = 0x7FFF;
    EXPECT_EQ(NextPoolMagic(counter), 0x7FFF);
    EXPECT_EQ(NextPoolMagic(counter), 1);
}
} // namespace
