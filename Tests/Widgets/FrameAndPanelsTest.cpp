// Frames and their decorators, and the panels that add one geometric trick:
// snap, skew, wide, full-screen panels and shape outlines. The scene's
// renderer makes fake drawables whose texture sizes the tests choose.

#include "HierarchyAndObjects/Hierarchy.h"
#include "LogCapture.h"
#include "Objects/Group.h"
#include "Objects/Scene2D.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "Utilities/MathOps.h"
#include "WidgetTestSupport.h"
#include "Widgets/Frame.h"
#include "Widgets/FullscreenPanel.h"
#include "Widgets/Shape.h"
#include "Widgets/SkewPanel.h"
#include "Widgets/SnapPanel.h"
#include "Widgets/UVPanels.h"
#include "Widgets/WidePanel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class FrameAndPanelsTest : public WidgetSceneTest
{
protected:
    void SetUp() override
    {
        WidgetSceneTest::SetUp();
        CFakeImage::FakeTextureSizes() = {{"corner.png", vec2{20.0f, 20.0f}},
                                          {"edge.png", vec2{8.0f, 8.0f}},
                                          {"tile.png", vec2{64.0f, 32.0f}}};
    }
    void TearDown() override
    {
        CFakeImage::FakeTextureSizes().clear();
        WidgetSceneTest::TearDown();
    }

    template <class T>
    std::shared_ptr<T> MakeIn(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }

    // Sets a declared field from its text and reports the change, as the
    // editor does.
    static void Edit(CHierarchyObject& object, const char* group, const char* name, const std::string& text)
    {
        const std::shared_ptr<CClassField> field = object.GetTypeInfoRaw()->FindMemberByName(group, name);
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(field->FromString(&object, text)) << name;
        object.NotifyFieldChanged(field);
    }

    // Reports a change of a declared field whose value the test stored.
    static void Notify(CHierarchyObject& object, const char* group, const char* name)
    {
        const std::shared_ptr<CClassField> field = object.GetTypeInfoRaw()->FindMemberByName(group, name);
        ASSERT_TRUE(field) << name;
        object.NotifyFieldChanged(field);
    }

    static vec2 Translation(const IGfxObject& gfx)
    {
        const matrix4* m = gfx.GetTransform();
        return m ? vec2{m->m[12], m->m[13]} : vec2{};
    }
};

void ExpectPoint(const vec2& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

// ---- Frames --------------------------------------------------------------------------

TEST_F(FrameAndPanelsTest, AFrameWithCornerTexturesOnlyDrawsFourCornersAtTheirTextureSize)
{
    auto frame = Make<CFrame>("frame");
    frame->SetWidth(100.0f);
    frame->SetHeight(60.0f);
    for (CFrame::EPiece corner :
         {CFrame::TopLeftCorner, CFrame::TopRightCorner, CFrame::BottomLeftCorner, CFrame::BottomRightCorner})
        frame->SetPieceTexture(corner, "corner.png");
    frame->OnLoad();

    EXPECT_EQ(frame->GetGfxObjects().size(), 4u);
    for (CFrame::EPiece edge : {CFrame::TopEdge, CFrame::BottomEdge, CFrame::LeftEdge, CFrame::RightEdge})
        EXPECT_FALSE(frame->GetPieceImage(edge)) << CFrame::kPieceNames[edge];
    const std::shared_ptr<IGfxImage2D>& bottomRight = frame->GetPieceImage(CFrame::BottomRightCorner);
    ASSERT_TRUE(bottomRight);
    EXPECT_EQ(bottomRight->GetAlphaMode(), EGfxAlphaMode::DEFAULT);
    EXPECT_FLOAT_EQ(bottomRight->GetWidth(), 20.0f);
    ExpectPoint(Translation(*bottomRight), 80, 40);

    // An emptied corner texture removes that drawable.
    Edit(*frame, "", "Top Left Corner Texture", "");
    EXPECT_FALSE(frame->GetPieceImage(CFrame::TopLeftCorner));
    EXPECT_EQ(frame->GetGfxObjects().size(), 3u);
}

TEST_F(FrameAndPanelsTest, EdgesRunUnderTheCornersAndTheBackgroundKeepsItsMargin)
{
    auto frame = Make<CFrame>("frame");
    frame->SetWidth(100.0f);
    frame->SetHeight(60.0f);
    frame->SetPieceTexture(CFrame::TopLeftCorner, "corner.png");
    frame->SetPieceTexture(CFrame::TopRightCorner, "corner.png");
    frame->SetPieceTexture(CFrame::TopEdge, "edge.png");
    frame->SetBackgroundTexture("tile.png");
    frame->SetMargin(vec2{10.0f, 40.0f});
    frame->OnLoad();

    const std::shared_ptr<IGfxImage2D>& top = frame->GetPieceImage(CFrame::TopEdge);
    ASSERT_TRUE(top);
    ExpectPoint(Translation(*top), 18, 0);
    EXPECT_FLOAT_EQ(top->GetWidth(), 64.0f);
    const std::shared_ptr<IGfxImage2D>& background = frame->GetBackgroundImage();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->GetAlphaMode(), EGfxAlphaMode::OPAQUE);
    ExpectPoint(Translation(*background), 10, 40);
    EXPECT_FLOAT_EQ(background->GetWidth(), 80.0f);
    EXPECT_FLOAT_EQ(background->GetHeight(), 0.0f) << "a margin over half the height leaves nothing";

    // A resize lays the pieces out again.
    Edit(*frame, "", "Width", "200");
    EXPECT_FLOAT_EQ(top->GetWidth(), 164.0f);

    // The background draws first, then the pieces in their order.
    frame->AssignRenderPriorities(false);
    EXPECT_LT(background->GetRenderPriority(), top->GetRenderPriority());
    EXPECT_LT(top->GetRenderPriority(), frame->GetPieceImage(CFrame::TopLeftCorner)->GetRenderPriority());
}

