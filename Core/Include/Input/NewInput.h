#pragma once

// The engine's one input object. It owns the low-level queue, the input state
// with its keys, pads and gesture sequences, the positions transformer, the
// Synergy client and the widgets input manager. The engine core creates it
// (Create) and the project drives it once per frame (Update).

#include "Input/IInput.h"
#include "Input/InputPositionsTransformer.h"
#include "Input/InputState.h"
#include "Input/LowInputEvent.h"
#include "Input/SynergyInput.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <memory>
#include <vector>

namespace ox
{
class CLowLevelInput;

class CNewInput final : public IInput
{
public:
    // Empty when the object cannot be initialised.
    static std::shared_ptr<CNewInput> Create();
    ~CNewInput() override;
    CNewInput(const CNewInput&) = delete;
    CNewInput& operator=(const CNewInput&) = delete;

    // The state the widgets input manager creates widget sequences in.
    CInputState& GetInputState() { return m_state; }
    // The developer console's Synergy client.
    SynergyInput& GetSynergy() { return m_synergy; }

    void SetLowLevelInputSource(const std::shared_ptr<ILowLevelInputSource>& source) override;
    std::shared_ptr<ILowLevelInputSource> GetLowLevelInputSource() override { return m_lowInputSrc.lock(); }
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() override { return m_widgetsInputManager; }
    void ResetInputState() override;
    void RefreshDevices() override;
    uint32_t GetCapabilities() override { return m_capabilities; }
    int32_t GetActiveDevice() override { return m_state.GetActiveDevice(); }
    int32_t GetActiveGamepad() override { return m_activeGamepad; }
    void SetActiveGamepad(int32_t padId) override;
    bool IsMouseAvailable() override;
    bool IsKeyboardAvailable() override;
    bool IsOnScreenKeyboardAvailable() override;
    bool IsAnyKeyInputAvailable() override;
    bool IsTouchInputAvailable() override;
    bool IsGamepadInputAvailable() override;
    bool IsGestureInterpreterAvailable() override;
    void SetEmulationMode(uint32_t mode) override;
    uint32_t GetEmulationMode() override { return m_emulationMode; }
    bool ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request) override;
    void HideOnScreenKeyboard() override;
    bool IsOnScreenKeyboardVisible() override { return m_onScreenKeyboardVisible; }
    bool IsCursorInWindow() override;
    bool IsKeyPressed(int32_t key) override { return m_state.GetKeys().IsDown(key); }
    IInputPositionsTransformer& GetPositionsTransformer() override { return m_transformer; }
    std::string GetKeyName(int32_t key) override;
    uint32_t KeyToCharacter(int32_t key, uint32_t modifiers) override;
    uint32_t KeyToGlyph(int32_t key) override;
    int32_t CharacterToKey(uint32_t character) override;
    int32_t MouseButtonToKey(int32_t button) override;
    bool KeyToMouseButton(int32_t key, int32_t& button) override;
    void ResetInputStateLocked(bool keepModifiers) override;
    void UpdateVibrations(float seconds) override { m_state.UpdateVibrations(seconds); }
    void Update(const std::shared_ptr<IHierarchy>& hierarchy) override;
    uint32_t GetModifiers() override { return m_state.GetKeys().GetModifiers(); }
    bool IsAlt() override { return IsKeyPressed(EInputKeyCode::Alt); }
    bool IsCtrl() override { return IsKeyPressed(EInputKeyCode::Control); }
    bool IsShift() override { return IsKeyPressed(EInputKeyCode::Shift); }
    bool WasJustPressed(int32_t key) override;
    bool WasJustReleased(int32_t key) override;
    vec2 GetPointerPosition() override { return m_state.GetPointerPosition(); }
    const vec2& GetLastInputPosition() override { return m_state.GetLastInputPosition(); }
    bool HasAnyTouchEvents() override { return m_state.HasTouches(); }
    float GetGamepadTrigger(int32_t padId, int32_t trigger) override;
    vec2 GetGamepadStick(int32_t padId, int32_t stick) override;
    void Vibrate(const SGamepadVibration& vibration) override;
    bool SetLightbarColor(const uint32_t color[4], bool flag) override;

private:
    CNewInput();
    bool Initialize(const std::shared_ptr<CNewInput>& self);
    // The key or mouse-button flag of the current frame; asserts on untracked codes.
    bool WasJust(int32_t key, bool pressed);
    void IdleHint(bool eventsTaken);

    std::weak_ptr<CNewInput> m_self;
    Mutex m_updateMutex;
    std::weak_ptr<ILowLevelInputSource> m_lowInputSrc;
    std::shared_ptr<CLowLevelInput> m_listener;
    uint32_t m_capabilities = 0;
    std::atomic<uint32_t> m_emulationMode{0};
    CInputPositionsTransformer m_transformer;
    SynergyInput m_synergy;
    CInputState m_state;
    std::shared_ptr<IWidgetsInputManager> m_widgetsInputManager;
    bool m_onScreenKeyboardVisible = false;
    uint32_t m_lastInputTime = 0;
    int32_t m_activeGamepad = -1;
    bool m_vibrationEnabled = true;
    std::vector<SLowInputEvent> m_events;
};
} // namespace ox
