// The widgets input manager driven through the input pipeline with scripted
// platform events: hover, clicks, taps, fast grabs, click-grabs, listeners.

#include "Input/IGestureRecognizer.h"
#include "Input/ILowLevelInput.h"
#include "Input/InputEventsProxy.h"
#include "Input/NewInput.h"
#include "InputTestSupport.h"
#include "LogCapture.h"
#include "WidgetInputTestSupport.h"

namespace ox::test
{
namespace
{
class WidgetsInputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        Journal().clear();
        ResetPixelsPerCentimetre();
        m_Input->SetLowLevelInputSource(m_Source);
        InputServices().m_Input = [input = m_Input] { return input; };
        m_Manager = std::static_pointer_cast<CWidgetsInputManager>(m_Input->GetWidgetsInputManager());
        m_Manager->InstallHierarchyHooks();
        m_Scene = CHierarchy::Create("scene");
        m_Listener = std::static_pointer_cast<CJournalListener>(
            m_Scene->CreateObject("listener", CJournalListener::GetStaticTypeInfoRaw(), nullptr));
        m_Manager->AddInputListener(m_Listener, {});
        Frame();
    }
    void TearDown() override
    {
        CWidgetsInputManager::UninstallHierarchyHooks();
        InputServices() = {};
    }

    std::shared_ptr<CJournalWidget> MakeWidget(const std::string& name, float x, float y, float size)
    {
        auto widget = std::static_pointer_cast<CJournalWidget>(
            m_Scene->CreateObject(name, CJournalWidget::GetStaticTypeInfoRaw(), nullptr));
        widget->SetPosition(vec2{x, y});
        widget->SetWidth(size);
        widget->SetHeight(size);
        return widget;
    }

    void Frame() { m_Input->Update(m_Scene); }
    ILowLevelInput& Source() { return m_Source->Listener(); }
    void Press(vec2 at)
    {
        Source().OnMouseMove(at, 0);
        Source().OnMouseDown(at, 0, 0);
        Frame();
    }
    void Release(vec2 at)
    {
        Source().OnMouseMove(at, 0);
        Source().OnMouseUp(at, 0, 0);
        Frame();
    }
    void MoveTo(vec2 at)
    {
        Source().OnMouseMove(at, 0);
        Frame();
    }

    ManualInputClock m_Clock;
    std::shared_ptr<CScriptedSource> m_Source = std::make_shared<CScriptedSource>();
    std::shared_ptr<CNewInput> m_Input = CNewInput::Create();
    std::shared_ptr<CWidgetsInputManager> m_Manager;
    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CJournalListener> m_Listener;
};

TEST_F(WidgetsInputManagerTest, APressAndReleaseOverAWidgetClicksItOnce)
{
    MakeWidget("w", 0, 0, 100);
    Press({10, 10});
    m_Clock.Advance(50);
    Release({12, 10});
    EXPECT_EQ(JournalCount("w OnMouseClick"), 1u);
    EXPECT_EQ(JournalCount("w OnMouseLeftClick"), 1u);
    EXPECT_EQ(JournalCount("w OnClick"), 1u);
    EXPECT_LT(JournalIndex("w OnMouseClick"), JournalIndex("w OnClick"));
    EXPECT_EQ(JournalCount("listener click w 1"), 1u);
}

TEST_F(WidgetsInputManagerTest, AWidgetTakingDragIsClickedOnlyByAQuickNearTap)
{
    struct SCase
    {
        const char* what;
        uint32_t held;
        float moved;
        size_t clicks;
    };
    for (const SCase& c : {SCase{"quick and near", 100, 3, 1}, SCase{"held too long", 700, 0, 0},
                           SCase{"released too far", 100, 40, 0}})
    {
        Journal().clear();
        auto widget = MakeWidget("w", 0, 0, 200);
        widget->m_Gestures = {EGestureType::Drag};
        Press({50, 50});
        m_Clock.Advance(c.held);
        Release({50 + c.moved, 50});
        EXPECT_EQ(JournalCount("w OnClick"), c.clicks) << c.what;
        m_Clock.Advance(1000);
        Frame();
        m_Scene->RemoveObject(widget);
    }
}

