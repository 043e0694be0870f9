#include "Host/SdlLowLevelInputSource.h"
#include "Input/ILowLevelInput.h"
#include "Input/LowInputEvent.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace ox;

namespace
{
// Writes every call as a line: "down 14 2", "char 233", "pad+ 0 0.24 0.27", ...
class CRecordingInput final : public ILowLevelInput
{
public:
    void OnDevicesChanged() override { Add("devices"); }
    void OnKeyDown(int32_t key, uint32_t modifiers) override { Add("down " + N(key) + " " + N(modifiers)); }
    void OnKeyUp(int32_t key, uint32_t modifiers) override { Add("up " + N(key) + " " + N(modifiers)); }
    void OnChar(uint32_t character) override { Add("char " + N(character)); }
    void OnMouseDown(const vec2& p, int32_t button, uint32_t) override
    {
        Add("mdown " + N(button) + " " + V(p));
    }
    void OnMouseUp(const vec2& p, int32_t button, uint32_t) override { Add("mup " + N(button) + " " + V(p)); }
    void OnMouseMove(const vec2& p, uint32_t) override { Add("move " + V(p)); }
    void OnMouseWheel(float delta, uint32_t) override { Add("wheel " + F(delta)); }
    void OnCursorEnter() override { Add("enter"); }
    void OnCursorLeave() override { Add("leave"); }
    void OnTouchBegin(int32_t id, const vec2& p, bool primary, float) override
    {
        Touch("tbegin", id, p, primary);
    }
    void OnTouchEnd(int32_t id, const vec2& p, bool primary, float) override
    {
        Touch("tend", id, p, primary);
    }
    void OnTouchMove(int32_t id, const vec2& p, bool primary, float) override
    {
        Touch("tmove", id, p, primary);
    }
    void OnTouchCancel(int32_t id, const vec2& p, bool primary, float) override
    {
        Touch("tcancel", id, p, primary);
    }
    void OnPlatformGesture(const SPlatformGestureInfo&) override { Add("gesture"); }
    void OnGamepadConnected(int32_t pad, const SGamepadConnectInfo& info) override
    {
        m_Connect = info;
        Add("pad+ " + N(pad));
    }
    void OnGamepadDisconnected(int32_t pad) override { Add("pad- " + N(pad)); }
    void OnGamepadButtonDown(int32_t pad, int32_t button) override
    {
        Add("bdown " + N(pad) + " " + N(button));
    }
    void OnGamepadButtonUp(int32_t pad, int32_t button) override { Add("bup " + N(pad) + " " + N(button)); }
    void OnGamepadTrigger(int32_t pad, int32_t trigger, float v) override
    {
        Add("trigger " + N(pad) + " " + N(trigger) + " " + F(v));
    }
    void OnGamepadStick(int32_t pad, int32_t stick, const vec2& p) override
    {
        Add("stick " + N(pad) + " " + N(stick) + " " + V(p));
    }
    void OnActivate() override { Add("activate"); }
    void OnDeactivate() override { Add("deactivate"); }
    bool AreCheatsEnabled() override { return false; }

    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_Lines);
        return lines;
    }
    SGamepadConnectInfo m_Connect;

private:
    static std::string N(int64_t v) { return std::to_string(v); }
    static std::string F(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }
    static std::string V(const vec2& p) { return F(p.x) + "," + F(p.y); }
    void Touch(const char* kind, int32_t id, const vec2& p, bool primary)
    {
        Add(std::string(kind) + " " + N(id) + " " + V(p) + (primary ? " primary" : ""));
    }
    void Add(std::string line) { m_Lines.push_back(std::move(line)); }
    std::vector<std::string> m_Lines;
};

class InputSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        m_Source = SdlLowLevelInputSource::Create(nullptr);
        m_Source->SetWindowSize(800, 600);
        m_Source->SetListener(m_Input);
    }
    void TearDown() override
    {
        m_Source.reset();
        SDL_Quit();
    }

    static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        return event;
    }

    // Feeds every pending SDL event to the source.
    void Pump()
    {
        SDL_Event event;
        SDL_PumpEvents();
        while (SDL_PollEvent(&event))
            m_Source->HandleEvent(event);
    }

    std::shared_ptr<CRecordingInput> m_Input = std::make_shared<CRecordingInput>();
    std::shared_ptr<SdlLowLevelInputSource> m_Source;
};
} // namespace

TEST_F(InputSourceTest, ModifierKeysReportAllThreeByState)
{
    m_Source->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
    EXPECT_EQ(m_Input->Take(), (std::vector<std::string>{"down 14 2", "up 13 2", "up 12 2"}));
    m_Source->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, KMOD_LSHIFT | KMOD_RCTRL));
    EXPECT_EQ(m_Input->Take(), (std::vector<std::string>{"down 14 6", "down 13 6", "up 12 6"}));
    m_Source->HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_NONE));
    EXPECT_EQ(m_Input->Take(), (std::vector<std::string>{"up 14 0", "up 13 0", "up 12 0"}));
}

