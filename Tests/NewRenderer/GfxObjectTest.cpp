#include "LogCapture.h"
#include "RecordingGfxRenderer.h"

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/GfxObject.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/IGfxOwner.h"
#include "Resources/RenderList.h"
#include "Utilities/MathOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

// A drawable that counts its hooks.
class CCountingObject final : public CGfxObject2D
{
public:
    int m_Loads = 0;
    int m_Unloads = 0;
    int m_Reloads = 0;
    int m_Released = 0;
    int m_ImageChanges = 0;
    int m_Invalidations = 0;
    bool m_LoadAnswer = true;

protected:
    bool OnLoad() override
    {
        ++m_Loads;
        return m_LoadAnswer;
    }
    bool OnUnload() override
    {
        ++m_Unloads;
        return true;
    }
    bool OnForceReloadVB() override
    {
        ++m_Reloads;
        return true;
    }
    void OnReleaseBuffers() override { ++m_Released; }
    void OnImageChanged(const std::shared_ptr<CGfxImage>&) override { ++m_ImageChanges; }
    void _InvalidateVertices() override { ++m_Invalidations; }
};

class COwner final : public IGfxOwner
{
public:
    matrix4 m_Transform = CreateTranslation(10.0f, 20.0f, 0.0f);
    const matrix4& GetTransformation() override { return m_Transform; }
    bool GetGfxFloat(std::string_view, float&) override { return false; }
};

// Concrete drawables reach IGfxObject through two bases; the engine holds
// them as IGfxObject2D.
std::shared_ptr<IGfxObject2D> Gfx(const std::shared_ptr<CCountingObject>& object)
{
    return object;
}

std::vector<std::string> Assertions(ScopedLogCapture& log)
{
    std::vector<std::string> out;
    for (const auto& entry : log.Entries())
        if (entry.message.rfind("ASSERTION FAILED: ", 0) == 0)
            out.push_back(entry.message.substr(18));
    return out;
}

TEST(GfxObject, NewDrawableDefaults)
{
    CCountingObject object;
    EXPECT_TRUE(object.IsVisible());
    EXPECT_FALSE(object.IsLoaded());
    EXPECT_FALSE(object.IsRenderable());
    EXPECT_EQ(object.GetRenderGroup(), 7u);
    EXPECT_EQ(object.GetRenderPriority(), 0u);
    EXPECT_EQ(object.GetRenderMask(), 0xFFFF);
    EXPECT_FALSE(object.GetOwner());
    EXPECT_EQ(object.GetHash(), 7u << 20);
    EXPECT_EQ(object.AsObject(), &object);
    EXPECT_EQ(object.AsObject2D(), &object);
    EXPECT_EQ(object.AsImage2D(), nullptr);
}

TEST(GfxObject, GroupAndPriorityAreAssertedAndMasked)
{
    CCountingObject object;
    ScopedLogCapture log;
    object.SetRenderPriority(9);
    object.SetRenderGroup(16);
    EXPECT_EQ(object.GetRenderGroup(), 0u);
    object.SetRenderGroup(17);
    EXPECT_EQ(object.GetRenderGroup(), 1u);
    EXPECT_EQ(object.GetRenderPriority(), 9u);
    object.SetRenderPriority((1u << 20) + 5);
    EXPECT_EQ(object.GetRenderPriority(), 5u);
    EXPECT_EQ(object.GetRenderGroup(), 1u);
    EXPECT_EQ(Assertions(log),
              (std::vector<std::string>{"(group & ~GROUP_MAX_MASK) == 0", "(group & ~GROUP_MAX_MASK) == 0",
                                        "(priority & ~PRIORITY_MAX_MASK) == 0"}));
}

TEST(GfxObject, CalculateHash)
{
    {
        ScopedLogCapture log;
        EXPECT_EQ(CalculateHash(16, (1u << 20) + 5), 5u);
        EXPECT_EQ(Assertions(log), (std::vector<std::string>{"(Priority & ~PRIORITY_MAX_MASK) == 0",
                                                             "(Group & ~GROUP_MAX_MASK ) == 0"}));
    }
    ScopedLogCapture log;
    EXPECT_EQ(CalculateHash(15, 0xFFFFF), 16777215u);
    EXPECT_TRUE(Assertions(log).empty());
}

TEST(GfxObject, LoadAndUnloadRunTheirHooksOnce)
{
    CCountingObject object;
    EXPECT_FALSE(object.Unload());
    EXPECT_EQ(object.m_Unloads, 0);
    EXPECT_TRUE(object.Load());
    EXPECT_FALSE(object.Load());
    EXPECT_EQ(object.m_Loads, 1);
    EXPECT_TRUE(object.IsRenderable());
    EXPECT_TRUE(object.Unload());
    EXPECT_EQ(object.m_Unloads, 1);

    // A failed hook still counts as loaded.
    CCountingObject failing;
    failing.m_LoadAnswer = false;
    EXPECT_FALSE(failing.Load());
    EXPECT_TRUE(failing.IsLoaded());
    EXPECT_FALSE(failing.Load());
    EXPECT_EQ(failing.m_Loads, 1);
}

