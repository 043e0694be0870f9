#pragma once

// The desktop input source: turns the SDL events of the application window
// into calls of the engine's low-level input (see ILowLevelInputSource.h for
// the codes it reports). The application hands it every event first.

#include "Input/ILowLevelInputSource.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace ox
{
class SdlLowLevelInputSource final : public ILowLevelInputSource
{
public:
    // Pads take the slots 0 to 3.
    static constexpr int kPadSlots = 4;

    // window may be null (tests without a window: the input area is the size
    // last given to SetWindowSize).
    static std::shared_ptr<SdlLowLevelInputSource> Create(SDL_Window* window);
    ~SdlLowLevelInputSource() override;

    // True when the event was input and is consumed.
    bool HandleEvent(const SDL_Event& event);
    void SetWindowSize(int width, int height);
    // The application gained or lost the focus; a loss also reports the
    // cursor as gone.
    void NotifyFocus(bool focused);

    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override;
    uint32_t GetCapabilities() override { return m_DeviceFlags; }
    void Poll() override;
    void SetCursorPosition(const vec2& position) override;
    vec2 GetCursorPosition() override;
    // There is no on-screen keyboard: the request only tells the input
    // method where the edited field is (its candidate window goes beside it);
    // the answer is always false.
    bool ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request) override;
    void HideOnScreenKeyboard() override {}
    // The input-method rectangle of a request: x, y, width, height in whole
    // pixels; false without a rectangle.
    static bool ImeRectOf(const SOnScreenKeyboardRequest* request, int rect[4]);
    bool IsPointInside(const vec2& point) override;
    bool IsCursorInside() override;
    vec2 GetInputAreaSize() override;
    float GetDpi() override { return 96.0f; }
    void ApplyVibration(const SGamepadVibration& vibration) override;
    bool SetLightbarColor(const uint32_t[4], bool) override { return false; }

private:
    struct SPad
    {
        _SDL_GameController* m_Controller = nullptr;
        int32_t m_InstanceId = -1;
        int16_t m_Axes[6] = {};
    };

    explicit SdlLowLevelInputSource(SDL_Window* window);
    void HandleKey(const SDL_Event& event, bool down);
    void HandleMouseButton(const SDL_Event& event, bool down);
    bool HasSdlMouseFocus() const;
    void AddPad(int deviceIndex);
    void RemovePad(int32_t instanceId);
    void HandlePadAxis(int slot, int axis, int16_t value);
    int FindPad(int32_t instanceId) const;
    void UpdatePadFlag();

    SDL_Window* m_Window = nullptr;
    std::shared_ptr<ILowLevelInput> m_Input;
    uint32_t m_DeviceFlags = 0;
    bool m_CursorInside = false;
    // The pointer as the handled events tell it: over the window between an
    // enter and a leave event, at the last motion's position. Events that did
    // not pass through SDL's own mouse state (pushed by automation) count as
    // the player's.
    bool m_PointerOver = false;
    bool m_HasPointerPosition = false;
    int m_PointerX = 0;
    int m_PointerY = 0;
    int m_WindowWidth = 0;
    int m_WindowHeight = 0;
    uint32_t m_ButtonsHeld = 0;
    int64_t m_PrimaryFinger = -1;
    SPad m_Pads[kPadSlots];
};
} // namespace ox