TEST_F(InputSourceTest, KeysCharactersAndControlCharacters)
{
    const std::pair<SDL_Scancode, std::vector<std::string>> cases[] = {
        {SDL_SCANCODE_A, {"down 36 8"}},
        {SDL_SCANCODE_0, {"down 62 8"}},
        {SDL_SCANCODE_F24, {"down 105 8"}},
        {SDL_SCANCODE_KP_9, {"down 81 8"}},
        {SDL_SCANCODE_LGUI, {"down 8 8"}},
        {SDL_SCANCODE_BACKSPACE, {"down 10 8", "char 8"}},
        {SDL_SCANCODE_TAB, {"down 20 8", "char 9"}},
        {SDL_SCANCODE_RETURN, {"down 19 8", "char 13"}},
        {SDL_SCANCODE_ESCAPE, {"down 23 8", "char 27"}},
        {SDL_SCANCODE_F4, {"down 85 8"}},
        {SDL_SCANCODE_SCROLLLOCK, {}}, // no engine code
    };
    for (const auto& [code, expected] : cases)
    {
        // Not consumed: the window goes on with its own shortcuts.
        EXPECT_FALSE(m_Source->HandleEvent(Key(SDL_KEYDOWN, code, KMOD_LGUI)));
        EXPECT_EQ(m_Input->Take(), expected) << code;
    }

    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9\xE2\x82\xAC"); // "é€"
    EXPECT_TRUE(m_Source->HandleEvent(text));
    EXPECT_EQ(m_Input->Take(), (std::vector<std::string>{"char 233", "char 8364"}));
}

TEST_F(InputSourceTest, TextInputSkipsBytesThatAreNotWellFormedUtf8)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\xF0\x9F\x98\x80", {"char 97", "char 128512"}}, // four bytes
        {"a\xED\xA0\x80z", {"char 97", "char 122"}},       // an encoded surrogate
        {"\xF4\x90\x80\x80z", {"char 122"}},               // above U+10FFFF
        {"\xC0\xAFz", {"char 122"}},                       // overlong '/'
        {"\xE2\x41\x42", {"char 65", "char 66"}},          // cut sequence
        {"\x80\xFFz", {"char 122"}},                       // stray and invalid bytes
    };
    for (const auto& [text, expected] : cases)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        std::strcpy(event.text.text, text);
        EXPECT_TRUE(m_Source->HandleEvent(event));
        EXPECT_EQ(m_Input->Take(), expected) << text;
    }
}

TEST_F(InputSourceTest, TheKeyboardRequestOnlyPlacesTheInputMethod)
{
    const float edges[4] = {10.4f, 20.6f, 110.4f, 50.6f};
    SOnScreenKeyboardRequest request;
    request.value = 1;
    request.screenRect = edges;
    int rect[4] = {};
    ASSERT_TRUE(SdlLowLevelInputSource::ImeRectOf(&request, rect));
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{10, 21, 100, 30}));
    // No on-screen keyboard ever shows.
    EXPECT_FALSE(m_Source->ShowOnScreenKeyboard(&request));

    // Without a rectangle, or with one that is not a number, nothing is placed.
    const float broken[4] = {0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f};
    SOnScreenKeyboardRequest empty;
    EXPECT_FALSE(SdlLowLevelInputSource::ImeRectOf(&empty, rect));
    EXPECT_FALSE(SdlLowLevelInputSource::ImeRectOf(nullptr, rect));
    empty.screenRect = broken;
    EXPECT_FALSE(SdlLowLevelInputSource::ImeRectOf(&empty, rect));
    EXPECT_FALSE(m_Source->ShowOnScreenKeyboard(nullptr));
    // An inverted rectangle is empty.
    const float inverted[4] = {50.0f, 50.0f, 10.0f, 10.0f};
    empty.screenRect = inverted;
    ASSERT_TRUE(SdlLowLevelInputSource::ImeRectOf(&empty, rect));
    EXPECT_EQ(rect[2], 0);
    EXPECT_EQ(rect[3], 0);
}

