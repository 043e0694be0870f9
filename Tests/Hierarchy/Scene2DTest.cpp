// The 2-D scenes: the frame's mapping between scene and screen, the render
// scene the descendants draw into, the scene kinds' window fitting, the
// frame clamp, the frame animation and the device factors.

#include "Objects/Scene2D.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "LogCapture.h"
#include "Objects/SceneServices.h"
#include "RecordingGfxRenderer.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ox
{
// A non-wide scene that counts its animation ends.
class CSceneTestScene : public CNonWideScene2D
{
    OX_RTTI_CLASS(CSceneTestScene, CNonWideScene2D)
public:
    void OnAnimEnded() override
    {
        ++m_AnimEnds;
        CNonWideScene2D::OnAnimEnded();
    }
    int m_AnimEnds = 0;
};

OX_RTTI_IMPLEMENT(CSceneTestScene, "CSceneTestScene", 0)

bool CSceneTestScene::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
void ExpectRect(const SSceneRect& rect, float left, float top, float right, float bottom,
                float tolerance = 1e-3f)
{
    EXPECT_NEAR(rect.left, left, tolerance);
    EXPECT_NEAR(rect.top, top, tolerance);
    EXPECT_NEAR(rect.right, right, tolerance);
    EXPECT_NEAR(rect.bottom, bottom, tolerance);
}

void ExpectVec(const vec2& actual, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

SSceneRect FrameRect(const CBaseScene2D& scene)
{
    SSceneRect rect;
    scene.GetVisibleRect(rect.left, rect.top, rect.right, rect.bottom);
    return rect;
}

class Scene2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_SavedServices = HierarchyServices();
        HierarchyServices().m_CoreExists = true;
        HierarchyServices().m_Renderer = &m_Renderer;
        SceneServices().m_ScreenSize = [this] { return m_Screen; };
        SceneServices().m_NativeResolution = [this] { return m_Native; };
        SceneServices().m_OverrideSceneDeformation = [this] { return m_Override; };
        SceneServices().m_CurrentDevice = [this]() -> const void*
        { return m_HasDevice ? &m_Device : nullptr; };
        SceneServices().m_DeviceProperty = [this](const char* key) -> const char*
        {
            const auto found = m_Device.find(key);
            return found == m_Device.end() ? nullptr : found->second.c_str();
        };
        m_Device["MaxZoomFactor.SceneType(Location)"] = "2";
        m_Hierarchy = CHierarchy::Create("scenes");
    }

    void TearDown() override
    {
        m_Hierarchy.reset();
        SceneServices() = SSceneServices();
        HierarchyServices() = m_SavedServices;
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto object = std::static_pointer_cast<T>(m_Hierarchy->CreateObject(
            name, T::GetStaticTypeInfoRaw(), parent ? parent : m_Hierarchy->GetRoot()));
        EXPECT_TRUE(object) << name;
        return object;
    }

    SHierarchyServices m_SavedServices;
    CRecordingGfxRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    vec2i m_Screen{1024, 768};
    vec2i m_Native{1024, 768};
    bool m_Override = false;
    bool m_HasDevice = true;
    std::map<std::string, std::string, std::less<>> m_Device;
};
} // namespace

// ---- Frame, view and render scene ----------------------------------------------------------