TEST_F(WidgetsInputManagerTest, AReleaseOverAnotherWidgetClicksNoWidget)
{
    MakeWidget("a", 0, 0, 50);
    MakeWidget("b", 100, 0, 50);
    Press({10, 10});
    MoveTo({110, 10});
    Release({110, 10});
    EXPECT_EQ(JournalIndex("a OnClick"), -1);
    EXPECT_EQ(JournalIndex("b OnClick"), -1);
    EXPECT_EQ(JournalCount("listener click - 1"), 1u);
    EXPECT_EQ(JournalCount("a leave to b"), 1u);
    EXPECT_EQ(JournalIndex("b enter from a"), -1) << "a proxy holding a button keeps the pointer";
}

TEST_F(WidgetsInputManagerTest, AQuickShortDragOnADragAndGrabWidgetBecomesAGrab)
{
    for (int32_t options : {0, 1})
    {
        Journal().clear();
        auto widget = MakeWidget("w", 0, 0, 300);
        widget->m_Gestures = {EGestureType::Drag, EGestureType::Grab};
        widget->m_Options = options;
        ScopedLogCapture log;
        Press({50, 50});
        m_Clock.Advance(20);
        MoveTo({90, 50});
        m_Clock.Advance(20);
        MoveTo({130, 50});
        m_Clock.Advance(20);
        Release({130, 50});
        ASSERT_EQ(JournalCount("w DragStart"), 1u) << options;
        if (options == 0)
        {
            EXPECT_EQ(log.Count("FAST GRAB"), 1u);
            EXPECT_EQ(JournalCount("w DragCancel"), 1u);
            EXPECT_EQ(JournalCount("w GrabStart under - fast"), 1u);
        }
        else
        {
            EXPECT_EQ(log.Count("FAST GRAB"), 0u) << "input option bit 0 turns the fast grab off";
            EXPECT_EQ(JournalCount("w DragEnd"), 1u);
            EXPECT_EQ(JournalIndex("w GrabStart under - fast"), -1);
        }
        m_Manager->Reset();
        m_Clock.Advance(1000);
        Frame();
        m_Scene->RemoveObject(widget);
    }
}

TEST_F(WidgetsInputManagerTest, ClickGrabMovesReachNeitherHoverNorListeners)
{
    auto grabbed = MakeWidget("g", 0, 0, 50);
    grabbed->m_Gestures = {EGestureType::Grab};
    MakeWidget("other", 100, 0, 50);
    Press({10, 10});
    m_Clock.Advance(30);
    Release({10, 10});
    ASSERT_EQ(JournalCount("g GrabStart under -"), 1u);
    CGestureTypeSet kinds;
    m_Manager->GetGestureTypesForSequenceId(MOUSE_SEQUENCE_ID, kinds);
    EXPECT_FALSE(kinds.Contains(EGestureType::Grab)) << "the mouse sequence never lists Grab";

    Journal().clear();
    MoveTo({130, 30});
    EXPECT_EQ(JournalIndex("other enter from g"), -1);
    EXPECT_EQ(JournalIndex("listener move other"), -1);
    EXPECT_EQ(JournalIndex("listener move g"), -1);
    Press({130, 30});
    Release({130, 30});
    EXPECT_EQ(JournalCount("g GrabEnd drop other under other"), 1u) << "the second click ends the grab";
}

TEST_F(WidgetsInputManagerTest, GamepadListenersHearPadsConnectedBefore)
{
    m_Manager->OnGamepadConnected(3);
    m_Manager->OnGamepadConnected(1);
    m_Manager->AddGamepadListener(m_Listener);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"listener pad 3", "listener pad 1"}));
}

TEST_F(WidgetsInputManagerTest, KeyEventsTellListenersWhetherTheTreeHandledThem)
{
    m_Listener->m_HandledKey = 20;
    m_Manager->OnKeyDown(20, 0);
    m_Manager->OnKeyDown(21, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"listener key 20 handled", "listener key 21 free"}));
}
} // namespace
} // namespace ox::test