TEST_F(InputSourceTest, MouseWheelAndTouchMadeEvents)
{
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    EXPECT_TRUE(m_Source->HandleEvent(wheel));
    wheel.wheel.y = 1;
    m_Source->HandleEvent(wheel);
    EXPECT_EQ(m_Input->Take(), (std::vector<std::string>{"wheel -144", "wheel 72"}));

    SDL_Event button = {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 20;
    m_Source->HandleEvent(button);
    button.type = SDL_MOUSEBUTTONUP;
    m_Source->HandleEvent(button);
    // A mouse event made from a touch is dropped; the touch itself arrives.
    button.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(m_Source->HandleEvent(button));
    SDL_Event finger = {};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    m_Source->HandleEvent(finger);
    EXPECT_EQ(m_Input->Take(),
              (std::vector<std::string>{"mdown 1 10,20", "mup 1 10,20", "tbegin 3 400,150 primary"}));
}

// Pointer events pushed by automation never pass through SDL's own mouse
// state: the source follows the enter, motion and leave events it handled.
TEST_F(InputSourceTest, PointerInsideFollowsTheHandledWindowEvents)
{
    SDL_Window* window = SDL_CreateWindow("pointer", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto source = SdlLowLevelInputSource::Create(window);
    source->SetWindowSize(800, 600);
    source->SetListener(m_Input);
    const auto windowEvent = [&source](SDL_WindowEventID id)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        EXPECT_FALSE(source->HandleEvent(event)) << "the window goes on with its own handling";
    };
    const auto motion = [&source](int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        EXPECT_TRUE(source->HandleEvent(event));
    };
    EXPECT_FALSE(source->IsCursorInside());
    windowEvent(SDL_WINDOWEVENT_ENTER);
    motion(640, 120);
    EXPECT_TRUE(source->IsCursorInside());
    EXPECT_EQ(source->GetCursorPosition(), (vec2{640.0f, 120.0f}));
    source->Poll();
    motion(900, 120); // beyond the input area
    EXPECT_FALSE(source->IsCursorInside());
    motion(10, 10);
    windowEvent(SDL_WINDOWEVENT_LEAVE);
    EXPECT_FALSE(source->IsCursorInside());
    source->Poll();
    EXPECT_EQ(m_Input->Take(),
              (std::vector<std::string>{"move 640,120", "enter", "move 900,120", "move 10,10", "leave"}));
    source.reset();
    SDL_DestroyWindow(window);
}

namespace
{
struct SRumble
{
    Uint16 m_Low = 0;
    Uint16 m_High = 0;
    int m_Calls = 0;
};

int RecordRumble(void* user, Uint16 low, Uint16 high)
{
    auto* rumble = static_cast<SRumble*>(user);
    rumble->m_Low = low;
    rumble->m_High = high;
    ++rumble->m_Calls;
    return 0;
}
} // namespace

TEST_F(InputSourceTest, VirtualControllerConnectsReportsAndRumbles)
{
    SRumble rumble;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.userdata = &rumble;
    desc.Rumble = &RecordRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(m_Input->Take(), (std::vector<std::string>{"pad+ 0", "devices"}));
    EXPECT_EQ(m_Input->m_Connect.layout, 0);
    EXPECT_FLOAT_EQ(m_Input->m_Connect.leftStickDeadZone.x, 7849.0f / 32767.0f);
    EXPECT_FLOAT_EQ(m_Input->m_Connect.leftStickDeadZone.y, 7849.0f / 32767.0f);
    EXPECT_FLOAT_EQ(m_Input->m_Connect.rightStickDeadZone.x, 8689.0f / 32767.0f);
    EXPECT_TRUE(m_Source->GetCapabilities() & kInputCapabilityGamepad);

    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    const auto update = [&]
    {
        SDL_JoystickUpdate();
        Pump();
        return m_Input->Take();
    };
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_EQ(update(), std::vector<std::string>{"bdown 0 1"});
    // SDL takes an axis's first value as its rest position; move off it first.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 1);
    update();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    std::vector<std::string> lines = update();
    ASSERT_FALSE(lines.empty());
    // Full left gives -1, not slightly below; SDL's down is the engine's -1.
    EXPECT_EQ(lines.back(), "stick 0 1 -1,-1");
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    EXPECT_EQ(update(), std::vector<std::string>{"bup 0 1"});

    SGamepadVibration vibration;
    vibration.padId = 0;
    vibration.leftMotor = 1.5f;
    vibration.rightMotor = -1.0f;
    m_Source->ApplyVibration(vibration);
    EXPECT_EQ(rumble.m_Calls, 1);
    EXPECT_EQ(rumble.m_Low, 65535);
    EXPECT_EQ(rumble.m_High, 0);
    vibration.padId = 2; // no pad there
    m_Source->ApplyVibration(vibration);
    EXPECT_EQ(rumble.m_Calls, 1);

    // An id the source does not know changes nothing.
    SDL_Event unknown = {};
    unknown.type = SDL_CONTROLLERDEVICEREMOVED;
    unknown.cdevice.which = 4242;
    m_Source->HandleEvent(unknown);
    EXPECT_TRUE(m_Input->Take().empty());

    // The last pad out clears only the pad bit.
    const uint32_t before = m_Source->GetCapabilities();
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Pump();
    // SDL first brings the sticks back to rest.
    lines = m_Input->Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"pad- 0", "devices"}));
    EXPECT_EQ(m_Source->GetCapabilities(), before & ~kInputCapabilityGamepad);
}