TEST_F(Scene2DTest, TheFrameMapsSceneAndScreenBothWaysAndPlacesTheChildren)
{
    auto scene = Make<CBaseScene2D>("scene", nullptr);
    auto child = Make<CHierarchyObject2D>("child", scene);
    scene->SetFramePosition(vec2{100.0f, 50.0f});
    scene->SetFrameSize(vec2{512.0f, 384.0f});

    struct Case
    {
        vec2 screen;
        vec2 scene;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {100.0f, 50.0f}},
        {{1024.0f, 768.0f}, {612.0f, 434.0f}},
        {{512.0f, 384.0f}, {356.0f, 242.0f}},
        {{256.0f, 0.0f}, {228.0f, 50.0f}},
    };
    for (const Case& c : cases)
    {
        ExpectVec(scene->ScreenToScene(c.screen), c.scene.x, c.scene.y);
        ExpectVec(scene->SceneToScreen(c.scene), c.screen.x, c.screen.y);
    }
    ExpectVec(scene->ScreenToSceneVector(vec2{1024.0f, 768.0f}), 512.0f, 384.0f);
    ExpectRect(FrameRect(*scene), 100.0f, 50.0f, 612.0f, 434.0f);

    // A child laid out in scene units lands on the screen pixels of the frame.
    child->SetPosition(vec2{356.0f, 242.0f});
    ExpectVec(child->GetPositionAbsolute(), 512.0f, 384.0f);
    // Moving the frame moves the child on the screen.
    scene->SetFramePosition(vec2{0.0f, 0.0f});
    ExpectVec(child->GetPositionAbsolute(), 712.0f, 484.0f);
    // So does a new screen size.
    m_Screen = vec2i{2048, 1536};
    scene->PreRender();
    ExpectVec(child->GetPositionAbsolute(), 1424.0f, 968.0f);
}

TEST_F(Scene2DTest, DescendantsDrawIntoTheScenesOwnRenderScene)
{
    auto scene = Make<CWideScene2D>("scene", nullptr);
    const std::shared_ptr<IGfxScene> gfxScene = scene->GetGfxScene();
    ASSERT_TRUE(gfxScene) << "the scene makes its render scene through the renderer";

    auto panel = Make<CHierarchyObject2D>("panel", scene);
    auto nested = Make<CHierarchyObject2D>("nested", panel);
    const auto image = panel->AddImage2D();
    const auto nestedImage = nested->AddImage2D();
    ASSERT_TRUE(image && nestedImage);
    EXPECT_EQ(panel->GetRenderTarget(), gfxScene);
    EXPECT_EQ(nested->GetRenderTarget(), gfxScene);

    // An inner scene keeps its descendants in its own render scene, whatever
    // the outer one passes down.
    auto inner = Make<CWideScene2D>("inner", scene);
    auto innerChild = Make<CHierarchyObject2D>("innerChild", inner);
    innerChild->AddImage2D();
    scene->SetRenderScene(std::static_pointer_cast<void>(gfxScene), true);
    EXPECT_EQ(innerChild->GetRenderTarget(), inner->GetGfxScene());
    EXPECT_NE(inner->GetGfxScene(), gfxScene);
    EXPECT_EQ(panel->GetRenderTarget(), gfxScene);
}

// ---- Scene kinds and the window --------------------------------------------------------------

TEST_F(Scene2DTest, TheWideSceneCutsTheNativeResolutionToTheScreenButNeverBelowFourToThree)
{
    m_Native = vec2i{1366, 768};
    struct Case
    {
        vec2i screen;
        float left, right;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.0f, 1366.0f},
        {{1024, 768}, 171.0f, 1195.0f},
        {{1280, 1024}, 171.0f, 1195.0f}, // 4:3, not 5:4
    };
    for (const Case& c : cases)
    {
        m_Screen = c.screen;
        auto scene = Make<CWideScene2D>("wide", nullptr);
        scene->OnLoad();
        ExpectRect(scene->GetFittedDesc().GetRect(), c.left, 0.0f, c.right, 768.0f);
        // Outside the editor the frame shows the fitted rect.
        ExpectRect(FrameRect(*scene), c.left, 0.0f, c.right, 768.0f);
        m_Hierarchy->RemoveObject(scene);
    }
}

TEST_F(Scene2DTest, AWideSceneWithASceneSizeIsCutToTheScreenCentred)
{
    m_Screen = vec2i{1920, 1080};
    auto scene = Make<CWideScene2D>("wide", nullptr);
    ASSERT_TRUE(scene->SetPropertyText("", "Scene Size", "2000:768"));
    scene->UpdateFittedZoomingDesc();
    // 768 x 16 / 9 = 1365.3 wide, centred in 2000, rounded.
    ExpectRect(scene->GetFittedDesc().GetRect(), 317.0f, 0.0f, 1683.0f, 768.0f);
}