TEST(GfxObject, ForceReloadAndBroadcastsReachTheRightDrawables)
{
    const size_t before = CGfxObject::GetRegisteredCount();
    {
        CCountingObject objects[5];
        objects[1].Load();
        objects[3].Load();
        ScopedLogCapture log;
        EXPECT_TRUE(CGfxObject::ForceReloadVB());
        int reloads = 0;
        for (const auto& object : objects)
            reloads += object.m_Reloads;
        EXPECT_EQ(reloads, 2);
        EXPECT_EQ(objects[1].m_Reloads, 1);
        bool logged = false;
        for (const auto& entry : log.Entries())
            logged |= entry.function == "CGfxObject::ForceReloadVB" &&
                      entry.message == "Forcing reload vertex and index data for " +
                                           std::to_string(before + 5) + " objects";
        EXPECT_TRUE(logged);

        CGfxObject::ReleaseAllBuffers();
        EXPECT_EQ(objects[0].m_Released + objects[3].m_Released, 1);
        CGfxObject::NotifyImageChanged(nullptr);
        for (const auto& object : objects)
            EXPECT_EQ(object.m_ImageChanges, 1);
    }
    EXPECT_EQ(CGfxObject::GetRegisteredCount(), before);
}

TEST(GfxObject, TransformFlagsAndWorldMatrix)
{
    CCountingObject object;
    auto owner = std::make_shared<COwner>();
    object.SetOwner(owner);
    const matrix4 scale = CreateScale(2.0f, 3.0f, 1.0f);
    object.SetAbsoluteTransform(scale);
    EXPECT_TRUE(object.IsAbsoluteTransform());
    EXPECT_EQ(object.GetWorldTransform(), scale);
    object.SetTransform(scale);
    EXPECT_FALSE(object.IsAbsoluteTransform());
    EXPECT_EQ(object.GetWorldTransform(), scale * owner->m_Transform);
    owner.reset();
    EXPECT_FALSE(object.GetOwner());
    EXPECT_EQ(object.GetWorldTransform(), scale);
}

TEST(GfxObject2D, RenderabilityPackingAndClipping)
{
    CCountingObject object;
    object.Load();
    object.SetColor({1.0f, 1.0f, 1.0f, 0.005f});
    const std::pair<EGfxAlphaMode::TYPE, bool> modes[] = {
        {EGfxAlphaMode::OPAQUE, true},     {EGfxAlphaMode::DEFAULT, false},
        {EGfxAlphaMode::ADDITIVE, false},  {EGfxAlphaMode::SUBTRACTIVE, true},
        {EGfxAlphaMode::COLOR_FILL, true}, {EGfxAlphaMode::MULTIPLY, true}};
    for (const auto& [mode, rendered] : modes)
    {
        object.SetAlphaMode(mode);
        EXPECT_EQ(object.IsRenderable(), rendered) << int(mode);
    }

    EXPECT_EQ(PackColor({1.0f, 0.0f, 0.0f, 1.0f}), 0xFFFF0000u);
    EXPECT_EQ(PackColor({0.999f, 0.5f, 0.5f, 0.5f}), 0x7FFE7F7Fu);
    // Out-of-range channels are clamped instead of spilling into the
    // neighbouring byte.
    EXPECT_EQ(PackColor({2.0f, -1.0f, std::nanf(""), 1.5f}), 0xFFFF0000u);

    const vec2 quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    object.SetClipPolygon(quad, 4);
    EXPECT_EQ(object.m_Invalidations, 0); // clipping off
    object.EnableClipping(true);
    object.EnableClipping(true);
    EXPECT_EQ(object.m_Invalidations, 1);
    object.SetClipPolygon(quad, 4);
    EXPECT_EQ(object.m_Invalidations, 1);
    object.SetClipPolygon(quad, 2);
    object.OnTransformChanged();
    EXPECT_EQ(object.m_Invalidations, 3);

    EXPECT_TRUE(CGfxObject2D::ClipQuadOverlapsRect(quad, 5, 5, 20, 20));
    EXPECT_FALSE(CGfxObject2D::ClipQuadOverlapsRect(quad, 10, 0, 20, 20));
    vec2 local[4];
    CGfxObject2D::TransformClipQuad(quad, CreateScale(-1.0f, 1.0f, 1.0f), local);
    // Mirrored in x: points 0/1 and 2/3 swap so the winding stays.
    EXPECT_EQ(local[0].x, -10.0f);
    EXPECT_EQ(local[1].x, 0.0f);
}

