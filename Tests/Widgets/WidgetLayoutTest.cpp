// The widget layouts and lookups: frame pieces and decorators, the scroll
// image strip and its dots, the tool box column, the radio group, texture
// coordinates, the parallax aspect, the slider path and the nearest position.

#include "Actions/ActionLogic.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Objects/Group.h"
#include "RttiTestSupport.h"
#include "Utilities/Hashing.h"
#include "WidgetFakes.h"
#include "Widgets/Checkbox.h"
#include "Widgets/Components/HighlightComponent.h"
#include "Widgets/Frame.h"
#include "Widgets/Lipsync.h"
#include "Widgets/ParallaxWidget.h"
#include "Widgets/RadioGroup.h"
#include "Widgets/ScrollImage.h"
#include "Widgets/Slider.h"
#include "Widgets/ToggleButton.h"
#include "Widgets/ToolBox.h"
#include "Widgets/UVPanels.h"
#include "Widgets/WidgetLookups.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ox::test
{
namespace
{
class WidgetLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        m_Scene = CHierarchy::Create("layout");
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }

    std::shared_ptr<CHierarchy> m_Scene;
};

std::vector<std::string>& FiredActions()
{
    static std::vector<std::string> fired;
    return fired;
}

// An action that notes its name when it fires.
class CNotingAction : public CActionLogic
{
    OX_RTTI_CLASS(CNotingAction, CActionLogic)
public:
    bool DoFireAction() override
    {
        FiredActions().push_back(GetName());
        return true;
    }
};

class CRecordingLipsync : public CLipsync
{
public:
    std::vector<std::string> m_Read;

protected:
    void ReadLipText(const std::string& file) override { m_Read.push_back("text " + file); }
    void ReadCharacterFile(const std::string& file) override { m_Read.push_back("character " + file); }
};

void ExpectVec(const vec2& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}
} // namespace

OX_RTTI_IMPLEMENT(CNotingAction, "CNotingAction", 0)

bool CNotingAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST_F(WidgetLayoutTest, FramePiecesOverlapTheirCornersByTwoPixels)
{
    std::array<vec2, CFrame::PieceCount> sizes;
    sizes.fill(vec2{16.0f, 16.0f});
    const CFrame::SLayout layout = CFrame::ComputeLayout(vec2{100.0f, 60.0f}, sizes, vec2{});
    ExpectVec(layout.m_Position[CFrame::TopEdge], 14, 0);
    ExpectVec(layout.m_Size[CFrame::TopEdge], 72, 16);
    ExpectVec(layout.m_Position[CFrame::LeftEdge], 0, 14);
    ExpectVec(layout.m_Size[CFrame::LeftEdge], 16, 32);
    ExpectVec(layout.m_Position[CFrame::BottomRightCorner], 84, 44);
    ExpectVec(layout.m_Position[CFrame::RightEdge], 84, 14);
    ExpectVec(layout.m_Position[CFrame::BottomEdge], 14, 44);

    // Without corners the edges start 2 pixels outside and are 4 longer.
    std::array<vec2, CFrame::PieceCount> edgesOnly{};
    edgesOnly[CFrame::TopEdge] = vec2{8.0f, 8.0f};
    edgesOnly[CFrame::LeftEdge] = vec2{8.0f, 8.0f};
    const CFrame::SLayout bare = CFrame::ComputeLayout(vec2{100.0f, 60.0f}, edgesOnly, vec2{40.0f, 10.0f});
    ExpectVec(bare.m_Position[CFrame::TopEdge], -2, 0);
    ExpectVec(bare.m_Size[CFrame::TopEdge], 104, 8);
    ExpectVec(bare.m_Size[CFrame::LeftEdge], 8, 64);
    // A margin larger than half the frame leaves a background of size 0.
    ExpectVec(bare.m_BackgroundPosition, 40, 10);
    ExpectVec(bare.m_BackgroundSize, 20, 40);
    ExpectVec(CFrame::ComputeLayout(vec2{60.0f, 10.0f}, edgesOnly, vec2{40.0f, 10.0f}).m_BackgroundSize, 0,
              0);
}

