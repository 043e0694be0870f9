#include "LogCapture.h"

#include "Interfaces/Resources/GfxResource.h"
#include "ResourceManagers/ResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace ox;

int g_destroyed = 0;

class CCountingResource final : public CGfxResource
{
public:
    ~CCountingResource() override { ++g_destroyed; }

    static std::shared_ptr<CCountingResource> Create() { return MakeOwned<CCountingResource>(); }

    void OnCapture() override { ++m_captures; }
    void OnRelease() override { ++m_releases; }
    void Refresh() override { ++m_refreshes; }

    int m_captures = 0;
    int m_releases = 0;
    int m_refreshes = 0;
};

class GfxResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_destroyed = 0;
        // A renderer finalised by an earlier test in this process leaves the switch on.
        CGfxResource::SetRendererFinalizing(false);
    }
    void TearDown() override { CGfxResource::SetRendererFinalizing(false); }
};

TEST_F(GfxResourceTest, CopiesOfACaptureShareOneLoadAndTheLastCopyReleasesOnce)
{
    auto resource = CCountingResource::Create();
    EXPECT_FALSE(resource->IsCaptured());
    EXPECT_EQ(resource->AsResource(), resource.get());
    EXPECT_EQ(resource->AsImage(), nullptr);
    EXPECT_EQ(resource->AsFont(), nullptr);

    auto first = resource->Capture();
    auto second = resource->Capture();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.use_count(), 2);
    EXPECT_EQ(resource->m_captures, 1);
    EXPECT_TRUE(resource->IsCaptured());

    first.reset();
    EXPECT_EQ(resource->m_releases, 0);
    second.reset();
    EXPECT_EQ(resource->m_releases, 1);
    EXPECT_FALSE(resource->IsCaptured());

    // A new capture loads again under a new control block.
    std::weak_ptr<CGfxResource> old = first;
    auto third = resource->Capture();
    EXPECT_EQ(resource->m_captures, 2);
    EXPECT_TRUE(old.expired());
}

TEST_F(GfxResourceTest, RefreshOnlyWhileCaptured)
{
    auto resource = CCountingResource::Create();
    EXPECT_TRUE(resource->RefreshIfCaptured());
    EXPECT_EQ(resource->m_refreshes, 0);
    auto handle = resource->Capture();
    EXPECT_TRUE(resource->RefreshIfCaptured());
    EXPECT_EQ(resource->m_refreshes, 1);
}

TEST_F(GfxResourceTest, FinalizingTurnsTheLastReleaseIntoANoOp)
{
    auto resource = CCountingResource::Create();
    auto handle = resource->Capture();
    CGfxResource::SetRendererFinalizing(true);
    handle.reset();
    EXPECT_EQ(resource->m_releases, 0);
    EXPECT_EQ(g_destroyed, 0);
}

TEST_F(GfxResourceTest, AResourceWithoutOwnerGoesWithItsLastHandle)
{
    auto* orphan = new CCountingResource;
    EXPECT_EQ(orphan->GetSelf(), nullptr);
    auto handle = orphan->Capture();
    handle.reset();
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(GfxResourceTest, AHandleKeepsItsResourceAliveAfterTheOwnersLetGo)
{
    auto resource = CCountingResource::Create();
    std::weak_ptr<CCountingResource> watch = resource;
    auto handle = resource->Capture();
    resource.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(g_destroyed, 0);
    handle.reset();
    EXPECT_EQ(g_destroyed, 1);
}

// A manager over counting resources; names starting with "missing" do not create.
class CCountingManager final : public CResourceManager<CCountingResource>
{
public:
    CCountingManager() : CResourceManager("CResourceManager<class CCountingResource>::~CResourceManager") {}

    ResourcePtr Create(const std::string& lowName) override
    {
        ++m_creates;
        m_lastName = lowName;
        if (lowName.rfind("missing", 0) == 0)
            return nullptr;
        return CCountingResource::Create();
    }
    ResourcePtr CreateFallback() override { return m_fallback ? CCountingResource::Create() : nullptr; }

    int m_creates = 0;
    std::string m_lastName;
    bool m_fallback = false;
};

TEST(ResourceManagerTest, NamesAreOneResourceWhateverTheirCase)
{
    CCountingManager manager;
    auto a = manager.GetLocked("Menu/Back.PNG");
    auto b = manager.GetLocked("menu/back.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(manager.m_creates, 1);
    EXPECT_EQ(manager.m_lastName, "menu/back.png");
    EXPECT_EQ(manager.Find("MENU/BACK.png"), a);
}

TEST(ResourceManagerTest, NamesThatCreateNothingStoreNothing)
{
    CCountingManager manager;
    EXPECT_EQ(manager.GetLocked(""), nullptr);
    EXPECT_EQ(manager.GetLocked("missing.png"), nullptr);
    // The table's reserved keys are no names.
    EXPECT_EQ(manager.GetLocked(std::string(1, '\xFE')), nullptr);
    EXPECT_EQ(manager.GetLocked(std::string(1, '\xFF')), nullptr);
    EXPECT_EQ(manager.m_creates, 1);
    EXPECT_EQ(manager.GetCount(), 0u);

    // With a fallback the miss is remembered and not created again.
    manager.m_fallback = true;
    auto fallback = manager.GetLocked("missing.png");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(manager.GetLocked("missing.png"), fallback);
    EXPECT_EQ(manager.m_creates, 2);
}

TEST(ResourceManagerTest, PurgeKeepsCapturedResourcesAndDropsTheRest)
{
    g_destroyed = 0;
    CCountingManager manager;
    auto handle = manager.CaptureByName("kept");
    ASSERT_NE(handle, nullptr);
    auto released = manager.CaptureByName("released");
    released.reset();
    manager.GetLocked("described");
    EXPECT_EQ(manager.GetCount(), 3u);

    manager.PurgeUnused();
    EXPECT_EQ(manager.GetCount(), 1u);
    // Purged resources really go (the table must not keep them in its slots).
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(manager.Find("kept").get(), handle.get());
    EXPECT_EQ(manager.CaptureByName("missing"), nullptr);
}

TEST(ResourceManagerTest, FreeRestoreAndRefreshWalkTheTable)
{
    CCountingManager manager;
    auto captured = manager.GetLocked("a");
    auto handle = captured->Capture();
    auto described = manager.GetLocked("b");

    manager.FreeAll();
    EXPECT_EQ(captured->m_releases, 1);
    EXPECT_EQ(described->m_releases, 1);
    manager.RestoreAll();
    EXPECT_EQ(captured->m_captures, 2);
    EXPECT_EQ(described->m_captures, 1);
    EXPECT_TRUE(captured->IsCaptured());

    manager.RefreshCaptured();
    EXPECT_EQ(captured->m_refreshes, 1);
    EXPECT_EQ(described->m_refreshes, 0);
}

TEST(ResourceManagerTest, DestructionReportsResourcesStillInUse)
{
    std::shared_ptr<CGfxResource> handle;
    ox::test::ScopedLogCapture log;
    {
        CCountingManager manager;
        handle = manager.CaptureByName("Busy.png");
        manager.GetLocked("idle.png");
    }
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].letter, 'e');
    EXPECT_EQ(entries[0].message, "Resource busy.png is still in use!");
    EXPECT_EQ(entries[0].function, "CResourceManager<class CCountingResource>::~CResourceManager");
    CGfxResource::SetRendererFinalizing(true);
    handle.reset();
    CGfxResource::SetRendererFinalizing(false);
}
} // namespace
