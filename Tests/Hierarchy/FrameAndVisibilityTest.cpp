// One object's share of the frame (update, pre-render, draw order), its
// drawables (render scene, resources, visibility), visibility through the
// tree, the timed rotation and scaling of 2-D objects, render-group
// inheritance and the log lines of visible and 2-D objects.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "LogCapture.h"
#include "Objects/Group.h"
#include "Objects/Scene2D.h"
#include "Objects/Timer.h"
#include "RTTI/ValueText.h"
#include "RecordingGfxRenderer.h"
#include "RttiTestSupport.h"
#include "Utilities/MathOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace ox
{
namespace
{
std::vector<std::string>& UpdateJournal()
{
    static std::vector<std::string> journal;
    return journal;
}
} // namespace

// A 2-D object that records its updates and may act during them.
class CFrameVisNode : public CHierarchyObject2D
{
    OX_RTTI_CLASS(CFrameVisNode, CHierarchyObject2D)
public:
    void Update(float deltaTime) override
    {
        UpdateJournal().push_back(GetName());
        if (m_OnUpdate)
        {
            // Once: the action may move the object somewhere it is updated again.
            std::function<void()> action = std::move(m_OnUpdate);
            m_OnUpdate = nullptr;
            action();
        }
        CHierarchyObject2D::Update(deltaTime);
    }
    std::function<void()> m_OnUpdate;
};

// A derived 2-D class, for the render group of the nearest ancestor of the
// same class.
class CFrameVisPanel : public CHierarchyObject2D
{
    OX_RTTI_CLASS(CFrameVisPanel, CHierarchyObject2D)
};

// A 2-D scene with a transformation of its own and a recording render scene.
class CFrameVisScene : public CBaseScene2D
{
    OX_RTTI_CLASS(CFrameVisScene, CBaseScene2D)
public:
    const matrix4& GetTransformation() override { return m_Transformation; }
    std::shared_ptr<IGfxScene> GetGfxScene() const override { return m_GfxScene; }

    matrix4 m_Transformation;
    std::shared_ptr<CRecordingGfxScene> m_GfxScene = std::make_shared<CRecordingGfxScene>();
};

OX_RTTI_IMPLEMENT(CFrameVisNode, "CFrameVisNode", 0)
OX_RTTI_IMPLEMENT(CFrameVisPanel, "CFrameVisPanel", 0)
OX_RTTI_IMPLEMENT(CFrameVisScene, "CFrameVisScene", 0)

bool CFrameVisNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFrameVisPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFrameVisScene::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
constexpr float kFramePi = std::numbers::pi_v<float>;

using Names = std::vector<std::string>;

void ExpectFrameNear(const vec2& actual, const vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class FrameAndVisibilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_SavedServices = HierarchyServices();
        HierarchyServices().m_CoreExists = true;
        HierarchyServices().m_Renderer = &m_Renderer;
        UpdateJournal().clear();
        m_Hierarchy = CHierarchy::Create("frame");
        m_Root = m_Hierarchy->GetRoot();
        ASSERT_TRUE(m_Root);
    }

    void TearDown() override { HierarchyServices() = m_SavedServices; }

    template <class T = CFrameVisNode>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto object = std::static_pointer_cast<T>(
            m_Hierarchy->CreateObject(name, T::GetStaticTypeInfoRaw(), parent ? parent : m_Root));
        EXPECT_TRUE(object) << name;
        return object;
    }

    static CRecordingGfxObject& Recorded(const std::shared_ptr<IGfxObject>& gfx)
    {
        return dynamic_cast<CRecordingGfxObject&>(*gfx->AsObject());
    }

    SHierarchyServices m_SavedServices;
    CRecordingGfxRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyObject> m_Root;
};

// ---- Update ----------------------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, ChildListChangesDuringAnUpdateCountFromTheNextFrame)
{
    auto parent = Make("parent", nullptr);
    auto a = Make("a", parent);
    auto b = Make("b", parent);
    auto c = Make("c", parent);
    m_Hierarchy->BeginPlay();

    // a removes itself, b adds a child to the parent: b and c are still
    // updated, the new child is not; a is updated once and then gone.
    std::shared_ptr<CFrameVisNode> late;
    a->m_OnUpdate = [&] { m_Hierarchy->RemoveObject(a); };
    b->m_OnUpdate = [&]
    {
        late = Make("late", parent);
        late->InvokeConstruct();
        late->InvokeBeginPlay();
    };
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "a", "b", "c"}));
    EXPECT_EQ(a->GetCHierarchy(), nullptr);

    UpdateJournal().clear();
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "b", "c", "late"}));
}