TEST_F(Scene2DTest, TheWideSceneFollowsTheWindow)
{
    m_Native = vec2i{1366, 768};
    m_Screen = vec2i{1920, 1080};
    auto scene = Make<CWideScene2D>("wide", nullptr);
    scene->OnLoad();
    ExpectRect(FrameRect(*scene), 0.0f, 0.0f, 1366.0f, 768.0f);

    m_Screen = vec2i{1024, 768};
    scene->OnWindowChanged(m_Screen);
    ExpectRect(FrameRect(*scene), 171.0f, 0.0f, 1195.0f, 768.0f);
    ExpectVec(scene->SceneToScreen(vec2{171.0f, 0.0f}), 0.0f, 0.0f);
}

TEST_F(Scene2DTest, TheFixedSceneWidensItsSizeToTheScreen)
{
    auto scene = Make<CScene2D>("fixed", nullptr);
    scene->OnLoad();
    ExpectRect(FrameRect(*scene), -128.0f, 0.0f, 896.0f, 768.0f);

    m_Screen = vec2i{768, 1024};
    scene->OnWindowChanged(m_Screen);
    ExpectRect(FrameRect(*scene), 0.0f, -128.0f, 768.0f, 896.0f);
}

TEST_F(Scene2DTest, InTheEditorTheFixedSceneShowsTheScreen)
{
    const std::shared_ptr<CHierarchy> editor = CHierarchy::Create("editor", true);
    auto scene = std::static_pointer_cast<CScene2D>(
        editor->CreateObject("fixed", CScene2D::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(scene);
    m_Screen = vec2i{1280, 720};
    scene->OnLoad();
    ExpectRect(FrameRect(*scene), 0.0f, 0.0f, 1280.0f, 720.0f);
}

TEST_F(Scene2DTest, CurrentBackgroundIsClampedToTheTwoPictures)
{
    auto scene = Make<CWideScene2D>("wide", nullptr);
    ASSERT_TRUE(scene->SetPropertyText("", "Current Background", "5"));
    scene->NotifyFieldChanged(scene->FindPropertyField("", "Current Background"));
    EXPECT_EQ(scene->GetCurrentBackground(), 1);
}

// ---- Clamp, zoom and animation ------------------------------------------------------------------

TEST_F(Scene2DTest, WithoutDeformationTheFrameTakesFourToThreeOnWideAndSquarishScreens)
{
    auto scene = Make<CNonWideScene2D>("scene", nullptr);
    scene->GetDesc().m_AllowDeformation = false;
    scene->GetDesc().m_MaxZoom = 1;
    scene->GetDesc().m_MaxZoomFactor = 2.0f;
    for (const vec2i screen : {vec2i{1920, 1080}, vec2i{1280, 1024}})
    {
        m_Screen = screen;
        SSceneRect rect{0.0f, 0.0f, 1024.0f, 576.0f};
        scene->ClampFrameRect(rect, vec2{0.5f, 0.5f});
        EXPECT_NEAR(rect.Width() / rect.Height(), 4.0f / 3.0f, 1e-3f) << screen.x;
    }
    // The project's override keeps whatever aspect the frame has.
    m_Override = true;
    m_Screen = vec2i{1920, 1080};
    SSceneRect rect{0.0f, 0.0f, 1024.0f, 576.0f};
    scene->ClampFrameRect(rect, vec2{0.5f, 0.5f});
    ExpectRect(rect, 0.0f, 0.0f, 1024.0f, 576.0f);
}

TEST_F(Scene2DTest, TheClampKeepsTheFrameBetweenTheZoomLimitsInsideTheVisibleRect)
{
    auto scene = Make<CNonWideScene2D>("scene", nullptr);
    // The device allows zooming in twice for locations.
    SSceneRect small{10.0f, 10.0f, 110.0f, 85.0f};
    scene->ClampFrameRect(small, vec2{0.0f, 0.0f});
    ExpectRect(small, 10.0f, 10.0f, 522.0f, 394.0f);

    SSceneRect large{-100.0f, -100.0f, 2000.0f, 1600.0f};
    const float aspect = large.Width() / large.Height();
    scene->ClampFrameRect(large, vec2{0.5f, 0.5f});
    EXPECT_NEAR(large.Width() / large.Height(), aspect, 1e-3f);
    EXPECT_NEAR(large.Height(), 768.0f, 1e-3f);
    EXPECT_GE(large.left, 0.0f);
    EXPECT_GE(large.top, 0.0f);
    EXPECT_LE(large.right, 1024.0f);
    EXPECT_LE(large.bottom, 768.0f);

    // Zooming in at scale 1 with the clamp shows the whole visible rect.
    SSceneRect zoomed;
    scene->CalcZoomInPoint(zoomed, vec2{300.0f, 200.0f}, 1.0f, true);
    ExpectRect(zoomed, 0.0f, 0.0f, 1024.0f, 768.0f);
    // Without the clamp the point keeps its place on the screen.
    scene->CalcZoomInPoint(zoomed, vec2{256.0f, 192.0f}, 2.0f, false);
    ExpectRect(zoomed, 128.0f, 96.0f, 640.0f, 480.0f);
}

TEST_F(Scene2DTest, TheFrameAnimationEasesAndEndsOnce)
{
    auto scene = Make<CSceneTestScene>("scene", nullptr);
    scene->AnimateFrameTo(vec2{100.0f, 0.0f}, vec2{1024.0f, 768.0f}, 0.5f, 1);
    scene->Update(0.25f);
    ExpectVec(scene->GetFramePosition(), 50.0f, 0.0f);
    EXPECT_EQ(scene->m_AnimEnds, 0);
    scene->Update(0.5f);
    ExpectVec(scene->GetFramePosition(), 100.0f, 0.0f);
    EXPECT_EQ(scene->m_AnimEnds, 1);

    // A jump during an animation ends it once; a jump without one is silent.
    scene->AnimateFrameTo(vec2{0.0f, 0.0f}, vec2{512.0f, 384.0f}, 1.0f, 0);
    scene->AnimateFrameTo(vec2{10.0f, 20.0f}, vec2{512.0f, 384.0f}, 0.0f, 0);
    EXPECT_EQ(scene->m_AnimEnds, 2);
    ExpectVec(scene->GetFramePosition(), 10.0f, 20.0f);
    scene->AnimateFrameTo(vec2{0.0f, 0.0f}, vec2{512.0f, 384.0f}, 0.0f, 0);
    EXPECT_EQ(scene->m_AnimEnds, 2);
}

// ---- Device factors -------------------------------------------------------------------------

TEST_F(Scene2DTest, TheAtlasFactorComesFromThePolicyOrTheDeviceKeyOfTheSceneType)
{
    auto scene = Make<CWideScene2D>("scene", nullptr);
    ASSERT_TRUE(scene->SetPropertyText("Atlas", "Texture Downscale Policy", "2"));
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.5f);

    ASSERT_TRUE(scene->SetPropertyText("Atlas", "Texture Downscale Policy", "0"));
    ASSERT_TRUE(scene->SetPropertyText("Atlas", "Scene Type", "42"));
    {
        test::ScopedLogCapture capture;
        EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
        const auto messages = capture.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("Missing device configuration key "
                                   "\"AtlasDownscaleFactor.SceneType(Unspecified)\"."),
                  std::string::npos);
    }
    m_Device["AtlasDownscaleFactor.SceneType(Unspecified)"] = "0.75";
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.75f);

    m_HasDevice = false;
    test::ScopedLogCapture capture;
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_NE(capture.Messages()[0].find("Device type information is not set!"), std::string::npos);
}
} // namespace ox
