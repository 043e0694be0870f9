#include "TextureFiles.h"

#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/Texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace ox;

constexpr uint32_t kMiB = 1u << 20;

class TextureStackTest : public ::testing::Test
{
protected:
    // A file texture of the given memory (ARGB, 512 texels a row).
    std::shared_ptr<cTexture> Load(const std::string& name, uint32_t mebibytes)
    {
        const uint32_t height = mebibytes * kMiB / (512 * 4);
        return m_Renderer->CreateTexture(
            test::MakeStream(test::MakeStex(512, height, 1, 0, m_Texels[mebibytes]), name.c_str()),
            name.c_str());
    }
    const sRenderStatistics& Stats() { return m_Renderer->GetRenderStatistics(); }
    uint32_t StackMemory()
    {
        m_Renderer->EndFrameStatistics();
        return Stats().m_StackMemory;
    }
    uint32_t StackCount()
    {
        m_Renderer->EndFrameStatistics();
        return Stats().m_StackCount;
    }

    void SetUp() override
    {
        for (uint32_t size : {1u, 2u, 3u, 11u})
            m_Texels[size] = std::vector<uint8_t>(size_t(size) * kMiB);
    }

    test::CNullRendererScope m_Renderer;
    std::map<uint32_t, std::vector<uint8_t>> m_Texels;
};

TEST_F(TextureStackTest, ReleasedFileTexturesWaitAndComeBackOnce)
{
    std::shared_ptr<cTexture> texture = Load("a", 1);
    ASSERT_TRUE(texture);
    cTexture* raw = texture.get();
    texture.reset();
    EXPECT_EQ(StackCount(), 1u);
    EXPECT_EQ(StackMemory(), kMiB);
    EXPECT_FALSE(m_Renderer->FindTexture("a"));

    std::shared_ptr<cTexture> again = m_Renderer->GetFromStack("a");
    EXPECT_EQ(again.get(), raw);
    EXPECT_FALSE(m_Renderer->GetFromStack("a"));
    EXPECT_EQ(StackCount(), 0u);
    again.reset();
    EXPECT_EQ(StackCount(), 1u);
    // The null back end loads anew and leaves the stacked texture alone.
    EXPECT_FALSE(m_Renderer->CreateTexture(nullptr, "a"));
    std::shared_ptr<cTexture> loaded = Load("a", 1);
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.get(), raw);
    EXPECT_EQ(StackCount(), 1u);
}

TEST_F(TextureStackTest, DynamicTexturesAreDestroyed)
{
    const std::vector<uint8_t> texels(64);
    sTextureDesc desc{texels.data(), 64, IF_A8R8G8B8, 0, 4, 4};
    std::shared_ptr<cTexture> texture = m_Renderer->CreateTexture(desc);
    ASSERT_TRUE(texture);
    EXPECT_EQ(m_Renderer->GetLiveCount(cRendererCommon::LIVE_TEXTURES), 1);
    texture.reset();
    EXPECT_EQ(StackCount(), 0u);
    EXPECT_EQ(m_Renderer->GetLiveCount(cRendererCommon::LIVE_TEXTURES), 0);
}

TEST_F(TextureStackTest, EvictionIsOldestFirstUntilTheNewTextureFits)
{
    // Creation trims the stack, so 17 MiB of textures fill a 17 MiB budget at
    // most: 11 in use and 1, 2 and 3 stacked (oldest first).
    std::shared_ptr<cTexture> inUse = Load("in use", 11);
    Load("one", 1);
    Load("two", 2);
    Load("three", 3);
    m_Renderer->SetTextureMemoryBudget(17 * kMiB);
    ASSERT_EQ(StackMemory(), 6 * kMiB);
    ASSERT_EQ(Stats().m_TexturesStats.m_TotalMemory, int32_t(17 * kMiB));

    // 2 MiB more in use leave 4 MiB for the stack: the 1 and the 2 go, although
    // the 3 alone would have made room.
    std::shared_ptr<cTexture> created = Load("new", 2);
    EXPECT_EQ(StackMemory(), 3 * kMiB);
    EXPECT_FALSE(m_Renderer->GetFromStack("one"));
    EXPECT_FALSE(m_Renderer->GetFromStack("two"));
    EXPECT_TRUE(m_Renderer->GetFromStack("three"));
}

TEST_F(TextureStackTest, BudgetChanges)
{
    Load("one", 1);
    Load("two", 2);
    m_Renderer->SetTextureMemoryBudget(64 * kMiB); // raising evicts nothing
    EXPECT_EQ(StackCount(), 2u);
    m_Renderer->SetTextureMemoryBudget(0);
    EXPECT_EQ(StackCount(), 0u);
    EXPECT_EQ(Stats().m_TexturesStats.m_TotalMemory, 0);
    m_Renderer->SetTextureMemoryBudget(64 * kMiB);
    EXPECT_EQ(StackCount(), 0u);
}

TEST_F(TextureStackTest, SameNameTwiceKeepsTheLaterInTheIndex)
{
    std::shared_ptr<cTexture> first = Load("twin", 1);
    cTexture* firstRaw = first.get();
    first.reset();
    std::shared_ptr<cTexture> second = m_Renderer->CreateTexture(
        test::MakeStream(test::MakeStex(512, 512, 1, 0, m_Texels[1])), "twin-source");
    // Stack a second texture named "twin" by renaming the loaded one.
    second->SetName("twin");
    cTexture* secondRaw = second.get();
    second.reset();
    ASSERT_EQ(StackCount(), 2u);
    // Evicting the older one leaves the index entry of the newer one.
    m_Renderer->SetTextureMemoryBudget(uint32_t(Stats().m_TexturesStats.m_TotalMemory) - kMiB);
    EXPECT_EQ(StackCount(), 1u);
    EXPECT_EQ(m_Renderer->GetFromStack("twin").get(), secondRaw);
    EXPECT_NE(firstRaw, secondRaw);
}

TEST_F(TextureStackTest, ClearingEmptiesTheStackAndItsFigures)
{
    m_Renderer->ClearTextureStack();
    EXPECT_EQ(StackCount(), 0u);
    Load("one", 1);
    m_Renderer->ClearTextureStack();
    EXPECT_EQ(StackCount(), 0u);
    EXPECT_EQ(StackMemory(), 0u);
    EXPECT_EQ(Stats().m_TexturesStats.m_TotalCount, 0);
}

TEST_F(TextureStackTest, LoaderThreadDropsWhileTheMainThreadCreates)
{
    m_Renderer->SetTextureMemoryBudget(3 * kMiB);
    const std::vector<uint8_t> small(64 * 64 * 4);
    std::atomic<bool> done{false};
    std::thread loader(
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                const std::string name = "loader" + std::to_string(i % 16);
                std::shared_ptr<cTexture> texture = m_Renderer->CreateTexture(
                    test::MakeStream(test::MakeStex(64, 64, 1, 0, small)), name.c_str());
                texture.reset(); // onto the stack, evicting older ones
            }
            done = true;
        });
    int created = 0;
    while (!done || created < 200)
    {
        const std::string name = "main" + std::to_string(created % 16);
        std::shared_ptr<cTexture> texture =
            m_Renderer->CreateTexture(test::MakeStream(test::MakeStex(64, 64, 1, 0, small)), name.c_str());
        EXPECT_TRUE(texture);
        m_Renderer->BeginScene();
        m_Renderer->EndScene();
        ++created;
    }
    loader.join();
    EXPECT_LE(StackMemory(), 3 * kMiB);
}
} // namespace