TEST_F(FrameAndPanelsTest, TheFramePlacesTheDecoratorsOfItsListAtEveryLayout)
{
    auto frame = Make<CFrame>("frame");
    frame->SetWidth(200.0f);
    frame->SetHeight(80.0f);
    frame->SetPivot(vec2{100.0f, 40.0f});
    auto list = MakeIn<CGroup>("Frame Decorators", frame);
    list->SetHidden(true);
    auto target = MakeIn<CHierarchyObject2D>("target", frame);
    auto decorator = MakeIn<CFrameDecorator>("decorator", list);
    decorator->SetTarget(target);
    decorator->SetPositioning(0x24, 10.0f);
    // Something that is not a decorator in the list is reported and skipped.
    MakeIn<CHierarchyObject2D>("stray", list);

    Edit(*frame, "", "Width", "300");
    ExpectPoint(target->GetPosition(), 300 - 9 - 100, 40);

    // Its own edit places the target too, through the nearest frame above.
    Edit(*decorator, "", "Positioning", std::to_string(0x21));
    ExpectPoint(target->GetPosition(), 10 - 100, -40);
}

TEST_F(FrameAndPanelsTest, ADecoratorWithoutAFrameAboveIsNeverPlaced)
{
    auto parent = Make<CWidget>("not a frame");
    auto target = Make<CHierarchyObject2D>("target");
    target->SetPosition(vec2{5.0f, 5.0f});
    auto decorator = MakeIn<CFrameDecorator>("decorator", parent);
    decorator->SetTarget(target);
    Edit(*decorator, "", "Offset", "10");
    ExpectPoint(target->GetPosition(), 5, 5);
}

TEST_F(FrameAndPanelsTest, TheFramePlacesItsDrawablesAndANewDecoratorItsTarget)
{
    CFakeImage::FakeTextureSizes()["piece.png"] = vec2{16.0f, 16.0f};
    auto frame = Make<CFrame>("frame");
    frame->SetWidth(100.0f);
    frame->SetHeight(60.0f);
    for (int i = 0; i < CFrame::PieceCount; ++i)
        frame->SetPieceTexture(static_cast<CFrame::EPiece>(i), "piece.png");
    frame->SetBackgroundTexture("piece.png");
    frame->OnLoad();
    auto expectPlaced = [](const std::shared_ptr<IGfxImage2D>& image, float x, float y, float w, float h)
    {
        ASSERT_TRUE(image);
        ExpectPoint(Translation(*image), x, y);
        EXPECT_FLOAT_EQ(image->GetWidth(), w);
        EXPECT_FLOAT_EQ(image->GetHeight(), h);
    };
    expectPlaced(frame->GetPieceImage(CFrame::TopEdge), 14, 0, 72, 16);
    expectPlaced(frame->GetPieceImage(CFrame::BottomRightCorner), 84, 44, 16, 16);
    expectPlaced(frame->GetBackgroundImage(), 0, 0, 100, 60);

    // A decorator that arrives with its target (a copy, a paste) places it
    // when it is created, before any of its properties changes.
    auto target = MakeIn<CHierarchyObject2D>("target", frame);
    auto decorator = MakeIn<CFrameDecorator>("decorator", frame);
    decorator->SetTarget(target);
    decorator->SetPositioning(0x24, 10.0f);
    ExpectPoint(target->GetPosition(), 0, 0);
    ASSERT_NE(m_Scene->CloneObject(decorator, frame), nullptr);
    ExpectPoint(target->GetPosition(), 91, 60);
}