TEST_F(WidgetLayoutTest, DecoratorsTakeTheirCornerAndShift)
{
    struct SCase
    {
        int positioning;
        float offset;
        float x;
        float y;
    };
    const vec2 frame{200.0f, 80.0f};
    const SCase cases[] = {
        {0x21, 10.0f, 10, 0},   // top-left, shifted right
        {0x24, 10.0f, 191, 80}, // bottom-right, shifted left: -10 + 0.5 truncates to -9
        {0x123, 10.0f, 20, 80}, // bottom-left, 10 percent of 200
        {0x11, 5.5f, 0, 6},     // top-left, shifted down: 5.5 + 0.5
        {0x12, 5.0f, 200, 5},   // top-right, shifted down
        {0x01, 10.0f, 0, 0},    // corner 1 is the top-left one
        {0x00, 10.0f, 0, 0},     {0x34, 10.0f, 200, 80}, // another shift: none
        {0x114, 50.0f, 200, 41}, // bottom-right, up by 50 percent of 80: -40 + 0.5 truncates to -39
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.positioning);
        ExpectVec(CFrameDecorator::ComputePoint(c.positioning, c.offset, frame), c.x, c.y);
    }
}

TEST_F(WidgetLayoutTest, ADecoratorPlacesItsTargetInTheFramesLocalSpace)
{
    auto frame = Make<CFrame>("frame");
    frame->SetWidth(200.0f);
    frame->SetHeight(80.0f);
    frame->SetPivot(vec2{100.0f, 40.0f});
    auto target = Make<CHierarchyObject2D>("target", frame);
    auto decorator = Make<CFrameDecorator>("decorator", frame);
    decorator->SetTarget(target);
    decorator->SetPositioning(0x24, 10.0f);
    decorator->CalculatePosition(frame);
    ExpectVec(target->GetPosition(), 91, 40);
}

TEST_F(WidgetLayoutTest, TheScrollImageShowsAndCutsTwoNeighbours)
{
    auto scroll = Make<CScrollImage>("scroll");
    scroll->SetWidth(400.0f);
    scroll->SetHeight(50.0f);
    std::vector<std::shared_ptr<CFakeWideImage>> images;
    for (int i = 0; i < 5; ++i)
    {
        images.push_back(std::make_shared<CFakeWideImage>());
        scroll->ImageDrawables().push_back(images.back());
    }
    scroll->ImageDrawables()[3] = nullptr; // an empty entry is skipped
    scroll->SetPosition(1.25f);
    scroll->LayoutImages();
    EXPECT_EQ((std::vector<bool>{images[0]->IsVisible(), images[1]->IsVisible(), images[2]->IsVisible(),
                                 images[4]->IsVisible()}),
              (std::vector<bool>{false, true, true, false}));
    ExpectVec(images[1]->m_Size, 300, 50);
    EXPECT_FLOAT_EQ(images[1]->TranslationX(), 0.0f);
    EXPECT_EQ(images[1]->m_Rect, (std::array<float, 4>{0.25f, 0, 1, 1}));
    ExpectVec(images[2]->m_Size, 101, 50);
    EXPECT_FLOAT_EQ(images[2]->TranslationX(), 299.0f);
    EXPECT_EQ(images[2]->m_Rect, (std::array<float, 4>{0, 0, 0.2525f, 1}));

    scroll->SetVisible(false);
    scroll->LayoutImages();
    EXPECT_FALSE(images[1]->IsVisible());
}

TEST_F(WidgetLayoutTest, AnAutoHidingLipsyncShowsOnlyWhileSpeakingOrInTheEditor)
{
    auto editor = CHierarchy::Create("editor", true);
    for (const bool edit : {false, true})
    {
        const auto& scene = edit ? editor : m_Scene;
        auto lipsync = std::static_pointer_cast<CLipsync>(
            scene->CreateObject("lipsync", CLipsync::GetStaticTypeInfoRaw(), nullptr));
        auto drawable = std::make_shared<CFakeImage>();
        lipsync->SetDrawable(std::static_pointer_cast<CGfxObject2D>(drawable));
        lipsync->UpdateVisibility();
        EXPECT_TRUE(drawable->IsVisible()) << "without auto hide, edit " << edit;
        lipsync->SetAutoHideIfInactive(true);
        lipsync->UpdateVisibility();
        EXPECT_EQ(drawable->IsVisible(), edit);
        lipsync->SetSpeaking(true);
        lipsync->UpdateVisibility();
        EXPECT_TRUE(drawable->IsVisible());
        lipsync->SetVisible(false);
        lipsync->UpdateVisibility();
        EXPECT_FALSE(drawable->IsVisible());
    }
}

