#pragma once

// The engine's input object: devices, per-frame update, key and pointer
// queries, key characters and game pads. Main thread only.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IHierarchy;
class IInputPositionsTransformer;
class ILowLevelInputSource;
class IWidgetsInputManager;
struct SGamepadVibration;
struct SOnScreenKeyboardRequest;

// Emulation modes: bits 0-3 name the emulated device, bits 4-7 the policy.
inline constexpr uint32_t kEmulatedDeviceMask = 0x0F;
inline constexpr uint32_t kEmulationPolicyMask = 0xF0;
inline constexpr uint32_t kEmulateMouse = 1;
inline constexpr uint32_t kEmulateTouch = 2;
inline constexpr uint32_t kEmulationPolicyEmulatedOnly = 16;
inline constexpr uint32_t kEmulationPolicyEmulatedAndUnchanged = 64;

class IInput
{
public:
    virtual ~IInput() = default;

    virtual void SetLowLevelInputSource(const std::shared_ptr<ILowLevelInputSource>& source) = 0;
    virtual std::shared_ptr<ILowLevelInputSource> GetLowLevelInputSource() = 0;
    virtual std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() = 0;
    virtual void ResetInputState() = 0;
    virtual void RefreshDevices() = 0;
    virtual uint32_t GetCapabilities() = 0;
    // 1 mouse, 8 touch, 32 game pad, 0 none.
    virtual int32_t GetActiveDevice() = 0;
    virtual int32_t GetActiveGamepad() = 0;
    virtual void SetActiveGamepad(int32_t padId) = 0;
    virtual bool IsMouseAvailable() = 0;
    virtual bool IsKeyboardAvailable() = 0;
    virtual bool IsOnScreenKeyboardAvailable() = 0;
    virtual bool IsAnyKeyInputAvailable() = 0;
    virtual bool IsTouchInputAvailable() = 0;
    virtual bool IsGamepadInputAvailable() = 0;
    virtual bool IsGestureInterpreterAvailable() = 0;
    // Bits 0-3: the emulated device (1 mouse, 2 touch, 4, 8); bits 4-7: the
    // policy (16 emulated events only, 32, 64 emulated and unchanged, 128).
    virtual void SetEmulationMode(uint32_t mode) = 0;
    virtual uint32_t GetEmulationMode() = 0;
    virtual bool ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request) = 0;
    virtual void HideOnScreenKeyboard() = 0;
    virtual bool IsOnScreenKeyboardVisible() = 0;
    virtual bool IsCursorInWindow() = 0;
    virtual bool IsKeyPressed(int32_t key) = 0;
    virtual IInputPositionsTransformer& GetPositionsTransformer() = 0;
    virtual std::string GetKeyName(int32_t key) = 0;
    virtual uint32_t KeyToCharacter(int32_t key, uint32_t modifiers) = 0;
    virtual uint32_t KeyToGlyph(int32_t key) = 0;
    virtual int32_t CharacterToKey(uint32_t character) = 0;
    virtual int32_t MouseButtonToKey(int32_t button) = 0;
    virtual bool KeyToMouseButton(int32_t key, int32_t& button) = 0;
    virtual void ResetInputStateLocked(bool keepModifiers) = 0;
    virtual void UpdateVibrations(float seconds) = 0;
    // The per-frame update with the project's current hierarchy.
    virtual void Update(const std::shared_ptr<IHierarchy>& hierarchy) = 0;
    virtual uint32_t GetModifiers() = 0;
    virtual bool IsAlt() = 0;
    virtual bool IsCtrl() = 0;
    virtual bool IsShift() = 0;
    virtual bool WasJustPressed(int32_t key) = 0;
    virtual bool WasJustReleased(int32_t key) = 0;
    virtual vec2 GetPointerPosition() = 0;
    virtual const vec2& GetLastInputPosition() = 0;
    virtual bool HasAnyTouchEvents() = 0;
    virtual float GetGamepadTrigger(int32_t padId, int32_t trigger) = 0;
    virtual vec2 GetGamepadStick(int32_t padId, int32_t stick) = 0;
    virtual void Vibrate(const SGamepadVibration& vibration) = 0;
    virtual bool SetLightbarColor(const uint32_t color[4], bool flag) = 0;
};
} // namespace ox