// ---- Snap panel -------------------------------------------------------------------------

class SnapPanelTest : public FrameAndPanelsTest
{
protected:
    void SetUp() override
    {
        FrameAndPanelsTest::SetUp();
        m_TopLeft = Make<CHierarchyObject2D>("top left");
        m_BottomRight = Make<CHierarchyObject2D>("bottom right");
        m_TopLeft->SetPosition(vec2{100.0f, 50.0f});
        m_BottomRight->SetPosition(vec2{300.0f, 150.0f});
        m_Panel = Make<CSnapPanel>("snap");
        m_Panel->SetTextureName("tile.png");
        m_Panel->OnCreate(false);
        m_Panel->SetAnchors(m_TopLeft, m_BottomRight);
        m_Panel->SnapToAnchors();
    }

    std::shared_ptr<CHierarchyObject2D> m_TopLeft;
    std::shared_ptr<CHierarchyObject2D> m_BottomRight;
    std::shared_ptr<CSnapPanel> m_Panel;
};

TEST_F(SnapPanelTest, TheCornersFollowTheirAnchorsEdgeByEdge)
{
    ExpectPoint(m_Panel->GetPosition(), 100, 50);
    EXPECT_FLOAT_EQ(m_Panel->GetWidth(), 200.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetHeight(), 100.0f);

    // Only "Top left": the left edge moves by 10, the right edge stays.
    m_Panel->SetAnchors(m_TopLeft, nullptr);
    m_TopLeft->SetPosition(vec2{110.0f, 50.0f});
    m_Panel->SnapToAnchors();
    ExpectPoint(m_Panel->GetPosition(), 110, 50);
    EXPECT_FLOAT_EQ(m_Panel->GetWidth(), 190.0f);

    // Entering the location snaps as well.
    m_TopLeft->SetPosition(vec2{105.0f, 50.0f});
    m_Panel->EnterLocation();
    ExpectPoint(m_Panel->GetPosition(), 105, 50);
    EXPECT_FLOAT_EQ(m_Panel->GetWidth(), 195.0f);

    // Without "Top" only x follows the anchor.
    m_Panel->SetSnapEdges(false, true, true, true);
    m_TopLeft->SetPosition(vec2{120.0f, 80.0f});
    m_Panel->SnapToAnchors();
    ExpectPoint(m_Panel->GetPosition(), 120, 50);
    EXPECT_FLOAT_EQ(m_Panel->GetHeight(), 100.0f);
}

TEST_F(SnapPanelTest, ThePivotIsKeptOverTheAnchor)
{
    m_Panel->SetPivot(vec2{10.0f, 5.0f});
    m_Panel->SnapToAnchors();
    ExpectPoint(m_Panel->GetPosition(), 110, 55);
    EXPECT_FLOAT_EQ(m_Panel->GetWidth(), 200.0f);
}