TEST_F(WidgetLayoutTest, TheScrollImageStripWrapsAround)
{
    CScrollImage::SStrip strip;
    ASSERT_TRUE(CScrollImage::ComputeStrip(5, 2.0f, 400.0f, strip));
    EXPECT_EQ(strip.m_Current, 2u);
    EXPECT_FALSE(strip.m_NextShown);
    EXPECT_FLOAT_EQ(strip.m_CurrentWidth, 400.0f);

    ASSERT_TRUE(CScrollImage::ComputeStrip(5, 1.25f, 400.0f, strip));
    EXPECT_EQ(strip.m_Current, 1u);
    EXPECT_EQ(strip.m_Next, 2u);
    EXPECT_FLOAT_EQ(strip.m_CurrentWidth, 300.0f);
    EXPECT_FLOAT_EQ(strip.m_CurrentU0, 0.25f);
    EXPECT_FLOAT_EQ(strip.m_NextX, 299.0f);
    EXPECT_FLOAT_EQ(strip.m_NextWidth, 101.0f);
    EXPECT_FLOAT_EQ(strip.m_NextU1, 0.2525f);

    ASSERT_TRUE(CScrollImage::ComputeStrip(5, -0.5f, 400.0f, strip));
    EXPECT_EQ(strip.m_Current, 4u);
    EXPECT_EQ(strip.m_Next, 0u);
    EXPECT_TRUE(strip.m_NextShown);
    EXPECT_FLOAT_EQ(strip.m_CurrentWidth, 200.0f);

    // Positions that would never end a wrap by adding, or cannot be wrapped.
    ASSERT_TRUE(CScrollImage::ComputeStrip(5, -1e30f, 400.0f, strip));
    EXPECT_LT(strip.m_Current, 5u);
    ASSERT_TRUE(CScrollImage::ComputeStrip(5, std::numeric_limits<float>::quiet_NaN(), 400.0f, strip));
    EXPECT_EQ(strip.m_Current, 0u);
    EXPECT_FALSE(strip.m_NextShown);
    EXPECT_FALSE(CScrollImage::ComputeStrip(5, 1.5f, 0.0f, strip));
    EXPECT_FALSE(CScrollImage::ComputeStrip(0, 1.5f, 400.0f, strip));
}

TEST_F(WidgetLayoutTest, TheDotsFollowTheRoundedPosition)
{
    EXPECT_EQ(CScrollImage::ComputeDot(3, 1.5f), 2);
    EXPECT_EQ(CScrollImage::ComputeDot(3, 1.4f), 1);
    EXPECT_EQ(CScrollImage::ComputeDot(3, 3.2f), 0);
    EXPECT_EQ(CScrollImage::ComputeDot(3, -2.0f), -1);
}

TEST_F(WidgetLayoutTest, TheToolBoxLaysOutItsVisibleSlots)
{
    auto box = Make<CToolBox>("box");
    std::vector<std::shared_ptr<CHierarchyObject2D>> slots;
    for (float height : {50.0f, 30.0f, 40.0f})
    {
        auto slot = Make<CHierarchyObject2D>("slot" + std::to_string(slots.size()), box);
        slot->SetHeight(height);
        slot->SetPosition(vec2{7.0f, 500.0f});
        slots.push_back(slot);
    }
    slots[1]->SetVisible(false);
    auto dragRoot = Make<CHierarchyObject2D>("drag", box);
    box->SetSlotRoots(slots);
    box->SetDragWidgetRoot(dragRoot);
    box->SetPosition(vec2{10.0f, 20.0f});
    box->ArrangeSlots();

    ExpectVec(slots[0]->GetPosition(), 7, 0);
    ExpectVec(slots[2]->GetPosition(), 7, 50);
    EXPECT_FLOAT_EQ(dragRoot->GetPosition().y, 90.0f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 90.0f);
    // Shown: it keeps its place and hides by moving up by its height.
    ExpectVec(box->GetShownPosition(), 10, 20);
    ExpectVec(box->GetHiddenPosition(), 10, -70);
}

