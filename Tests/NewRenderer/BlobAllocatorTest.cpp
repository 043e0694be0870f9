#include "Helpers/BlobAllocator.h"

#include "Platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
uint32_t g_BlobTestNow = 0;
uint32_t BlobTestClock()
{
    return g_BlobTestNow;
}

class BlobAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_BlobTestNow = 50000;
        ox::Util::SetTimeSource(&BlobTestClock);
    }
    void TearDown() override { ox::Util::SetTimeSource(nullptr); }

    ox::BlobAllocator m_Pool;
};

TEST_F(BlobAllocatorTest, AllocatesAlignedBlocksRoundedTo512AndReusesThem)
{
    void* first = m_Pool.Allocate(100, 32);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 32, 0u);
    EXPECT_EQ(m_Pool.GetCapacityOf(first), 512u);
    m_Pool.Free(first);
    EXPECT_EQ(m_Pool.Allocate(100, 32), first);
    EXPECT_EQ(m_Pool.GetBlobCount(), 1u);

    EXPECT_EQ(m_Pool.Allocate(0, 32), nullptr);
    EXPECT_EQ(m_Pool.Allocate(10, 0), nullptr);
    m_Pool.Free(reinterpret_cast<void*>(0x1234)); // not handed out: ignored
    EXPECT_EQ(m_Pool.GetBlobCount(), 1u);
}

TEST_F(BlobAllocatorTest, TakesTheSmallestFreeBlockThatFits)
{
    void* small = m_Pool.Allocate(1024 - 64, 32);
    void* large = m_Pool.Allocate(2048 - 64, 32);
    ASSERT_EQ(m_Pool.GetCapacityOf(small), 1024u);
    ASSERT_EQ(m_Pool.GetCapacityOf(large), 2048u);
    m_Pool.Free(large);
    m_Pool.Free(small);
    EXPECT_EQ(m_Pool.Allocate(600, 32), small);
}

TEST_F(BlobAllocatorTest, CollectReleasesBlocksIdleForTwoSecondsAtMostEveryTenSeconds)
{
    void* old = m_Pool.Allocate(100, 32);
    void* recent = m_Pool.Allocate(100, 32);
    m_Pool.Free(old);
    g_BlobTestNow += 2000;
    m_Pool.Free(recent);
    g_BlobTestNow += 1000; // old idle 3 s, recent 1 s
    m_Pool.Collect();
    EXPECT_EQ(m_Pool.GetBlobCount(), 1u);
    EXPECT_EQ(m_Pool.Allocate(100, 32), recent);

    m_Pool.Free(recent);
    g_BlobTestNow += 5000; // idle, but the last collection was 5 s ago
    m_Pool.Collect();
    EXPECT_EQ(m_Pool.GetBlobCount(), 1u);
    g_BlobTestNow += 5001;
    m_Pool.Collect();
    EXPECT_EQ(m_Pool.GetBlobCount(), 0u);
}

TEST_F(BlobAllocatorTest, AdapterForwardsWithAlignment32)
{
    ox::CommonHelpers::IBlobAlloc adapter(&m_Pool);
    void* pointer = adapter.Allocate(64);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 32, 0u);
    adapter.Free(pointer);
    EXPECT_EQ(m_Pool.GetCapacityOf(pointer), 0u);
}
} // namespace

namespace
{
TEST_F(BlobAllocatorTest, ASizeWhoseCapacityOverflowsAnswersNull)
{
    // size + alignment + 511 passes 4 GiB: no small buffer may be handed out.
    EXPECT_EQ(m_Pool.Allocate(UINT32_MAX - 100, 32), nullptr);
    EXPECT_EQ(m_Pool.Allocate(UINT32_MAX, 1), nullptr);
    EXPECT_EQ(m_Pool.GetBlobCount(), 0u);
}
} // namespace
