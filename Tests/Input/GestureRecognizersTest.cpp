// Gesture sequences and their recognizers, fed with scripted touches and
// times (96 dpi: 1 cm is 37.8 px).

#include "Input/GestureSequence.h"
#include "Input/IGestureRecognizer.h"
#include "Input/LowInputEvent.h"
#include "InputTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace
{
using test::CRecordingManager;
using test::ScopedLogCapture;
using G = EGestureType;
using P = ETouchPhase;

class GestureTest : public ::testing::Test
{
protected:
    GestureTest() { ResetPixelsPerCentimetre(); }

    void Start(CGestureTypeSet types)
    {
        m_manager->SetGestureTypes(types);
        m_sequence = CGestureSequence::Create(TOUCH_SEQUENCE_ID, m_manager);
    }

    void Touch(int32_t id, P phase, float x, float y, uint32_t time)
    {
        STouchEventInfo touch;
        touch.touchId = id;
        touch.phase = phase;
        touch.position = {x, y};
        touch.time = time;
        m_sequence->AddTouchEvent(touch);
    }

    // Ticks every 10 ms up to the time given.
    void Rest(uint32_t from, uint32_t to)
    {
        for (uint32_t now = from; now <= to; now += 10)
        {
            m_now = now;
            m_sequence->TimeTick(now);
        }
    }

    bool Has(const std::string& call) const { return m_manager->Has(call); }
    const std::vector<std::string>& Calls() const { return m_manager->m_calls; }

    std::shared_ptr<CRecordingManager> m_manager = std::make_shared<CRecordingManager>();
    std::shared_ptr<CGestureSequence> m_sequence;
    uint32_t m_now = 0;
};

TEST_F(GestureTest, Tap)
{
    const struct
    {
        float distance;
        uint32_t duration;
        bool tap;
    } cases[] = {{10, 500, true}, {20, 500, false}, {10, 700, false}, {0, 600, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " px, " << c.duration << " ms");
        m_manager->m_calls.clear();
        Start({G::Tap});
        Touch(1, P::Began, 100, 100, 1000);
        Touch(1, P::Ended, 100 + c.distance, 100, 1000 + c.duration);
        EXPECT_EQ(Has("Tap 123 100,100"), c.tap);
        EXPECT_TRUE(m_sequence->IsFinished());
    }
}

TEST_F(GestureTest, LongPressBeginsOnceTheTapHasTimedOut)
{
    Start({G::Tap, G::LongPress});
    Touch(1, P::Began, 50, 50, 1000);
    for (uint32_t now = 1000; now <= 3000 && !Has("Began LongPress"); now += 10)
        Rest(now, now);
    EXPECT_GT(m_now, 1600u);
    EXPECT_LE(m_now, 1620u);
    Touch(1, P::Ended, 52, 50, 3000);
    EXPECT_TRUE(Has("Ended LongPress"));

    m_manager->m_calls.clear();
    Start({G::Tap, G::LongPress});
    Touch(1, P::Began, 50, 50, 1000);
    Rest(1000, 1700);
    Touch(1, P::Moved, 88, 50, 1710); // 1 cm
    EXPECT_TRUE(Has("Cancelled LongPress"));
}

TEST_F(GestureTest, DragWaitsForPressAndTapToGiveUp)
{
    Start({G::Tap, G::Drag, G::Press});
    Touch(1, P::Began, 0, 0, 1000);
    EXPECT_TRUE(Has("Began Press"));
    Touch(1, P::Moved, 10, 0, 1050); // beyond 0.1 cm: the drag waits
    Touch(1, P::Moved, 16, 0, 1100); // beyond 0.4 cm: the tap fails
    EXPECT_FALSE(Has("Began Drag"));
    Touch(1, P::Moved, 20, 0, 1150); // beyond 0.5 cm: the press is cancelled
    const std::vector<std::string> expected = {"Began Press", "Cancelled Press", "Began Drag",
                                               "Updated Drag"};
    EXPECT_EQ(Calls(), expected);
    ASSERT_EQ(m_manager->m_gestures.size(), 4u);
    EXPECT_EQ(m_manager->m_gestures[2].position, (vec2{0, 0}));
    EXPECT_EQ(m_manager->m_gestures[3].position, (vec2{20, 0}));
}

TEST_F(GestureTest, DragAndASecondFinger)
{
    Start({G::Drag});
    Touch(1, P::Began, 0, 0, 1000);
    Touch(1, P::Moved, 30, 0, 1050);
    ASSERT_TRUE(Has("Began Drag"));
    Touch(2, P::Began, 200, 200, 1100); // resting
    Touch(1, P::Moved, 60, 0, 1150);
    Touch(2, P::Moved, 202, 200, 1200);
    EXPECT_FALSE(Has("Cancelled Drag"));
    Touch(2, P::Moved, 240, 200, 1250); // 1 cm
    EXPECT_TRUE(Has("Cancelled Drag"));

    m_manager->m_calls.clear();
    Start({G::Drag});
    Touch(1, P::Began, 0, 0, 1000);
    Touch(2, P::Began, 200, 200, 1010); // before the drag began
    EXPECT_TRUE(Has("Failed Drag"));
}

TEST_F(GestureTest, DragThatFailedOnTimeStaysFailed)
{
    Start({G::Drag});
    Touch(1, P::Began, 0, 0, 1000);
    Touch(1, P::Moved, 30, 0, 2100);
    Touch(1, P::Moved, 60, 0, 2150);
    const std::vector<std::string> expected = {"Failed Drag"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(GestureTest, PinchScalesAgainstItsStartAndCanStartAgain)
{
    Start({G::Pinch});
    Touch(1, P::Began, 100, 100, 1000);
    Touch(2, P::Began, 200, 100, 1010);
    Touch(2, P::Moved, 204, 100, 1020); // 4 px more: begins at a distance of 104
    ASSERT_TRUE(Has("Began Pinch"));
    Touch(2, P::Moved, 256, 100, 1030);
    ASSERT_FALSE(m_manager->m_scales.empty());
    EXPECT_FLOAT_EQ(m_manager->m_scales.back(), 1.5f);
    Touch(1, P::Ended, 100, 100, 1040);
    EXPECT_TRUE(Has("Ended Pinch"));
    EXPECT_FALSE(m_sequence->IsFinished());

    Touch(3, P::Began, 100, 300, 1050); // a third finger pinches with the one left
    Touch(3, P::Moved, 100, 250, 1060);
    EXPECT_EQ(m_manager->Count("Began Pinch"), 2u);
}

TEST_F(GestureTest, PinchFailsRatherThanStartOnFingersThatMet)
{
    Start({G::Drag, G::Pinch});
    Touch(1, P::Began, 100, 100, 1000);
    Touch(1, P::Moved, 150, 100, 1020);
    ASSERT_TRUE(Has("Began Drag"));
    Touch(2, P::Began, 170, 100, 1030);
    Touch(2, P::Moved, 165, 100, 1040); // the pinch waits for the running drag
    Touch(2, P::Moved, 150, 100, 1050); // cancels the drag, on top of finger 1
    EXPECT_TRUE(Has("Cancelled Drag"));
    EXPECT_FALSE(Has("Began Pinch"));
    EXPECT_EQ(m_sequence->GetRecognizers()[1]->GetState(), EGestureState::Failed);
}

TEST_F(GestureTest, PinchAndRotationRunTogether)
{
    Start({G::Pinch, G::Rotation});
    Touch(1, P::Began, 100, 100, 1000);
    Touch(2, P::Began, 200, 100, 1010);
    // Turn by about 17 degrees and spread.
    Touch(2, P::Moved, 200, 70, 1020);
    Touch(2, P::Moved, 230, 60, 1030);
    EXPECT_TRUE(Has("Began Pinch"));
    EXPECT_TRUE(Has("Began Rotation"));
    EXPECT_FALSE(Has("Cancelled Pinch"));
    EXPECT_FALSE(Has("Cancelled Rotation"));
}

TEST_F(GestureTest, RotationAcrossTheZeroDirectionDoesNotJump)
{
    Start({G::Rotation});
    Touch(1, P::Began, 100, 100, 1000);
    Touch(2, P::Began, 200, 95, 1010);  // about 3 degrees
    Touch(2, P::Moved, 200, 114, 1020); // about -8 degrees: 11 degrees clockwise
    ASSERT_TRUE(Has("Began Rotation"));
    Touch(2, P::Moved, 200, 120, 1030);
    ASSERT_FALSE(m_manager->m_rotations.empty());
    const float rotation = m_manager->m_rotations.back();
    EXPECT_GT(rotation, 0.0f);
    EXPECT_LT(rotation, 0.2f);
}

TEST_F(GestureTest, OneTwoThree)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<int32_t, P>> steps;
        bool recognized;
    } cases[] = {
        {"in order",
         {{1, P::Began}, {2, P::Began}, {3, P::Began}, {1, P::Ended}, {2, P::Ended}, {3, P::Ended}},
         true},
        {"up 2 before 1",
         {{1, P::Began}, {2, P::Began}, {3, P::Began}, {2, P::Ended}, {1, P::Ended}, {3, P::Ended}},
         false},
        {"a fourth finger",
         {{1, P::Began},
          {2, P::Began},
          {3, P::Began},
          {4, P::Began},
          {1, P::Ended},
          {2, P::Ended},
          {3, P::Ended}},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_manager->m_calls.clear();
        Start({G::OneTwoThree});
        for (const auto& [id, phase] : c.steps)
            Touch(id, phase, float(id * 50), 0, 1000);
        EXPECT_EQ(Has("Recognized OneTwoThree"), c.recognized);
    }
}

TEST_F(GestureTest, GrabPicksUpAndDrops)
{
    for (bool refuse : {false, true})
    {
        SCOPED_TRACE(refuse);
        m_manager->m_calls.clear();
        m_manager->m_refuseDrop = refuse;
        Start({G::Grab});
        Touch(1, P::Began, 10, 10, 1000);
        Touch(1, P::Ended, 10, 10, 1100);
        EXPECT_TRUE(Has("Began Grab"));
        Touch(2, P::Began, 300, 300, 1500); // the second tap may use another finger
        Touch(2, P::Ended, 300, 300, 1600);
        EXPECT_TRUE(Has("Ended Grab"));
        const EGestureState state = m_sequence->GetRecognizers()[0]->GetState();
        EXPECT_EQ(state, refuse ? EGestureState::Updated : EGestureState::Ended);
    }
}

TEST_F(GestureTest, Flick)
{
    // 2 cm (75.6 px) in 150 ms, straight.
    Start({G::Flick});
    Touch(1, P::Began, 0, 0, 1000);
    for (int i = 1; i <= 3; ++i)
        Touch(1, P::Moved, float(25 * i), 0, 1000 + 50 * uint32_t(i));
    Touch(1, P::Ended, 76, 0, 1150);
    ASSERT_TRUE(Has("Recognized Flick"));
    EXPECT_GT(m_manager->m_velocities.back().x, 400.0f);

    // The same swipe turning by 45 degrees halfway.
    m_manager->m_calls.clear();
    Start({G::Flick});
    Touch(1, P::Began, 0, 0, 1000);
    Touch(1, P::Moved, 30, 0, 1050);
    Touch(1, P::Moved, 40, 30, 1100);
    Touch(1, P::Ended, 45, 60, 1150);
    EXPECT_FALSE(Has("Recognized Flick"));
}

TEST_F(GestureTest, FourTapNeedsFourFingersDownTogether)
{
    for (int fingers : {4, 3})
    {
        SCOPED_TRACE(fingers);
        m_manager->m_calls.clear();
        Start({G::FourTap, G::FirstTouch});
        for (int id = 1; id <= fingers; ++id)
            Touch(id, P::Began, float(40 * id), 100, 1000 + uint32_t(id));
        for (int id = 1; id <= fingers; ++id)
            Touch(id, P::Ended, float(40 * id), 101, 1200 + uint32_t(id));
        EXPECT_EQ(Has("Recognized FourTap"), fingers == 4);
        EXPECT_EQ(m_manager->Count("Recognized FirstTouch"), 1u);
    }
}

TEST_F(GestureTest, SceneDragBeginsAfterASecondFingerLifted)
{
    Start({G::SceneDrag});
    Touch(1, P::Began, 100, 100, 1000);
    Touch(1, P::Moved, 150, 100, 1010); // one finger alone never drags the scene
    EXPECT_FALSE(Has("Began SceneDrag"));
    Touch(2, P::Began, 300, 100, 1020);
    Touch(2, P::Ended, 300, 100, 1030);
    Touch(1, P::Moved, 160, 100, 1040);
    const std::vector<std::string> expected = {"Began SceneDrag", "Updated SceneDrag"};
    EXPECT_EQ(Calls(), std::vector<std::string>(expected.begin(), expected.begin() + 1));
    Touch(1, P::Moved, 170, 100, 1050);
    EXPECT_EQ(Calls(), expected);
    Touch(1, P::Ended, 170, 100, 1060);
    EXPECT_TRUE(Has("Ended SceneDrag"));
    EXPECT_TRUE(m_sequence->IsFinished());
}

TEST_F(GestureTest, SecondDragStartsOnlyWhenTheWidgetsSideConfirms)
{
    Start({G::Grab}); // brings a SecondDrag along
    ASSERT_EQ(m_sequence->GetRecognizers().size(), 2u);
    EXPECT_EQ(m_sequence->GetRecognizers()[1]->GetType(), G::SecondDrag);
    Touch(1, P::Began, 10, 10, 1000);
    Touch(1, P::Ended, 10, 10, 1100); // grabbed; the lifted finger wakes the second drag
    ASSERT_TRUE(Has("Began Grab"));
    Touch(2, P::Began, 100, 100, 1200);
    Touch(2, P::Moved, 130, 100, 1250); // cancels the grab: the second drag may start
    EXPECT_TRUE(Has("Cancelled Grab"));
    const IGestureRecognizer& secondDrag = *m_sequence->GetRecognizers()[1];
    EXPECT_TRUE(secondDrag.IsStartPending());
    m_sequence->ConfirmSecondDrag(*m_manager);
    EXPECT_FALSE(Has("Began Drag"));
    m_manager->SetSecondDragAllowed(true);
    m_sequence->ConfirmSecondDrag(*m_manager);
    EXPECT_TRUE(Has("Began Drag"));
    EXPECT_EQ(secondDrag.GetReportPosition(), (vec2{100, 100}));
}

TEST_F(GestureTest, SlideReportsEveryMoveAndEndsWithTheTouch)
{
    ScopedLogCapture log;
    Start({G::Slide});
    IGestureRecognizer& slide = *m_sequence->GetRecognizers()[0];
    Touch(1, P::Began, 0, 0, 1000);
    Touch(1, P::Moved, 10, 0, 1020);
    // Nothing starts, fails or cancels a slide.
    slide.StartRecognition();
    slide.Fail();
    slide.Cancel();
    EXPECT_EQ(slide.GetState(), EGestureState::Possible);
    Touch(1, P::Ended, 12, 0, 1030);
    const std::vector<std::string> expected = {"Updated Slide", "Ended Slide"};
    EXPECT_EQ(Calls(), expected);
    ASSERT_EQ(m_manager->m_gestures.size(), 2u);
    EXPECT_EQ(m_manager->m_gestures[0].time, 1020u);
    EXPECT_EQ(m_manager->m_gestures[1].state, EGestureState::Ended);
    EXPECT_EQ(slide.GetState(), EGestureState::Ended);
    EXPECT_EQ(log.Find("ASSERTION FAILED: m_state == EGestureState::Waiting"), nullptr);
}

TEST_F(GestureTest, UnknownKindsMakeNoRecognizer)
{
    ScopedLogCapture log;
    EXPECT_EQ(IGestureRecognizer::Create(EGestureType(15), 1, m_manager), nullptr);
    EXPECT_NE(log.Find("ASSERTION FAILED: false"), nullptr);
    EXPECT_STREQ(GestureTypeName(EGestureType(25)), "Unknown");
    EXPECT_STREQ(GestureTypeName(G::SceneDrag), "SceneDrag");
}

TEST_F(GestureTest, CallsInTheWrongStateAssertAndChangeNothing)
{
    ScopedLogCapture log;
    Start({G::Tap, G::Drag});
    const auto& recognizers = m_sequence->GetRecognizers();
    recognizers[1]->StartRecognition();
    EXPECT_NE(log.Find("ASSERTION FAILED: m_state == EGestureState::Waiting"), nullptr);
    recognizers[1]->Cancel();
    EXPECT_NE(
        log.Find("ASSERTION FAILED: m_state == EGestureState::Began || m_state == EGestureState::Updated"),
        nullptr);
    EXPECT_EQ(recognizers[1]->GetState(), EGestureState::Possible);
    recognizers[0]->Cancel(); // a tap never runs
    EXPECT_EQ(recognizers[0]->GetState(), EGestureState::Failed);
}

TEST_F(GestureTest, SequenceTellsTheManagerWhenItGoes)
{
    m_manager->CreateSequence({}, false, false);
    Start({G::Tap});
    ASSERT_TRUE(m_manager->HasSequence(TOUCH_SEQUENCE_ID));
    m_sequence.reset();
    EXPECT_FALSE(m_manager->HasSequence(TOUCH_SEQUENCE_ID));
}
} // namespace
} // namespace ox