TEST_F(FrameAndVisibilityTest, AChildReorderedDuringTheUpdateSkipsNoSibling)
{
    auto parent = Make("parent", nullptr);
    auto a = Make("a", parent);
    Make("b", parent);
    Make("c", parent);
    m_Hierarchy->BeginPlay();
    // Brought to the back of the draw order while the parent walks.
    a->m_OnUpdate = [&] { a->MoveToIndex(2); };
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "a", "b", "c"}));
    UpdateJournal().clear();
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "b", "c", "a"}));
}

TEST_F(FrameAndVisibilityTest, AWalkInsideTheUpdateProtectsTheUpdateToo)
{
    auto parent = Make("parent", nullptr);
    auto a = Make("a", parent);
    auto b = Make("b", parent);
    auto c = Make("c", parent);
    auto d = Make("d", parent);
    m_Hierarchy->BeginPlay();
    // b walks its siblings and takes a out on the way: the parent's own walk
    // must neither skip c nor run past the shortened list.
    b->m_OnUpdate = [&]
    {
        parent->ForEachChild(
            [&](CHierarchyObject& child)
            {
                if (&child == c.get())
                    m_Hierarchy->MoveObject(a, m_Root, false);
            });
    };
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "a", "b", "c", "d"}));
    UpdateJournal().clear();
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "b", "c", "d", "a"}));
}

