// The input object and its state: devices, emulation modes, keys, pointer,
// pads, platform gestures, the positions transformer and key characters.

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Input/IGestureRecognizer.h"
#include "Input/IWidgetsInputManager.h"
#include "Input/InputPositionsTransformer.h"
#include "Input/KeyCharacters.h"
#include "Input/NewInput.h"
#include "InputTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ox
{
namespace
{
using test::CRecordingManager;
using test::CScriptedSource;
using test::ManualInputClock;
using test::ScopedInputServices;
using test::ScopedLogCapture;
using K = EInputKeyCode;

SLowInputEvent Key(ELowInputEventType type, int32_t key, uint32_t modifiers)
{
    SLowInputEvent event;
    event.type = type;
    event.keyCode = key;
    event.modifiers = modifiers;
    return event;
}

SLowInputEvent Move(float x, float y)
{
    SLowInputEvent event;
    event.type = ELowInputEventType::MouseMove;
    event.mousePosition = {x, y};
    return event;
}

SLowInputEvent Touch(int32_t id, ETouchPhase phase, vec2 position, uint32_t time)
{
    SLowInputEvent event;
    event.type = ELowInputEventType::Touch;
    event.touch.touchId = id;
    event.touch.phase = phase;
    event.touch.position = position;
    event.touch.time = time;
    return event;
}

SLowInputEvent Pad(ELowInputEventType type, int32_t button, vec2 value)
{
    SLowInputEvent event;
    event.type = type;
    event.padId = 0;
    event.button = button;
    event.padValue = value;
    return event;
}

class InputObjectTest : public ::testing::Test
{
protected:
    InputObjectTest()
    {
        m_input->SetLowLevelInputSource(m_source);
        ResetPixelsPerCentimetre();
    }

    // One frame of the given events through the input state, told to the recorder.
    void Frame(std::vector<SLowInputEvent> events)
    {
        m_input->GetInputState().ProcessInputChanges(events, m_manager);
    }

    ScopedInputServices m_services;
    ManualInputClock m_clock;
    std::shared_ptr<CScriptedSource> m_source = std::make_shared<CScriptedSource>();
    std::shared_ptr<CNewInput> m_input = CNewInput::Create();
    std::shared_ptr<CRecordingManager> m_manager = std::make_shared<CRecordingManager>();
};

TEST_F(InputObjectTest, EmulationModes)
{
    ScopedLogCapture log;
    m_input->SetEmulationMode(3);
    EXPECT_EQ(log.Count("None or more than one device for emulation are selected."), 1u);
    m_input->SetEmulationMode(0x32);
    EXPECT_EQ(log.Count("Invalid input emulation mode was selected."), 1u);
    EXPECT_EQ(m_input->GetEmulationMode(), 0u);

    EXPECT_TRUE(m_input->IsMouseAvailable());
    EXPECT_FALSE(m_input->IsTouchInputAvailable());
    m_input->SetEmulationMode(0x12);
    EXPECT_EQ(m_input->GetEmulationMode(), 0x12u);
    EXPECT_TRUE(m_input->IsTouchInputAvailable());
    EXPECT_FALSE(m_input->IsMouseAvailable());

    // A machine without touch still gets mouse emulation, with a warning
    // (availability is judged under the mode in force before the change).
    m_input->SetEmulationMode(0);
    m_input->SetEmulationMode(0x11);
    EXPECT_EQ(m_input->GetEmulationMode(), 0x11u);
    EXPECT_NE(
        log.Find("Mouse can only be emulated from touch input device, but such is not available. Events will "
                 "not be generated."),
        nullptr);
}

TEST_F(InputObjectTest, KeyCharacters)
{
    EXPECT_EQ(m_input->KeyToCharacter(K::Digit2, kModifierShift), uint32_t('@'));
    EXPECT_EQ(m_input->KeyToCharacter(K::Numpad2, kModifierShift), 0u);
    EXPECT_EQ(m_input->KeyToCharacter(K::Numpad2, 0), uint32_t('2'));
    EXPECT_EQ(m_input->KeyToCharacter(K::Q, kModifierShift), uint32_t('Q'));
    EXPECT_EQ(m_input->KeyToCharacter(K::Equals, kModifierShift), uint32_t('+'));
    EXPECT_EQ(m_input->KeyToCharacter(K::NumpadDivide, kModifierShift), uint32_t('?'));
    EXPECT_EQ(m_input->KeyToCharacter(K::Quote, 0), uint32_t('"'));
    EXPECT_EQ(m_input->KeyToCharacter(K::Return, 0), 10u);
    EXPECT_EQ(m_input->KeyToGlyph(K::Return), 0x23CEu);
    EXPECT_EQ(m_input->KeyToGlyph(K::Space), 0x2423u);
    EXPECT_EQ(m_input->KeyToGlyph(K::F5), 0u);
    EXPECT_EQ(m_input->KeyToGlyph(K::EmulatedEnd), 0u);
    EXPECT_EQ(m_input->KeyToGlyph(K::Backslash), uint32_t('\\'));
    EXPECT_EQ(m_input->CharacterToKey('~'), 106);
    EXPECT_EQ(m_input->CharacterToKey('"'), 127);
    EXPECT_EQ(m_input->CharacterToKey('/'), int32_t(K::NumpadDivide));
    EXPECT_EQ(m_input->CharacterToKey('Z'), int32_t(K::Z));
    EXPECT_EQ(m_input->CharacterToKey(0x00E9), int32_t(K::INPUT_INVALID));
    EXPECT_EQ(m_input->MouseButtonToKey(3), int32_t(K::INPUT_INVALID));
    // Every character that names a key comes back from that key.
    for (uint32_t c = 0x21; c < 0x7F; ++c)
    {
        const int32_t key = CharacterToKey(c);
        if (key == K::INPUT_INVALID || key == K::Grave || (key >= K::NumpadMultiply && key <= K::Period))
            continue;
        EXPECT_TRUE(KeyToCharacter(key, 0) == c || KeyToCharacter(key, kModifierShift) == c) << char(c);
    }
}

TEST_F(InputObjectTest, FrameFlagsOfKeysAndButtons)
{
    ScopedLogCapture log;
    EXPECT_FALSE(m_input->WasJustPressed(136));
    EXPECT_NE(log.Find("ASSERTION FAILED: key >= 0 && key < EInputKeyCode::INPUT_MAX"), nullptr);

    SLowInputEvent down;
    down.type = ELowInputEventType::MouseButtonDown;
    down.mousePosition = {5, 5};
    Frame({Key(ELowInputEventType::KeyDown, K::A, 0), Key(ELowInputEventType::KeyUp, K::A, 0), down});
    EXPECT_TRUE(m_input->WasJustPressed(K::A));
    EXPECT_TRUE(m_input->WasJustReleased(K::A));
    EXPECT_FALSE(m_input->IsKeyPressed(K::A));
    EXPECT_TRUE(m_input->WasJustPressed(K::MouseLeft));
    EXPECT_FALSE(m_input->IsKeyPressed(K::MouseLeft));

    Frame({Key(ELowInputEventType::KeyDown, K::B, 0)});
    Frame({Key(ELowInputEventType::KeyDown, K::B, 0)});
    EXPECT_FALSE(m_input->WasJustPressed(K::A));
    EXPECT_FALSE(m_input->WasJustPressed(K::B));
    EXPECT_TRUE(m_input->IsKeyPressed(K::B));
    EXPECT_EQ(m_manager->Count("KeyDown 37 0"), 1u);
}

TEST_F(InputObjectTest, UnmappedKeysAreIgnoredWithoutAssertion)
{
    ScopedLogCapture log;
    Frame({Key(ELowInputEventType::KeyDown, K::INPUT_INVALID, 0),
           Key(ELowInputEventType::KeyUp, K::INPUT_INVALID, 0), Key(ELowInputEventType::KeyUp, -5, 0)});
    EXPECT_TRUE(m_manager->m_calls.empty());
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find("ASSERTION"), std::string::npos) << message;
}

TEST_F(InputObjectTest, ModifierChangesAreReportedBeforeTheKey)
{
    Frame({Key(ELowInputEventType::KeyDown, K::A, kModifierShift), Key(ELowInputEventType::KeyUp, K::A, 0)});
    const std::vector<std::string> expected = {"KeyDown 14 2", "KeyDown 36 2", "KeyUp 14 0", "KeyUp 36 0"};
    EXPECT_EQ(m_manager->m_calls, expected);
}

TEST_F(InputObjectTest, MouseBecomesActiveAfterEnoughTravel)
{
    m_source->m_capabilities = kInputCapabilityTouch;
    m_input->RefreshDevices();
    ASSERT_EQ(m_input->GetActiveDevice(), kInputDeviceTouch);

    for (int i = 1; i <= 20; ++i)
        Frame({Move(float(2 * i), 0)}); // 2 px steps never count
    Frame({Move(500, 0)});              // one jump of 100 px or more does not count
    for (int i = 1; i <= 4; ++i)
        Frame({Move(500 + float(50 * i), 0)});
    EXPECT_EQ(m_input->GetActiveDevice(), kInputDeviceTouch);
    Frame({Move(750, 0)});
    EXPECT_EQ(m_input->GetActiveDevice(), kInputDeviceMouse);
    EXPECT_TRUE(m_manager->Has("Device 8>1"));
}

TEST_F(InputObjectTest, ModifiersSurviveADeviceSwitch)
{
    Frame({Key(ELowInputEventType::KeyDown, K::Control, kModifierControl)});
    Frame({Touch(1, ETouchPhase::Began, {10, 10}, m_clock.Now())});
    EXPECT_EQ(m_input->GetActiveDevice(), kInputDeviceTouch);
    EXPECT_TRUE(m_input->IsCtrl());
    EXPECT_TRUE(m_input->HasAnyTouchEvents());
}

TEST_F(InputObjectTest, TriggerDrivesItsButtonWithHysteresis)
{
    ScopedLogCapture log;
    SLowInputEvent connected;
    connected.type = ELowInputEventType::GamepadConnected;
    connected.padId = 0;
    connected.padInfo.layout = 0;
    Frame({connected});
    EXPECT_NE(log.Find("Gamepad Connected ID: 0 Layout: XboxGamepad"), nullptr);

    for (float value : {0.0f, 0.9f, 0.6f, 0.4f})
        Frame({Pad(ELowInputEventType::GamepadTrigger, 1, {value, 0})});
    EXPECT_EQ(m_input->GetActiveDevice(), kInputDeviceGamepad);
    EXPECT_EQ(m_manager->Count("PadDown 0 13"), 1u);
    EXPECT_EQ(m_manager->Count("PadUp 0 13"), 1u);
    EXPECT_FLOAT_EQ(m_input->GetGamepadTrigger(0, 1), 0.4f);
    EXPECT_EQ(m_input->GetGamepadTrigger(0, 3), 0.0f);
    EXPECT_EQ(m_input->GetGamepadTrigger(7, 1), 0.0f);
}

TEST_F(InputObjectTest, TouchVelocityAndIdleTimers)
{
    m_manager->SetGestureTypes({EGestureType::Tap, EGestureType::LongPress, EGestureType::Slide});
    const uint32_t t = m_clock.Now();
    Frame({Touch(1, ETouchPhase::Began, {0, 0}, t), Touch(1, ETouchPhase::Moved, {10, 0}, t + 20)});
    ASSERT_EQ(m_manager->m_velocities.size(), 1u);
    EXPECT_FLOAT_EQ(m_manager->m_velocities[0].x, 500.0f);

    // A resting finger: frames without events still advance the gesture timers.
    m_clock.Set(t + 700);
    Frame({});
    EXPECT_TRUE(m_manager->Has("Began LongPress"));
}

TEST_F(InputObjectTest, PlatformPinchOpensAndReleasesItsSequence)
{
    SLowInputEvent pinch;
    pinch.type = ELowInputEventType::PlatformGesture;
    pinch.platformGesture.gestureType = static_cast<int32_t>(EGestureType::Pinch);
    pinch.platformGesture.gestureState = EGestureState::Began;
    pinch.platformGesture.value = 1.0f;
    Frame({pinch});
    EXPECT_TRUE(m_manager->HasSequence(PLATFORM_SEQUENCE_ID));
    pinch.platformGesture.gestureState = EGestureState::Updated;
    pinch.platformGesture.value = 2.0f;
    Frame({pinch});
    pinch.platformGesture.gestureState = EGestureState::Ended;
    Frame({pinch});
    EXPECT_FALSE(m_manager->HasSequence(PLATFORM_SEQUENCE_ID));
    const std::vector<std::string> expected = {"Began Pinch", "Updated Pinch", "Ended Pinch"};
    EXPECT_EQ(m_manager->m_calls, expected);
    EXPECT_EQ(m_manager->m_scales, std::vector<float>{2.0f});
}

TEST_F(InputObjectTest, UpdateDrainsTheQueueAndUsesTheIdleActivityOnce)
{
    int acquired = 0;
    InputServices().m_AcquireActivity = [&](const std::string& name)
    {
        EXPECT_EQ(name, "Input");
        ++acquired;
        return std::make_shared<int>(1);
    };
    m_source->Listener().OnKeyDown(K::A, 0);
    m_input->Update(nullptr);
    EXPECT_TRUE(m_input->WasJustPressed(K::A));
    EXPECT_EQ(m_source->m_polls, 1);
    m_clock.Advance(400);
    m_input->Update(nullptr);
    EXPECT_EQ(acquired, 0);
    m_clock.Advance(200);
    m_input->Update(nullptr);
    m_clock.Advance(600);
    m_input->Update(nullptr);
    EXPECT_EQ(acquired, 1);

    // Without a source the frame still runs, with the source assertion.
    ScopedLogCapture log;
    m_source.reset();
    m_input->Update(nullptr);
    EXPECT_NE(log.Find("ASSERTION FAILED: m_lowInputSrc.lock()"), nullptr);
}

TEST_F(InputObjectTest, HierarchyHookResetsTheInputState)
{
    HierarchyServices().m_ResetInputState = [input = m_input] { input->ResetInputState(); };
    Frame({Key(ELowInputEventType::KeyDown, K::A, 0)});
    ASSERT_TRUE(m_input->IsKeyPressed(K::A));
    HierarchyServices().m_ResetInputState();
    EXPECT_FALSE(m_input->IsKeyPressed(K::A));
    HierarchyServices().m_ResetInputState = nullptr;
}

TEST_F(InputObjectTest, NewPadVibrationStopsAfterItsDuration)
{
    SLowInputEvent connected;
    connected.type = ELowInputEventType::GamepadConnected;
    Frame({connected});
    m_source->m_vibrations.clear();
    m_input->UpdateVibrations(0.1f);
    EXPECT_TRUE(m_source->m_vibrations.empty());
    m_input->UpdateVibrations(0.15f);
    ASSERT_EQ(m_source->m_vibrations.size(), 1u);
    EXPECT_EQ(m_source->m_vibrations[0].duration, 0.0f);
    EXPECT_EQ(m_source->m_vibrations[0].leftMotor, 0.0f);
}

TEST_F(InputObjectTest, PixelsPerCentimetreFollowsTheSource)
{
    EXPECT_FLOAT_EQ(PixelsPerCentimetre(), 96.0f / 2.54f); // no input object: not kept
    m_source->m_dpi = 192.0f;
    InputServices().m_Input = [input = m_input] { return input; };
    EXPECT_FLOAT_EQ(PixelsPerCentimetre(), 192.0f / 2.54f);
    m_source->m_dpi = 96.0f;
    EXPECT_FLOAT_EQ(PixelsPerCentimetre(), 192.0f / 2.54f); // kept for the run
    ResetPixelsPerCentimetre();
}

TEST(InputPositionsTransformerTest, MapsClampsAndTestsTheActiveArea)
{
    CInputPositionsTransformer transformer;
    EXPECT_EQ(transformer.Transform({123.5f, -40.0f}), (vec2{123.5f, -40.0f}));
    transformer.SetOffset({100, 50});
    transformer.SetScale({0.5f, 0.5f});
    EXPECT_EQ(transformer.Transform({300, 250}), (vec2{100, 100}));

    transformer.SetActiveArea({0, 0}, {100, 100});
    EXPECT_TRUE(transformer.IsInActiveArea({0, 0}));
    EXPECT_FALSE(transformer.IsInActiveArea({100, 50}));
    transformer.Transform({300, 250}); // (100, 100): on the maximum, outside
    EXPECT_FALSE(transformer.WasLastInside());
    transformer.Transform({298, 248});
    EXPECT_TRUE(transformer.WasLastInside());

    transformer.SetClampRect({50, 50}, {10, 10});
    EXPECT_EQ(transformer.Transform({1000, -1000}), (vec2{50, 50}));
}
} // namespace
} // namespace ox
