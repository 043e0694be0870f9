// The low-level queue: merging of moves, acceptance while inactive, the cap,
// and touch emulation from the mouse.

#include "Input/IInput.h"
#include "Input/LowLevelInput.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ox
{
namespace
{
using test::CScriptedSource;
using test::ManualInputClock;

using T = ELowInputEventType;

class LowLevelQueueTest : public ::testing::Test
{
protected:
    LowLevelQueueTest() { ResetTouchEmulationState(); }
    ~LowLevelQueueTest() override { ResetTouchEmulationState(); }

    std::vector<SLowInputEvent> Take()
    {
        std::vector<SLowInputEvent> events;
        m_queue.TakeEvents(events);
        return events;
    }

    void Emulate(uint32_t mode)
    {
        m_queue.SetSource(m_source);
        m_queue.SetEmulationMode(mode);
    }

    ManualInputClock m_clock;
    std::shared_ptr<CScriptedSource> m_source = std::make_shared<CScriptedSource>();
    CLowLevelInput m_queue;
};

struct SMergeCase
{
    const char* name;
    std::function<void(CLowLevelInput&, ManualInputClock&)> push;
    std::vector<T> types;
    std::function<void(const std::vector<SLowInputEvent>&)> check;
};

TEST_F(LowLevelQueueTest, MergesConsecutiveMovesOnly)
{
    const SMergeCase cases[] = {
        {"ten mouse moves",
         [](CLowLevelInput& q, ManualInputClock& clock)
         {
             for (int i = 0; i < 10; ++i)
             {
                 q.OnMouseMove({float(i), float(2 * i)}, i == 9 ? 4u : 0u);
                 clock.Advance(5);
             }
         },
         {T::MouseMove},
         [](const std::vector<SLowInputEvent>& e)
         {
             EXPECT_EQ(e[0].mousePosition, (vec2{9.0f, 18.0f}));
             EXPECT_EQ(e[0].modifiers, 4u);
             EXPECT_EQ(e[0].touch.time, 1000u); // the first move's time
         }},
        {"a touch that moves twice and ends",
         [](CLowLevelInput& q, ManualInputClock& clock)
         {
             q.OnTouchBegin(7, {0, 0}, true, 0);
             clock.Advance(10);
             q.OnTouchMove(7, {5, 0}, true, 0);
             clock.Advance(10);
             q.OnTouchMove(7, {9, 0}, true, 0);
             clock.Advance(10);
             q.OnTouchEnd(7, {9, 0}, true, 0);
         },
         {T::Touch, T::Touch, T::Touch},
         [](const std::vector<SLowInputEvent>& e)
         {
             EXPECT_EQ(e[1].touch.phase, ETouchPhase::Moved);
             EXPECT_EQ(e[1].touch.position, (vec2{9.0f, 0.0f}));
             EXPECT_EQ(e[1].touch.time, 1020u);
             EXPECT_EQ(e[2].touch.phase, ETouchPhase::Ended);
         }},
        {"alternating touches",
         [](CLowLevelInput& q, ManualInputClock&)
         {
             for (int i = 0; i < 4; ++i)
                 q.OnTouchMove(i % 2, {float(i), 0}, false, 0);
         },
         {T::Touch, T::Touch, T::Touch, T::Touch},
         nullptr},
        {"a click after moves",
         [](CLowLevelInput& q, ManualInputClock&)
         {
             q.OnMouseMove({1, 1}, 0);
             q.OnMouseMove({2, 2}, 0);
             q.OnMouseDown({3, 3}, 0, 0);
         },
         {T::MouseMove, T::MouseButtonDown},
         [](const std::vector<SLowInputEvent>& e) {
             EXPECT_EQ(e[0].mousePosition, (vec2{3.0f, 3.0f}));
         }},
    };
    for (const SMergeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_clock.Set(1000);
        c.push(m_queue, m_clock);
        const std::vector<SLowInputEvent> events = Take();
        ASSERT_EQ(events.size(), c.types.size());
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i].type, c.types[i]) << i;
        if (c.check)
            c.check(events);
    }
}

TEST_F(LowLevelQueueTest, InactiveApplicationQueuesOnlyPadConnections)
{
    m_queue.OnDeactivate();
    m_queue.OnKeyDown(EInputKeyCode::A, 0);
    m_queue.OnMouseDown({1, 1}, 0, 0);
    m_queue.OnTouchBegin(1, {1, 1}, true, 0);
    m_queue.OnGamepadConnected(3, {});
    m_queue.OnGamepadDisconnected(3);
    m_queue.OnActivate();
    m_queue.OnKeyDown(EInputKeyCode::A, 0); // refused until the next frame starts
    std::vector<SLowInputEvent> events = Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, T::GamepadConnected);
    EXPECT_EQ(events[1].type, T::GamepadDisconnected);

    m_queue.ApplyPendingAcceptance();
    m_queue.OnKeyDown(EInputKeyCode::A, 0);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(LowLevelQueueTest, QueueIsCappedButPadConnectionsPass)
{
    for (size_t i = 0; i < CLowLevelInput::kMaxQueuedEvents + 10; ++i)
        m_queue.OnKeyDown(EInputKeyCode::A, 0);
    m_queue.OnGamepadConnected(1, {});
    const std::vector<SLowInputEvent> events = Take();
    ASSERT_EQ(events.size(), CLowLevelInput::kMaxQueuedEvents + 1);
    EXPECT_EQ(events.back().type, T::GamepadConnected);
    m_queue.OnKeyDown(EInputKeyCode::A, 0);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(LowLevelQueueTest, TakesEventsThatOtherThreadsQueue)
{
    constexpr int kPerThread = 1000;
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t)
        writers.emplace_back(
            [this]
            {
                for (int i = 0; i < kPerThread; ++i)
                    m_queue.OnKeyDown(EInputKeyCode::A, 0);
            });
    size_t taken = 0;
    while (taken < 2 * kPerThread)
    {
        taken += Take().size();
        std::this_thread::yield();
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(taken + Take().size(), size_t(2 * kPerThread));
}

TEST_F(LowLevelQueueTest, OtherEmulatedDeviceNeitherConvertsNorMerges)
{
    Emulate(4 | 16);
    m_queue.OnMouseMove({1, 1}, 0);
    m_queue.OnMouseMove({2, 2}, 0);
    m_queue.OnMouseWheel(72, 0);
    const std::vector<SLowInputEvent> events = Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, T::MouseMove);
    EXPECT_EQ(events[2].type, T::MouseWheel);
}