TEST_F(FrameAndVisibilityTest, UpdateRefreshesTheCachesAndStepsTheDrawables)
{
    auto parent = Make("parent", nullptr);
    auto child = Make("child", parent);
    auto& gfx = Recorded(child->AddImage2D());
    m_Hierarchy->BeginPlay();
    child->GetTransformation();
    const uint32_t changes = gfx.GetTransformationChanges();

    parent->SetPosition(vec2{5.0f, 6.0f});
    parent->SetColor(color{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_TRUE(child->IsTransformationDirty());
    m_Hierarchy->Update(0.25f);
    EXPECT_FALSE(child->IsTransformationDirty());
    EXPECT_EQ(gfx.GetTransformationChanges(), changes + 1);
    EXPECT_EQ(gfx.GetColor(), (color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(gfx.GetUpdates(), std::vector<float>{0.25f});
    // Clean caches are not recomputed.
    m_Hierarchy->Update(0.25f);
    EXPECT_EQ(gfx.GetTransformationChanges(), changes + 1);
}

// A drawable that acts once from its per-frame step and reports its end.
class CFrameVisActingDrawable final : public CGfxObject2D
{
public:
    explicit CFrameVisActingDrawable(std::shared_ptr<bool> destroyed) : m_Destroyed(std::move(destroyed)) {}
    ~CFrameVisActingDrawable() override { *m_Destroyed = true; }
    std::function<void()> m_OnUpdate;
    int m_Steps = 0;

protected:
    void _Update(float) override
    {
        ++m_Steps;
        // Held aside: the action may release this drawable.
        std::function<void()> action = std::move(m_OnUpdate);
        m_OnUpdate = nullptr;
        if (action)
            action();
    }

private:
    std::shared_ptr<bool> m_Destroyed;
};

TEST_F(FrameAndVisibilityTest, ADrawableReleasedDuringItsStepLivesUntilTheStepsEnd)
{
    // Outlive the test body: the hierarchy releases the drawable it keeps later.
    const auto firstGone = std::make_shared<bool>(false);
    const auto middleGone = std::make_shared<bool>(false);
    const auto lastGone = std::make_shared<bool>(false);
    std::shared_ptr<bool> next = firstGone;
    m_Renderer.SetFactory([&next](EGfxObjectKind) -> std::shared_ptr<IGfxObject2D>
                          { return std::make_shared<CFrameVisActingDrawable>(next); });
    auto node = Make("node", nullptr);
    std::weak_ptr<IGfxObject2D> first = node->AddImage2D();
    next = middleGone;
    const std::shared_ptr<IGfxObject2D> middle = node->AddImage2D();
    next = lastGone;
    std::weak_ptr<IGfxObject2D> last = node->AddImage2D();
    m_Renderer.SetFactory(nullptr);
    m_Hierarchy->BeginPlay();
    // The first drawable's step releases itself and the last one, then
    // still finds both alive.
    bool aliveAfterRelease = false;
    static_cast<CFrameVisActingDrawable&>(*first.lock()).m_OnUpdate = [&]
    {
        node->RemoveGfx(first.lock());
        node->RemoveGfx(last.lock());
        aliveAfterRelease = !*firstGone && !*lastGone;
    };
    node->Update(0.1f);
    EXPECT_TRUE(aliveAfterRelease);
    // Released once the walk is over; the remaining drawable stays.
    EXPECT_TRUE(*firstGone);
    EXPECT_TRUE(*lastGone);
    EXPECT_FALSE(*middleGone);
    ASSERT_EQ(node->GetGfxObjects().size(), 1u);
    EXPECT_EQ(node->GetGfxObjects()[0], middle);
    node->Update(0.1f);
    EXPECT_GE(static_cast<CFrameVisActingDrawable&>(*middle).m_Steps, 1);
}

TEST_F(FrameAndVisibilityTest, AnAnimatedAlphaReachesTheDrawablesWithTheParentsAlpha)
{
    auto parent = Make("parent", nullptr);
    auto leaf = Make("leaf", parent);
    auto& parentGfx = Recorded(parent->AddImage2D());
    auto& leafGfx = Recorded(leaf->AddImage2D());
    m_Hierarchy->BeginPlay();
    parent->SetColor(color{1.0f, 1.0f, 1.0f, 0.5f});
    m_Hierarchy->Update(0.1f);
    ASSERT_EQ(leafGfx.GetColor().a, 0.5f);

    // A clean leaf: its drawable has the new alpha before the next frame.
    leaf->AnimateAlpha(0.4f);
    EXPECT_EQ(leafGfx.GetColor(), (color{1.0f, 1.0f, 1.0f, 0.2f}));
    EXPECT_EQ(leaf->GetColorAbsolute().a, 0.2f);
    // After a change above, the leaf waits for its refresh, which uses the
    // parent's new alpha.
    parent->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    leaf->AnimateAlpha(0.6f);
    EXPECT_EQ(leafGfx.GetColor().a, 0.2f);
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(leafGfx.GetColor().a, 0.6f);
    // An object with children marks them all.
    parent->AnimateAlpha(0.5f);
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(parentGfx.GetColor().a, 0.5f);
    EXPECT_EQ(leafGfx.GetColor().a, 0.3f);
}

TEST_F(FrameAndVisibilityTest, UpdateBeforeBeginPlayIsReportedAndGoesOn)
{
    auto parent = Make("parent", nullptr);
    Make("child", parent);
    test::ScopedLogCapture log;
    parent->Update(0.1f);
    EXPECT_EQ(log.Count("ASSERTION FAILED: IsPlaying() && \"m_WasBeginPlayCalled\""), 2u);
    EXPECT_EQ(UpdateJournal(), (Names{"parent", "child"}));
}

// ---- Pre-render and draw order ------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, PreRenderNumbersObjectsAndDrawablesInWalkOrder)
{
    auto object = Make("object", nullptr);
    const std::shared_ptr<IGfxObject> own[] = {object->AddImage2D(), object->AddText2D(),
                                               object->AddCustom2D()};
    auto first = Make("first", object);
    auto firstGfx = first->AddImage2D();
    auto plain = Make<CHierarchyObject2D>("second", object);
    auto grandchild = Make("grandchild", plain);

    m_Renderer.SetNextId(40);
    object->PreRender();
    EXPECT_EQ(object->GetDepthOrder(), 40u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Recorded(own[i]).GetRenderPriority(), 41u + i);
    EXPECT_EQ(first->GetDepthOrder(), 44u);
    EXPECT_EQ(Recorded(firstGfx).GetRenderPriority(), 45u);
    EXPECT_EQ(plain->GetDepthOrder(), 46u);
    EXPECT_EQ(grandchild->GetDepthOrder(), 47u);
    // The priorities keep the render group above them.
    EXPECT_EQ(Recorded(own[0]).GetRenderKey(), (7u << IGfxObject::PRIORITY_BITS) | 41u);

    // The next frame numbers afresh from the renderer's counter.
    m_Renderer.SetNextId(10);
    object->PreRender();
    EXPECT_EQ(object->GetDepthOrder(), 10u);
    EXPECT_EQ(Recorded(own[2]).GetRenderPriority(), 13u);

    // A new depth order takes new priorities for the drawables; an equal one
    // nothing.
    m_Renderer.SetNextId(100);
    object->SetDepthOrder(10);
    EXPECT_EQ(Recorded(own[0]).GetRenderPriority(), 11u);
    object->SetDepthOrder(50);
    EXPECT_EQ(object->GetDepthOrder(), 50u);
    EXPECT_EQ(Recorded(own[0]).GetRenderPriority(), 100u);
    EXPECT_EQ(Recorded(own[2]).GetRenderPriority(), 102u);
}

TEST_F(FrameAndVisibilityTest, PreRenderBringsTheCachesUpToDate)
{
    auto object = Make("object", nullptr);
    auto& gfx = Recorded(object->AddImage2D());
    object->SetColor(color{1.0f, 0.0f, 0.0f, 1.0f});
    object->SetPosition(vec2{3.0f, 4.0f});
    object->PreRender();
    EXPECT_FALSE(object->IsTransformationDirty());
    EXPECT_EQ(gfx.GetColor(), (color{1.0f, 0.0f, 0.0f, 1.0f}));
    // Without a renderer the numbering is left out.
    HierarchyServices().m_Renderer = nullptr;
    object->SetPosition(vec2{});
    object->PreRender();
    EXPECT_FALSE(object->IsTransformationDirty());
}

// ---- Render scenes -------------------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, ObjectsBelowASceneDrawInItsRenderScene)
{
    auto scene = Make<CFrameVisScene>("scene", nullptr);
    auto loose = Make("loose", nullptr);
    auto gfx = loose->AddImage2D();
    EXPECT_FALSE(loose->GetRenderTarget());

    // Moving under the scene takes the drawables and those of the subtree.
    auto child = Make("child", loose);
    auto childGfx = child->AddText2D();
    ASSERT_TRUE(m_Hierarchy->MoveObject(loose, scene, false));
    EXPECT_EQ(loose->GetRenderTarget(), scene->m_GfxScene);
    EXPECT_TRUE(scene->m_GfxScene->Contains(gfx));
    EXPECT_TRUE(scene->m_GfxScene->Contains(childGfx));
    // Drawables added later go there at once; removed ones leave it.
    auto late = child->AddCustom2D();
    EXPECT_TRUE(scene->m_GfxScene->Contains(late));
    child->RemoveGfx(late);
    EXPECT_FALSE(scene->m_GfxScene->Contains(late));
    child->RemoveGfx(late); // not attached any more: ignored
    EXPECT_EQ(child->GetGfxObjects().size(), 1u);

    // An object created below the scene joins it too.
    auto direct = Make("direct", scene);
    auto directGfx = direct->AddImage2D();
    EXPECT_TRUE(scene->m_GfxScene->Contains(directGfx));

    loose->RemoveAllGfx();
    EXPECT_FALSE(scene->m_GfxScene->Contains(gfx));
    EXPECT_TRUE(loose->GetGfxObjects().empty());
    EXPECT_TRUE(scene->m_GfxScene->Contains(childGfx));
}

TEST_F(FrameAndVisibilityTest, TheSceneAlreadyHeldDoesNotReachTheChildren)
{
    auto parent = Make("parent", nullptr);
    auto child = Make("child", parent);
    auto first = std::make_shared<CRecordingGfxScene>();
    auto second = std::make_shared<CRecordingGfxScene>();
    const auto asVoid = [](const std::shared_ptr<CRecordingGfxScene>& scene)
    { return std::static_pointer_cast<void>(std::static_pointer_cast<IGfxScene>(scene)); };
    parent->SetRenderScene(asVoid(first), false);
    EXPECT_FALSE(child->GetRenderTarget());
    parent->SetRenderScene(asVoid(first), true);
    EXPECT_FALSE(child->GetRenderTarget());
    parent->SetRenderScene(asVoid(second), true);
    EXPECT_EQ(child->GetRenderTarget(), second);
}

TEST_F(FrameAndVisibilityTest, AFinalisingHierarchyLeavesItsRenderSceneWhole)
{
    auto scene = Make<CFrameVisScene>("scene", nullptr);
    auto object = Make("object", scene);
    auto gfx = object->AddImage2D();
    ASSERT_TRUE(scene->m_GfxScene->Contains(gfx));
    m_Hierarchy->Finalize(0);
    EXPECT_TRUE(object->GetGfxObjects().empty());
    EXPECT_TRUE(scene->m_GfxScene->Contains(gfx));
}

TEST_F(FrameAndVisibilityTest, BelowASceneTheScenePlacesTheObject)
{
    auto scene = Make<CFrameVisScene>("scene", nullptr);
    scene->m_Transformation = CreateScale(2.0f, 2.0f, 1.0f) * CreateRotationZ(kFramePi / 2.0f) *
                              CreateTranslation(100.0f, 50.0f, 0.0f);
    auto object = Make("object", scene);
    object->SetPivot(vec2{10.0f, 10.0f});
    object->SetPosition(vec2{5.0f, 0.0f});
    object->SetRotation(0.25f);
    EXPECT_EQ(object->GetParent2D(), nullptr);
    EXPECT_EQ(object->GetParentPivot(), vec2{});
    // The pivot sits on the position as the scene places it.
    ExpectFrameNear(object->PointLocalToWorld(vec2{}, false), vec2{100.0f, 60.0f});
    ExpectFrameNear(object->GetPositionAbsolute(), vec2{100.0f, 60.0f});
    EXPECT_FLOAT_EQ(object->GetRotationAbsolute(), 0.25f);
    // The parent-frame conversions go through the scene.
    ExpectFrameNear(object->PointParentToWorld(vec2{5.0f, 0.0f}, false), vec2{100.0f, 60.0f});
    ExpectFrameNear(object->PointWorldToParent(vec2{100.0f, 60.0f}, true), vec2{5.0f, 0.0f});
}

void ExpectFrameNear(const matrix4& actual, const matrix4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f) << "element " << i;
}

TEST_F(FrameAndVisibilityTest, TheUncachedTransformationLeavesOutTheSceneThatTheRootSceneGives)
{
    auto scene = Make<CFrameVisScene>("scene", nullptr);
    scene->m_Transformation = CreateRotationZ(0.5f) * CreateTranslation(300.0f, -20.0f, 0.0f);
    auto top = Make("top", scene);
    top->SetPivot(vec2{50.0f, 50.0f});
    top->SetRotation(kFramePi / 2.0f);
    top->SetPosition(vec2{10.0f, 0.0f});
    // A plain group between two 2-D objects is not a 2-D ancestor.
    auto group = Make<CGroup>("group", top);
    auto middle = Make("middle", group);
    middle->SetScale(vec2{2.0f, 0.5f});
    middle->SetPosition(vec2{-5.0f, 7.0f});
    auto leaf = Make("leaf", middle);
    leaf->SetPivot(vec2{4.0f, 3.0f});
    leaf->SetRotation(-0.3f);
    leaf->SetPosition(vec2{20.0f, 1.0f});

    // Without the scene: the top's pivot lands on its position.
    ExpectFrameNear(TransformPoint(vec2{50.0f, 50.0f}, top->ComputeTransformationUncached()),
                    vec2{10.0f, 0.0f});
    const matrix4 locals =
        leaf->GetLocalTransformation() * middle->GetLocalTransformation() * top->GetLocalTransformation();
    ExpectFrameNear(leaf->ComputeTransformationUncached(), locals);
    for (const auto& object : {top, middle, leaf})
    {
        ExpectFrameNear(object->GetRootSceneTransformation(), scene->m_Transformation);
        ExpectFrameNear(object->ComputeTransformationUncached() * object->GetRootSceneTransformation(),
                        object->GetTransformation());
    }

    // Read from the fields: a move of an ancestor shows at once.
    top->Move(vec2{100.0f, 0.0f});
    ExpectFrameNear(leaf->ComputeTransformationUncached(), locals * CreateTranslation(100.0f, 0.0f, 0.0f));
    ExpectFrameNear(leaf->ComputeTransformationUncached() * leaf->GetRootSceneTransformation(),
                    leaf->GetTransformation());
}

TEST_F(FrameAndVisibilityTest, WithoutASceneTheRootSceneTransformationIsTheIdentity)
{
    auto top = Make("top", nullptr);
    top->SetScale(vec2{3.0f, 3.0f});
    top->SetPosition(vec2{1.0f, 2.0f});
    auto child = Make("child", top);
    child->SetRotation(1.0f);
    EXPECT_EQ(top->GetRootSceneTransformation(), matrix4());
    EXPECT_EQ(child->GetRootSceneTransformation(), matrix4());
    ExpectFrameNear(child->ComputeTransformationUncached(), child->GetTransformation());

    // A scene below the top-most 2-D object is not above it.
    auto inner = Make<CFrameVisScene>("inner", top);
    inner->m_Transformation = CreateTranslation(40.0f, 0.0f, 0.0f);
    auto below = Make("below", inner);
    EXPECT_EQ(below->GetRootSceneTransformation(), matrix4());
    ExpectFrameNear(below->ComputeTransformationUncached(), below->GetTransformation());
}

// ---- Resources -------------------------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, LoadResourcesOnShowWaitsForTheObjectToBeShown)
{
    auto object = Make("object", nullptr);
    auto& gfx = Recorded(object->AddImage2D());
    object->SetPropertyText("", "Load Resources On Show", "1");
    object->Hide();
    object->LoadResources();
    EXPECT_FALSE(gfx.IsLoaded());
    // Shown before the hierarchy has its resources: still nothing.
    object->Show();
    EXPECT_FALSE(gfx.IsLoaded());
    object->Hide();

    m_Hierarchy->SetResourcesLoaded(true);
    auto& hiddenNew = Recorded(object->AddText2D());
    EXPECT_FALSE(hiddenNew.IsLoaded());
    object->Show();
    EXPECT_TRUE(gfx.IsLoaded());
    EXPECT_TRUE(hiddenNew.IsLoaded());
    EXPECT_TRUE(Recorded(object->AddCustom2D()).IsLoaded());

    object->UnloadResources();
    EXPECT_FALSE(gfx.IsLoaded());
    EXPECT_EQ(gfx.GetResourceUnloads(), 1u);
    // Without the flag a hidden object loads as any other.
    auto plain = Make("plain", nullptr);
    auto& plainGfx = Recorded(plain->AddImage2D());
    plainGfx.Unload();
    plain->Hide();
    plain->LoadResources();
    EXPECT_TRUE(plainGfx.IsLoaded());
}

// ---- Visibility -------------------------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, HidingAnObjectHidesTheDrawablesOfItsSubtree)
{
    auto top = Make("top", nullptr);
    auto& topGfx = Recorded(top->AddImage2D());
    auto shy = Make("shy", top);
    auto& shyGfx = Recorded(shy->AddImage2D());
    auto plain = Make<CHierarchyObject>("plain", top);
    auto deep = Make("deep", plain);
    auto& deepGfx = Recorded(deep->AddImage2D());
    auto below = Make("below", shy);
    auto& belowGfx = Recorded(below->AddImage2D());
    shy->Hide();
    EXPECT_FALSE(shyGfx.IsVisible());
    EXPECT_FALSE(belowGfx.IsVisible());

    top->Hide();
    for (auto* gfx : {&topGfx, &shyGfx, &deepGfx, &belowGfx})
        EXPECT_FALSE(gfx->IsVisible());
    // Shown again: only where the own flags and the ancestors allow.
    top->Show();
    EXPECT_TRUE(topGfx.IsVisible());
    EXPECT_TRUE(deepGfx.IsVisible());
    EXPECT_FALSE(shyGfx.IsVisible());
    EXPECT_FALSE(belowGfx.IsVisible());

    // A drawable added to a hidden object starts hidden.
    EXPECT_FALSE(shy->AddText2D()->IsVisible());
    EXPECT_TRUE(top->AddText2D()->IsVisible());
}

TEST_F(FrameAndVisibilityTest, MovingUnderAHiddenParentHidesTheDrawables)
{
    auto hidden = Make("hidden", nullptr);
    hidden->Hide();
    auto object = Make("object", nullptr);
    auto& gfx = Recorded(object->AddImage2D());
    auto child = Make("child", object);
    auto& childGfx = Recorded(child->AddImage2D());
    ASSERT_TRUE(m_Hierarchy->MoveObject(object, hidden, false));
    EXPECT_FALSE(gfx.IsVisible());
    EXPECT_FALSE(childGfx.IsVisible());
    ASSERT_TRUE(m_Hierarchy->MoveObject(object, m_Root, false));
    EXPECT_TRUE(gfx.IsVisible());
    EXPECT_TRUE(childGfx.IsVisible());
}

TEST_F(FrameAndVisibilityTest, AVisibilityChangeReachesTheObjectTwice)
{
    auto object = Make("object", nullptr);
    auto& gfx = Recorded(object->AddImage2D());
    auto child = Make("child", object);
    auto& childGfx = Recorded(child->AddImage2D());
    const uint32_t own = gfx.GetVisibilityCalls();
    const uint32_t below = childGfx.GetVisibilityCalls();
    object->SetVisible(false);
    EXPECT_EQ(gfx.GetVisibilityCalls(), own + 2);
    EXPECT_EQ(childGfx.GetVisibilityCalls(), below + 1);
    // Loading brings the drawables into line with the loaded flags.
    object->BoolFields() |= 1u;
    EXPECT_FALSE(childGfx.IsVisible());
    child->OnLoad();
    EXPECT_TRUE(childGfx.IsVisible());
}

// ---- Timed rotation and scaling ----------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, RotateToAngleTakesTheShortWay)
{
    auto object = Make("object", nullptr);
    m_Hierarchy->BeginPlay();
    object->SetRotation(3.0f);
    object->GetRotationAbsolute();
    object->RotateToAngle(-3.0f, 1.0f);
    auto rotator = ostra_dynamic_cast<CTimer>(object->FindChild("Timers_rotator"));
    ASSERT_TRUE(rotator);
    EXPECT_NEAR(object->GetRotation(), 3.0f, 1e-5f);
    m_Hierarchy->Update(0.5f);
    // Half-way through pi, not back through 0.
    const float turn = 2.0f * kFramePi - 6.0f;
    EXPECT_NEAR(object->GetRotation(), 3.0f + turn / 2.0f, 1e-4f);
    // The object reacts as to an edit of the field.
    EXPECT_FLOAT_EQ(object->GetRotationAbsolute(), object->GetRotation());
    m_Hierarchy->Update(0.5f);
    EXPECT_NEAR(object->GetRotation(), 3.0f + turn, 1e-4f);
    EXPECT_FALSE(rotator->IsRunning());

    // A rotation beyond a turn starts from its wrapped value; no time takes
    // the shortest one.
    object->SetRotation(2.0f * kFramePi + 1.0f);
    object->RotateToAngle(2.0f, 0.0f);
    EXPECT_NEAR(object->GetRotation(), 1.0f, 1e-4f);
    m_Hierarchy->Update(0.01f);
    EXPECT_NEAR(object->GetRotation(), 2.0f, 1e-4f);
}

TEST_F(FrameAndVisibilityTest, ScaleToDrivesTheScale)
{
    auto object = Make("object", nullptr);
    auto child = Make("child", object);
    m_Hierarchy->BeginPlay();
    object->ScaleTo(vec2{3.0f, 0.0f}, 2.0f);
    m_Hierarchy->Update(1.0f);
    ExpectFrameNear(object->GetScale(), vec2{2.0f, 0.5f});
    // The scale change reaches the subtree like an edit of the field.
    EXPECT_TRUE(child->IsTransformationDirty());
    // A second call replaces the running one.
    auto first = ostra_dynamic_cast<CTimer>(object->FindChild("Timers_scaler"));
    ASSERT_TRUE(first);
    object->ScaleTo(vec2{1.0f, 1.0f}, 1.0f);
    EXPECT_FALSE(first->IsRunning());
    m_Hierarchy->Update(1.0f);
    ExpectFrameNear(object->GetScale(), vec2{1.0f, 1.0f});
}

TEST_F(FrameAndVisibilityTest, AnEditorHierarchyNeitherRotatesNorScales)
{
    auto editor = CHierarchy::Create("editor", true);
    auto object = std::static_pointer_cast<CHierarchyObject2D>(
        editor->CreateObject("object", "CHierarchyObject2D", editor->GetRoot()));
    ASSERT_TRUE(object);
    object->RotateToAngle(1.0f, 1.0f);
    object->ScaleTo(vec2{2.0f, 2.0f}, 1.0f);
    EXPECT_EQ(object->GetChildCount(), 0u);
    EXPECT_EQ(object->GetRotation(), 0.0f);
}

// ---- Render groups --------------------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, InheritRenderGroupTakesTheNearestAncestorOfTheSameClass)
{
    auto outer = Make<CFrameVisPanel>("outer", nullptr);
    outer->SetRenderGroup(EVellRenderGroup::TYPE(12));
    auto between = Make<CHierarchyObject2D>("between", outer);
    between->SetRenderGroup(EVellRenderGroup::TYPE(3));
    auto inner = Make<CFrameVisPanel>("inner", between);
    auto below = Make("below", inner);
    auto& gfx = Recorded(below->AddImage2D());
    inner->InheritRenderGroup();
    EXPECT_EQ(inner->GetRenderGroup(), 12);
    EXPECT_EQ(below->GetRenderGroup(), 12);
    EXPECT_EQ(gfx.GetRenderGroup(), 12u);
    EXPECT_EQ(between->GetRenderGroup(), 3);
    // Without such an ancestor nothing changes.
    outer->InheritRenderGroup();
    EXPECT_EQ(outer->GetRenderGroup(), 12);
}

// ---- Log lines ---------------------------------------------------------------------------------

TEST_F(FrameAndVisibilityTest, LogLinesOfVisibleAndTwoDimensionalObjects)
{
    auto parent = Make("parent", nullptr);
    parent->SetPosition(vec2{10.0f, 20.0f});
    parent->SetRotation(0.5f);
    parent->Hide();
    auto object = Make("object", parent);
    object->SetPivot(vec2{1.0f, 2.0f});
    object->SetPosition(vec2{3.0f, 4.0f});
    object->SetScale(vec2{2.0f, 0.5f});
    object->SetWidth(40.0f);
    object->SetHeight(30.0f);
    object->SetRotation(0.25f);
    object->SetColor(color{1.0f, 0.0f, 0.5f, 0.5f});
    parent->SetColor(color{0.5f, 1.0f, 1.0f, 1.0f});
    Make("child", object);

    test::ScopedLogCapture log;
    object->log("");
    const auto line = [&](const char* text, const char* function)
    {
        const auto entry = log.Find(text);
        ASSERT_TRUE(entry) << text;
        EXPECT_EQ(entry->function, function) << text;
        EXPECT_EQ(entry->letter, 'm') << text; // information
    };
    line("   Child count: 1", "ox::CHierarchyObject::log");
    line("   IsVisible: 0", "ox::CVisibleObject::log");
    line("   IsVisibleLocal: 1", "ox::CVisibleObject::log");
    const char* const function = "ox::CHierarchyObject2D::log";
    line("   Position: 3:4", function);
    // (3, 4) turned by the parent's half radian, from the parent's place.
    const vec2 absolute = object->GetPositionAbsolute();
    ExpectFrameNear(absolute, vec2{10.0f + 3.0f * std::cos(0.5f) - 4.0f * std::sin(0.5f),
                                   20.0f + 3.0f * std::sin(0.5f) + 4.0f * std::cos(0.5f)});
    line(("   Position abs: " + Vec2ToString(absolute)).c_str(), function);
    line("   Pivot: 1:2", function);
    line("   Scale: 2:0.5", function);
    line("   Rotation: 0.250000", function);
    line("   Rotation abs: 0.750000", function);
    line("   Size: 40.000000x30.000000", function);
    line("   Color: 0x7FFF007F", function);
    line("   Color abs: 0x7F7F007F", function);
}
} // namespace
} // namespace ox