TEST(GfxScene, AddMoveRemoveAndDestroy)
{
    auto a = std::make_shared<CGfxScene2D>();
    auto b = std::make_shared<CGfxScene2D>();
    std::shared_ptr<CCountingObject> objects[3];
    for (auto& object : objects)
    {
        object = std::make_shared<CCountingObject>();
        EXPECT_TRUE(a->AddObject(Gfx(object)));
    }
    EXPECT_TRUE(a->AddObject(Gfx(objects[0])));
    EXPECT_EQ(a->GetObjects(),
              (std::vector<CGfxObject*>{objects[1].get(), objects[2].get(), objects[0].get()}));
    EXPECT_TRUE(b->AddObject(Gfx(objects[2])));
    EXPECT_EQ(a->GetObjects(), (std::vector<CGfxObject*>{objects[1].get(), objects[0].get()}));
    EXPECT_FALSE(a->RemoveObject(Gfx(objects[2])));
    EXPECT_EQ(b->GetObjects().size(), 1u);
    EXPECT_FALSE(a->AddObject(nullptr));

    // A dying drawable leaves the list, the others keep their order.
    objects[1].reset();
    EXPECT_EQ(a->GetObjects(), (std::vector<CGfxObject*>{objects[0].get()}));

    auto c = std::make_shared<CCountingObject>();
    b->AddObject(Gfx(c));
    b->AddObject(Gfx(objects[0]));
    {
        ScopedLogCapture log;
        b.reset();
        bool warned = false;
        for (const auto& entry : log.Entries())
            warned |=
                entry.function == "CGfxScene::~CGfxScene" && entry.message == "Scene still have 3 objects !";
        EXPECT_TRUE(warned);
    }
    EXPECT_EQ(c->GetScene(), nullptr);
    EXPECT_TRUE(a->AddObject(Gfx(c))); // does not touch the dead scene
}

TEST(GfxScene, CapacityMarkGrowsBy1024)
{
    auto scene = std::make_shared<CGfxScene2D>();
    std::vector<std::shared_ptr<IGfxObject2D>> held;
    for (size_t i = 0; i < 3073; ++i)
    {
        auto object = std::make_shared<CCountingObject>();
        scene->AddObject(Gfx(object));
        held.push_back(Gfx(object));
        if (i == 2047)
        {
            EXPECT_EQ(scene->GetCapacityMark(), 2048u);
        }
        if (i == 2048)
        {
            EXPECT_EQ(scene->GetCapacityMark(), 3072u);
        }
    }
    EXPECT_EQ(scene->GetCapacityMark(), 4096u);
    scene->RemoveAllObjects();
}

TEST(GfxScene, TreeGatherCollectAndCycles)
{
    auto root = std::make_shared<CGfxScene2D>();
    auto a = std::make_shared<CGfxScene2D>();
    auto b = std::make_shared<CGfxScene2D>();
    auto c = std::make_shared<CGfxScene2D>();
    EXPECT_TRUE(root->AddScene(a));
    EXPECT_TRUE(root->AddScene(b));
    EXPECT_TRUE(a->AddScene(c));
    EXPECT_FALSE(root->AddScene(a));
    // A cycle would never end the recursive walks.
    EXPECT_FALSE(c->AddScene(root));
    EXPECT_FALSE(a->AddScene(a));

    std::vector<std::shared_ptr<IGfxScene>> gathered;
    root->GatherScenes(gathered);
    EXPECT_EQ(gathered, (std::vector<std::shared_ptr<IGfxScene>>{a, c, b}));

    auto inRoot = std::make_shared<CCountingObject>();
    auto inC = std::make_shared<CCountingObject>();
    auto unloaded = std::make_shared<CCountingObject>();
    auto masked = std::make_shared<CCountingObject>();
    inRoot->SetRenderPriority(5);
    for (auto* object : {inRoot.get(), inC.get(), masked.get()})
        object->Load();
    masked->SetRenderMask(0x0002);
    root->AddObject(Gfx(inRoot));
    root->AddObject(Gfx(unloaded));
    c->AddObject(Gfx(inC));
    b->AddObject(Gfx(masked));

    RenderList list;
    root->CollectDrawables(list);
    ASSERT_EQ(list.GetEntries().size(), 3u);
    list.Clear();
    root->CollectDrawables(list, 0, UINT32_MAX, 0x0001, 9);
    ASSERT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(list.GetEntries()[1].m_Object, inC.get());
    EXPECT_EQ(list.GetEntries()[1].m_Tag, 9u);
    list.SortByRenderKey();
    EXPECT_EQ(list.GetEntries()[0].m_Object, inC.get()); // priority 0 before 5

    // Key range: the list's own floor counts too.
    list.Reset((7u << 20) + 1);
    root->CollectDrawables(list, 0, 0x7FFFFF, 0xFFFF, 0);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    EXPECT_EQ(list.GetEntries()[0].m_Object, inRoot.get());

    // A dead child is skipped by GatherScenes and dropped by the collection.
    c->RemoveAllObjects();
    c.reset();
    gathered.clear();
    root->GatherScenes(gathered);
    EXPECT_EQ(gathered, (std::vector<std::shared_ptr<IGfxScene>>{a, b}));
    list.Reset(0);
    root->CollectDrawables(list);
    EXPECT_EQ(list.GetEntries().size(), 2u);
    root->RemoveAllObjects();
    b->RemoveAllObjects();
}
} // namespace