TEST_F(LowLevelQueueTest, TouchEmulationTurnsALeftDragIntoOneFinger)
{
    Emulate(kEmulateTouch | kEmulationPolicyEmulatedOnly);
    m_queue.OnMouseMove({5, 5}, 0); // button up: vanishes
    m_queue.OnMouseDown({10, 10}, 1, 0);
    m_queue.OnMouseUp({10, 10}, 1, 0);
    m_queue.OnMouseWheel(72, 0);
    m_queue.OnChar('a');
    m_queue.OnMouseDown({10, 10}, 0, 0);
    m_queue.OnMouseMove({20, 10}, 0);
    m_queue.OnMouseMove({30, 10}, 0);
    m_queue.OnMouseUp({30, 12}, 0, 0);
    const std::vector<SLowInputEvent> events = Take();
    ASSERT_EQ(events.size(), 3u);
    const ETouchPhase phases[] = {ETouchPhase::Began, ETouchPhase::Moved, ETouchPhase::Ended};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(events[i].type, T::Touch);
        EXPECT_EQ(events[i].touch.touchId, 0);
        EXPECT_EQ(events[i].touch.phase, phases[i]);
    }
    // The release's own move is merged into the drag's last one.
    EXPECT_EQ(events[1].touch.position, (vec2{30.0f, 12.0f}));
    EXPECT_EQ(events[2].touch.position, (vec2{30.0f, 12.0f}));
}

TEST_F(LowLevelQueueTest, ControlAtThePressMirrorsASecondFingerThroughTheCentre)
{
    Emulate(kEmulateTouch | kEmulationPolicyEmulatedOnly); // area 800 x 600: centre (400, 300)
    m_queue.OnMouseDown({100, 100}, 0, kModifierControl);
    m_queue.OnMouseMove({150, 120}, kModifierControl);
    m_queue.OnMouseUp({150, 120}, 0, 0);
    const std::vector<SLowInputEvent> events = Take();
    // The release brings its own move first (two fingers: never merged).
    ASSERT_EQ(events.size(), 8u);
    const struct
    {
        int32_t id;
        ETouchPhase phase;
        vec2 position;
    } expected[] = {{0, ETouchPhase::Began, {100, 100}}, {1, ETouchPhase::Began, {700, 500}},
                    {0, ETouchPhase::Moved, {150, 120}}, {1, ETouchPhase::Moved, {650, 480}},
                    {0, ETouchPhase::Moved, {150, 120}}, {1, ETouchPhase::Moved, {650, 480}},
                    {0, ETouchPhase::Ended, {150, 120}}, {1, ETouchPhase::Ended, {650, 480}}};
    for (size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].touch.touchId, expected[i].id);
        EXPECT_EQ(events[i].touch.phase, expected[i].phase);
        EXPECT_EQ(events[i].touch.position, expected[i].position);
    }
}

TEST_F(LowLevelQueueTest, EmulatedKeys)
{
    Emulate(kEmulateTouch | 32);
    m_queue.OnKeyDown(EInputKeyCode::Digit0, 0);
    m_queue.OnKeyDown(EInputKeyCode::Home, 0);
    m_queue.OnKeyUp(EInputKeyCode::PageUp, 0);
    m_queue.OnKeyDown(EInputKeyCode::PageDown, 0);
    m_queue.OnKeyDown(EInputKeyCode::End, 0);
    m_queue.OnKeyDown(EInputKeyCode::A, 0);
    const std::vector<SLowInputEvent> events = Take();
    ASSERT_EQ(events.size(), 7u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(events[i].type, T::Touch);
        EXPECT_EQ(events[i].touch.touchId, 2);
        EXPECT_EQ(events[i].touch.position, (vec2{100.0f, 100.0f}));
    }
    EXPECT_EQ(events[0].touch.phase, ETouchPhase::Began);
    EXPECT_EQ(events[1].touch.phase, ETouchPhase::Ended);
    EXPECT_EQ(events[2].keyCode, 132);
    EXPECT_EQ(events[3].keyCode, 133);
    EXPECT_EQ(events[3].type, T::KeyUp);
    EXPECT_EQ(events[4].keyCode, 134);
    EXPECT_EQ(events[5].keyCode, 135);
    EXPECT_EQ(events[6].keyCode, EInputKeyCode::A);
}

TEST_F(LowLevelQueueTest, PolicyKeepsTheUnchangedEventAfterEachConvertedOne)
{
    Emulate(kEmulateTouch | kEmulationPolicyEmulatedAndUnchanged);
    m_queue.OnMouseDown({10, 10}, 0, 0);
    m_queue.OnChar('a');
    const std::vector<SLowInputEvent> events = Take();
    // move (finger up: removed) + its copy, touch + the button, the char.
    const T expected[] = {T::MouseMove, T::Touch, T::MouseButtonDown, T::Char};
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].type, expected[i]) << i;
}
} // namespace
} // namespace ox