TEST_F(WidgetLayoutTest, AHiddenToolBoxKeepsItsBottomEdgeAndShowsNewSlots)
{
    auto box = Make<CToolBox>("box");
    auto first = Make<CHierarchyObject2D>("first", box);
    auto second = Make<CHierarchyObject2D>("second", box);
    first->SetHeight(50.0f);
    second->SetHeight(40.0f);
    second->SetVisible(false);
    box->SetSlotRoots({first, second});
    box->SetShowRatio(0.0f);
    box->SetShowAnimTime(1.0f);
    box->SetPosition(vec2{0.0f, 100.0f});
    box->SetHeight(50.0f);
    box->ArrangeSlots();
    ExpectVec(box->GetPosition(), 0, 100);

    second->SetVisible(true);
    box->OnSlotChanged();
    EXPECT_FLOAT_EQ(box->GetHeight(), 90.0f);
    ExpectVec(box->GetPosition(), 0, 60);
    EXPECT_EQ(box->GetAnimationState(), CToolBox::AnimShowing);
    EXPECT_FLOAT_EQ(box->GetShowAnimationDuration(), 1.0f);

    // A slot that disappears starts nothing.
    auto other = Make<CToolBox>("other");
    std::vector<std::shared_ptr<CHierarchyObject2D>> four;
    for (int i = 0; i < 4; ++i)
    {
        four.push_back(Make<CHierarchyObject2D>("s" + std::to_string(i), other));
        four.back()->SetHeight(10.0f);
        four.back()->SetVisible(false);
    }
    other->SetSlotRoots(four);
    other->SetShowRatio(0.0f);
    other->SetShowAnimTime(1.0f);
    other->ArrangeSlots();
    four[2]->SetVisible(true);
    other->ArrangeSlots();
    EXPECT_FLOAT_EQ(other->GetShowAnimationDuration(), 0.25f);
}

TEST_F(WidgetLayoutTest, ArrangingEndsARunningShowOrHide)
{
    struct SCase
    {
        float ratio;
        float after;
    };
    for (const SCase c : {SCase{0.75f, 1.0f}, SCase{0.5f, 0.0f}})
    {
        SCOPED_TRACE(c.ratio);
        auto box = Make<CToolBox>("box");
        auto slot = Make<CHierarchyObject2D>("slot", box);
        slot->SetHeight(10.0f);
        box->SetSlotRoots({slot});
        box->SetShowRatio(c.ratio);
        box->ArrangeSlots();
        EXPECT_FLOAT_EQ(box->GetShowRatio(), c.after);
    }
}

TEST_F(WidgetLayoutTest, ARadioGroupKeepsTheFirstButtonThatWasOn)
{
    auto group = Make<CRadioGroup>("group");
    auto first = Make<CToggleButton>("first", group);
    auto holder = Make<CWidget>("holder", group);
    auto second = Make<CToggleButton>("second", holder);
    auto third = Make<CToggleButton>("third", group);
    second->ToggleOn();
    third->ToggleOn();
    group->OnLoad();
    EXPECT_FALSE(first->IsToggled());
    EXPECT_TRUE(second->IsToggled());
    EXPECT_FALSE(third->IsToggled());
    EXPECT_EQ(second->GetRadioGroup(), group);
    EXPECT_EQ(group->GetToggleButtons().size(), 3u);
    // Loading again lists every button once.
    group->OnLoad();
    EXPECT_EQ(group->GetToggleButtons().size(), 3u);
}

TEST_F(WidgetLayoutTest, CheckingABoxOfARadioGroupUnchecksTheOthers)
{
    auto group = Make<CRadioGroup>("group");
    auto a = Make<CCheckbox>("a", group);
    auto b = Make<CCheckbox>("b", group);
    group->OnLoad();
    a->Check();
    EXPECT_TRUE(a->IsChecked());
    // The action lists of both boxes: the other box's "OnUncheck" runs first.
    for (const auto& [box, list] : {std::pair{a, "OnUncheck"}, std::pair{b, "OnCheck"}})
    {
        auto holder = Make<CGroup>(list, box);
        holder->SetHidden(true);
        Make<CNotingAction>(box->GetName() + " " + list, holder);
    }
    FiredActions().clear();
    b->Check();
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    EXPECT_EQ(FiredActions(), (std::vector<std::string>{"a OnUncheck", "b OnCheck"}));
    // Checking a checked box does nothing.
    b->Check();
    EXPECT_EQ(FiredActions().size(), 2u);
}