TEST_F(SnapPanelTest, TilingRepeatsTheTextureOverTheStretchedSize)
{
    ASSERT_EQ(m_Images.size(), 1u);
    const std::shared_ptr<CFakeImage>& image = m_Images[0];
    EXPECT_EQ(image->m_Rect, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_FALSE(image->m_Repeated);

    m_BottomRight->SetPosition(vec2{356.0f, 150.0f});
    m_Panel->SetTiling(false, true);
    m_Panel->SnapToAnchors();
    EXPECT_EQ(image->m_Rect, (std::array<float, 4>{0, 0, 4, 1})) << "64 units over 256";
    EXPECT_TRUE(image->m_Repeated);

    // A texture not loaded yet (a side of 0) does not repeat on that side.
    image->m_TextureHeight = 0.0f;
    m_Panel->SetTiling(true, true);
    m_Panel->SnapToAnchors();
    EXPECT_EQ(image->m_Rect, (std::array<float, 4>{0, 0, 4, 1}));
}

TEST_F(SnapPanelTest, SnapNowInTheEditorSnaps)
{
    m_TopLeft->SetPosition(vec2{0.0f, 0.0f});
    const std::shared_ptr<CClassField> command = m_Panel->GetTypeInfoRaw()->FindMemberByName("", "Snap now");
    ASSERT_TRUE(command);
    m_Panel->OnPropertyChange(*command); // the editor's button
    ExpectPoint(m_Panel->GetPosition(), 0, 0);
    EXPECT_FLOAT_EQ(m_Panel->GetWidth(), 300.0f);
}

// ---- Skew and wide panels -------------------------------------------------------------

TEST_F(FrameAndPanelsTest, ASkewPanelShearsItsImageAboutThePivot)
{
    auto panel = Make<CSkewPanel>("skew");
    panel->SetTextureName("tile.png");
    panel->OnCreate(false);
    panel->SetPivot(vec2{10.0f, 20.0f});
    Edit(*panel, "Skew", "X", "45");
    ASSERT_EQ(m_Images.size(), 1u);
    const matrix4* m = m_Images[0]->GetTransform();
    ASSERT_TRUE(m);
    // One unit right per unit below the pivot; the pivot itself stays.
    const vec2 below = TransformPoint(vec2{10.0f, 25.0f}, *m);
    EXPECT_NEAR(below.x, 15.0f, 1e-4f);
    EXPECT_NEAR(below.y, 25.0f, 1e-4f);
    const vec2 pivot = TransformPoint(vec2{10.0f, 20.0f}, *m);
    EXPECT_NEAR(pivot.x, 10.0f, 1e-4f);

    Edit(*panel, "Skew", "Y", "45");
    const vec2 right = TransformPoint(vec2{13.0f, 20.0f}, *m_Images[0]->GetTransform());
    EXPECT_NEAR(right.y, 23.0f, 1e-4f);
}

TEST_F(FrameAndPanelsTest, AWidePanelKeepsItsDrawableWhileItHasATextureName)
{
    auto panel = Make<CWidePanel>("wide");
    EXPECT_FALSE(panel->IsInputEnabled()) << "made with no input";
    panel->SetWidth(300.0f);
    panel->SetHeight(100.0f);
    panel->SetTextureName("strip.png");
    ASSERT_EQ(m_WideImages.size(), 1u);
    const std::shared_ptr<CFakeWideImage> image = m_WideImages[0];
    EXPECT_EQ(image->GetImageName(), "strip.png");
    ExpectPoint(image->m_Size, 300, 100);

    panel->SetTextureName("strip.png");
    panel->SetTextureName("other.png");
    EXPECT_EQ(m_WideImages.size(), 1u) << "a new name keeps the drawable";
    EXPECT_EQ(image->GetImageName(), "other.png");
    Edit(*panel, "", "Alpha Blend Mode", "2");
    EXPECT_EQ(image->GetAlphaMode(), EGfxAlphaMode::ADDITIVE);
    Edit(*panel, "", "Height", "50");
    ExpectPoint(image->m_Size, 300, 50);

    image->m_TextureWidth = 3000.0f;
    image->m_TextureHeight = 768.0f;
    panel->AdjustToTextureSize();
    EXPECT_EQ(panel->GetWidth(), 3000.0f);
    EXPECT_EQ(panel->GetHeight(), 768.0f);

    panel->SetTextureName("");
    EXPECT_FALSE(panel->GetWideImage());
    EXPECT_TRUE(panel->GetGfxObjects().empty());
}

// ---- Texture-coordinate panels ---------------------------------------------------------

TEST_F(FrameAndPanelsTest, AScrollingUVPanelMovesItsShownRectangleByTheSpeed)
{
    auto panel = Make<CUVPanelEx>("uv");
    panel->SetTextureName("tile.png");
    panel->OnCreate(false);
    ASSERT_EQ(m_Images.size(), 1u);
    const std::shared_ptr<CFakeImage> image = m_Images[0];
    // An edit of one coordinate hands the image the whole rectangle.
    Edit(*panel, "", "Coords (Left)", "0.25");
    Edit(*panel, "", "Coords (Right)", "0.75");
    EXPECT_EQ(image->m_Rect, (std::array<float, 4>{0.25f, 0, 0.75f, 1}));
    Edit(*panel, "", "No Texture Clamp", "1");
    EXPECT_TRUE(image->m_Repeated);

    // Still: the update leaves the rectangle alone.
    image->m_Rect = {9, 9, 9, 9};
    panel->Update(2.0f);
    EXPECT_EQ(image->m_Rect, (std::array<float, 4>{9, 9, 9, 9}));

    // (0.5, 0) per second: one texture width further after two seconds.
    panel->SetUVSpeed(vec2{0.5f, 0.0f});
    panel->Update(1.0f);
    panel->Update(1.0f);
    EXPECT_EQ(image->m_Rect, (std::array<float, 4>{1.25f, 0, 1.75f, 1}));

    // The editor steps the coordinates by 0.05 and the speed by 0.1.
    CClassTypeInfo* type = panel->GetTypeInfoRaw();
    for (const char* name : {"Coords (Top)", "Coords (Bottom)", "Coords (Left)", "Coords (Right)"})
        EXPECT_FLOAT_EQ(type->FindMemberByName("", name)->GetStep(), 0.05f) << name;
    EXPECT_FLOAT_EQ(type->FindMemberByName("", "UV Speed")->GetStep(), 0.1f);
}

// ---- Full-screen panel ------------------------------------------------------------------

TEST_F(FrameAndPanelsTest, AFullScreenPanelTakesItsScenesRectangleOnce)
{
    auto scene = Make<CBaseScene2D>("scene");
    scene->SetSceneRect(-100.0f, 0.0f, 1266.0f, 768.0f);
    auto panel = MakeIn<CFullscreenPanel>("full", scene);
    panel->OnLoad();
    ExpectPoint(panel->GetPosition(), -100, 0);
    EXPECT_FLOAT_EQ(panel->GetWidth(), 1366.0f);
    EXPECT_FLOAT_EQ(panel->GetHeight(), 768.0f);
    EXPECT_TRUE(panel->IsAlreadyResized());

    // Saved resized: the next load keeps its own size.
    panel->SetWidth(500.0f);
    panel->OnLoad();
    EXPECT_FLOAT_EQ(panel->GetWidth(), 500.0f);
    Edit(*panel, "", "Width", "400");
    EXPECT_FLOAT_EQ(panel->GetWidth(), 400.0f) << "outside the editor it does not snap back";
}

TEST_F(FrameAndPanelsTest, InTheEditorAFullScreenPanelAlwaysCoversItsScene)
{
    const std::shared_ptr<CHierarchy> editor = CHierarchy::Create("editor", true);
    auto scene = std::static_pointer_cast<CBaseScene2D>(
        editor->CreateObject("scene", CBaseScene2D::GetStaticTypeInfoRaw(), nullptr));
    auto panel = std::static_pointer_cast<CFullscreenPanel>(
        editor->CreateObject("full", CFullscreenPanel::GetStaticTypeInfoRaw(), scene));
    panel->SetAlreadyResized(true);
    panel->OnLoad();
    EXPECT_FLOAT_EQ(panel->GetWidth(), 1024.0f);
    EXPECT_FALSE(panel->IsAlreadyResized()) << "a save from the editor still fits the game's scene";

    // Moved or resized, it snaps back.
    panel->SetPosition(vec2{5.0f, 5.0f});
    Edit(*panel, "", "Width", "10");
    ExpectPoint(panel->GetPosition(), 0, 0);
    EXPECT_FLOAT_EQ(panel->GetWidth(), 1024.0f);
}

TEST_F(FrameAndPanelsTest, AFullScreenPanelWithoutASceneLogsAndKeepsItsSize)
{
    ScopedLogCapture log;
    auto panel = Make<CFullscreenPanel>("full");
    panel->SetWidth(10.0f);
    panel->OnLoad();
    EXPECT_EQ(log.Count("Fullscreen panel: can not find scene"), 1u);
    EXPECT_FLOAT_EQ(panel->GetWidth(), 10.0f);
}

// ---- Shape ------------------------------------------------------------------------------

TEST_F(FrameAndPanelsTest, ANewShapeIsASquareAndItsTangentsFollowThePointCount)
{
    auto shape = Make<CShape>("shape");
    EXPECT_EQ(shape->GetPolygon(), (std::vector<vec2>{{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    EXPECT_EQ(shape->GetTangents1(), std::vector<vec2>(4));

    shape->SetPolygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 50}, {20, 20}});
    Notify(*shape, "", "Polygon");
    EXPECT_EQ(shape->GetTangents1(), std::vector<vec2>(6));
    EXPECT_EQ(shape->GetTangents2(), std::vector<vec2>(6));
    shape->SetPolygon({{0, 0}, {0, 100}, {100, 100}});
    Notify(*shape, "", "Polygon");
    EXPECT_EQ(shape->GetTangents2().size(), 3u);
}
} // namespace
} // namespace ox::test
