#include "Helpers/MemoryBlock.h"
#include "Helpers/BlobAllocator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Counts what it hands out and takes back.
class CountingAllocator final : public ox::Utils::IAllocator
{
public:
    void* Allocate(uint32_t size, int32_t) override { return Allocate(size); }
    void* Allocate(uint32_t size) override
    {
        m_Blocks.emplace_back(size);
        return m_Blocks.back().data();
    }
    void Free(void* pointer) override { m_Freed.push_back(pointer); }

    std::vector<std::vector<uint8_t>> m_Blocks;
    std::vector<void*> m_Freed;
};

TEST(MemoryBlockTest, ResetOfZeroIsEmptyAndSucceeds)
{
    CountingAllocator allocator;
    ox::MemoryBlock block;
    EXPECT_TRUE(block.Reset(0, &allocator));
    EXPECT_EQ(block.m_data, nullptr);
    EXPECT_EQ(block.m_allocator, nullptr);
    EXPECT_EQ(block.m_size, 0u);
    EXPECT_TRUE(allocator.m_Blocks.empty());
}

TEST(MemoryBlockTest, ASecondResetFreesThroughTheFirstAllocator)
{
    CountingAllocator first;
    CountingAllocator second;
    ox::MemoryBlock block;
    ASSERT_TRUE(block.Reset(16, &first));
    void* firstBytes = block.m_data;
    ASSERT_TRUE(block.Reset(32, &second));
    ASSERT_EQ(first.m_Freed.size(), 1u);
    EXPECT_EQ(first.m_Freed[0], firstBytes);
    EXPECT_TRUE(second.m_Freed.empty());
    EXPECT_EQ(block.m_allocator, &second);
    EXPECT_EQ(block.m_size, 32u);
    block.Release();
    EXPECT_EQ(second.m_Freed.size(), 1u);
    EXPECT_EQ(block.m_data, nullptr);
}

TEST(MemoryBlockTest, AnAttachedBlockFreesNothing)
{
    CountingAllocator allocator;
    uint8_t bytes[8] = {};
    {
        ox::MemoryBlock block;
        EXPECT_TRUE(block.Attach(bytes, sizeof(bytes)));
        EXPECT_EQ(block.m_allocator, nullptr);
        EXPECT_EQ(block.m_size, 8u);
        block.Release();
        block.Attach(bytes, sizeof(bytes));
        EXPECT_TRUE(block.Reset(4, &allocator)); // must not free the attached bytes
        block.Attach(bytes, sizeof(bytes));      // frees the 4 bytes it owned
    }
    EXPECT_EQ(allocator.m_Freed.size(), 1u);
}

TEST(MemoryBlockTest, DefaultAllocatorAndOwnershipMoveWhole)
{
    ox::MemoryBlock block;
    ASSERT_TRUE(block.Reset(100));
    EXPECT_EQ(block.m_allocator, ox::Utils::GetDefaultAllocator());
    block.m_data[99] = 7;

    ox::MemoryBlock moved(std::move(block));
    EXPECT_EQ(block.m_data, nullptr);
    EXPECT_EQ(moved.m_size, 100u);
    EXPECT_EQ(moved.m_data[99], 7);

    // A block over the blob pool gives its buffer back when it goes away.
    ox::BlobAllocator pool;
    ox::CommonHelpers::IBlobAlloc adapter(&pool);
    void* pooled = nullptr;
    {
        ox::MemoryBlock fromPool;
        ASSERT_TRUE(fromPool.Reset(600, &adapter));
        pooled = fromPool.m_data;
        EXPECT_EQ(pool.GetCapacityOf(pooled), 1024u);
        moved = std::move(fromPool);
    }
    EXPECT_EQ(pool.GetCapacityOf(pooled), 1024u); // still held by moved
    moved.Release();
    EXPECT_EQ(pool.GetCapacityOf(pooled), 0u);
}
} // namespace