TEST_F(WidgetLayoutTest, TextureCoordinatePanelsKeepTheirRectangle)
{
    auto panel = Make<CUVPanel>("uv");
    float left = -1, top = -1, right = -1, bottom = -1;
    panel->GetTextureCoords(left, top, right, bottom);
    EXPECT_EQ((std::array<float, 4>{left, top, right, bottom}), (std::array<float, 4>{0, 0, 1, 1}));
    panel->SetCoordsCorners(vec2{0.25f, 0.5f}, vec2{0.75f, 1.0f});
    panel->GetTextureCoords(left, top, right, bottom);
    EXPECT_EQ((std::array<float, 4>{left, top, right, bottom}),
              (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(WidgetLayoutTest, SmallOperationsGiveTheirValues)
{
    ExpectVec(CParallaxWidget::CorrectAspectFor(vec2{1, 1}, vec2{1920, 1080}), 1920.0f / 1080.0f, 1);
    ExpectVec(CParallaxWidget::CorrectAspectFor(vec2{1, 1}, vec2{1080, 1920}), 1, 1920.0f / 1080.0f);
    ExpectVec(CParallaxWidget::CorrectAspectFor(vec2{1, 1}, vec2{0, 1080}), 1, 1);

    auto slider = Make<CSlider>("slider");
    slider->SetSliderType(0, 10.0f);
    ExpectVec(slider->GetPathPoint(0.5f), 0, 0.5f);
    slider->SetSliderType(1, 10.0f);
    ExpectVec(slider->GetPathPoint(0.5f), 10, 0.5f);
    slider->SetSliderType(2, 10.0f);
    EXPECT_NEAR(slider->GetPathPoint(0.5f).x, 0.0f, 1e-5f);
    slider->SetSliderType(7, 10.0f);
    ExpectVec(slider->GetPathPoint(0.5f), 0, 0);
}

TEST_F(WidgetLayoutTest, TheLipsyncReadsTheSoundsTimingAndItsCharacter)
{
    CRecordingLipsync lipsync;
    lipsync.LoadLipsyncData("voice.ogg");
    EXPECT_TRUE(lipsync.m_Read.empty());
    lipsync.SetCharacterFile("hero.lipchar");
    lipsync.LoadLipsyncData("");
    EXPECT_TRUE(lipsync.m_Read.empty());
    // Without a binary "hero.lipbcha" the character file itself is read.
    lipsync.LoadLipsyncData("voice.ogg");
    EXPECT_EQ(lipsync.m_Read, (std::vector<std::string>{"text voice.ogg.liptext", "character hero.lipchar"}));

    EXPECT_EQ(CLipsync::MakeCode(""), 0);
    EXPECT_EQ(CLipsync::MakeCode("A"), 'A');
    EXPECT_EQ(CLipsync::MakeCode("AB"), 'A' | ('B' << 8));
    // A later entry for a start time replaces the earlier one.
    lipsync.Timeline()[100] = 1;
    lipsync.Timeline()[100] = 2;
    EXPECT_EQ(lipsync.Timeline().size(), 1u);
    EXPECT_EQ(lipsync.Timeline()[100], 2);
}

TEST_F(WidgetLayoutTest, HighlightComponentsComeFromTheGroupThenFromNamedChildren)
{
    auto widget = Make<CWidget>("widget");
    auto group = Make<CGroup>("WidgetComponents", widget);
    group->SetHidden(true);
    auto first = Make<CHighlightComponent>("first", group);
    auto second = Make<CHighlightComponent>("second", group);
    auto direct = Make<CHighlightComponent>("WidgetComponents_1", widget);
    Make<CHighlightComponent>("WidgetComponentsX", widget);
    Make<CGroup>("WidgetComponents_2", widget);

    const std::shared_ptr<CClassField> field =
        CWidget::GetStaticTypeInfo()->FindMemberByName("", "WidgetComponents");
    ASSERT_TRUE(field);
    std::vector<std::shared_ptr<CRttiClass>> found;
    EXPECT_TRUE(CollectHighlightComponents(*widget, *field, found));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
    EXPECT_EQ(found[2], direct);
    EXPECT_EQ(FindCustomHighlightComponent(*widget), first);
    EXPECT_FALSE(FindCustomHighlightComponent(*Make<CWidget>("plain")));
}

TEST_F(WidgetLayoutTest, TheNearestPositionPrefersTheLargerOnATie)
{
    const PositionSet positions{10, 20};
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 10}, {10, 10}, {14, 10}, {15, 20}, {16, 20}, {25, 20}};
    for (const auto& [wanted, found] : cases)
    {
        const auto it = FindNearestPosition(positions, wanted);
        ASSERT_NE(it, positions.end()) << wanted;
        EXPECT_EQ(*it, found) << wanted;
    }
    const PositionSet empty;
    EXPECT_EQ(FindNearestPosition(empty, 3), empty.end());
    EXPECT_EQ(*FindNearestPosition(PositionSet{0, 0xFFFFFFFFu}, 0x80000000u), 0xFFFFFFFFu);
}

TEST_F(WidgetLayoutTest, TheTextHashIsTheKernelsSeededHash)
{
    Util::Hash32 hash;
    hash.Update("Caption", 7);
    EXPECT_EQ(HashText32("Caption"), hash.Digest());
    EXPECT_NE(HashText32("Caption"), HashText32("caption"));
}
} // namespace ox::test
