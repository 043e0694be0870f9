#include "Input/NewInput.h"

#include "Input/ILowLevelInputSource.h"
#include "Input/InputServices.h"
#include "Input/KeyCharacters.h"
#include "Input/LowLevelInput.h"
#include "Input/WidgetsInputManager.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <bit>

namespace ox
{
namespace
{
constexpr uint32_t kInputIdleMilliseconds = 500;
} // namespace

std::shared_ptr<CNewInput> CNewInput::Create()
{
    std::shared_ptr<CNewInput> input(new CNewInput());
    if (!input->Initialize(input))
        return nullptr;
    return input;
}

CNewInput::CNewInput()
    : m_listener(std::make_shared<CLowLevelInput>()), m_synergy(m_transformer), m_state(*this)
{
    m_synergy.SetListener(m_listener);
}

CNewInput::~CNewInput()
{
    m_synergy.Disconnect();
}

bool CNewInput::Initialize(const std::shared_ptr<CNewInput>& self)
{
    m_self = self;
    m_listener->SetOwner(self);
    m_capabilities = 0;
    m_emulationMode = 0;
    m_onScreenKeyboardVisible = false;
    m_lastInputTime = 0;
    m_activeGamepad = -1;
    m_vibrationEnabled = true;
    m_widgetsInputManager = CWidgetsInputManager::Create();
    return true;
}

void CNewInput::SetLowLevelInputSource(const std::shared_ptr<ILowLevelInputSource>& source)
{
    std::shared_ptr<ILowLevelInputSource> previous = m_lowInputSrc.lock();
    if (previous && previous != source)
        previous->SetListener(nullptr);
    m_lowInputSrc = source;
    m_listener->SetSource(source);
    RefreshDevices();
}

void CNewInput::ResetInputState()
{
    m_state.Reset(false);
    m_widgetsInputManager->Reset();
}

void CNewInput::ResetInputStateLocked(bool keepModifiers)
{
    ScopedLock lock(m_updateMutex);
    m_state.Reset(keepModifiers);
    m_widgetsInputManager->Reset();
}

void CNewInput::RefreshDevices()
{
    ResetInputState();
    if (std::shared_ptr<ILowLevelInputSource> source = m_lowInputSrc.lock())
    {
        m_capabilities = source->GetCapabilities();
        source->SetListener(m_listener);
    }
    else
    {
        m_capabilities = 0;
    }
    m_state.SelectDevice(m_capabilities);
}

void CNewInput::SetActiveGamepad(int32_t padId)
{
    ResetInputState();
    m_activeGamepad = padId;
}

bool CNewInput::IsMouseAvailable()
{
    return (m_capabilities & kInputCapabilityMouse) && !(m_emulationMode & kEmulateTouch);
}

bool CNewInput::IsKeyboardAvailable()
{
    return (m_capabilities & kInputCapabilityKeyboard) != 0;
}

bool CNewInput::IsOnScreenKeyboardAvailable()
{
    return (m_capabilities & kInputCapabilityOnScreenKeyboard) != 0;
}

bool CNewInput::IsAnyKeyInputAvailable()
{
    return (m_capabilities & (kInputCapabilityKeyboard | kInputCapabilityOnScreenKeyboard)) != 0;
}

bool CNewInput::IsTouchInputAvailable()
{
    return (m_capabilities & kInputCapabilityTouch) || (m_emulationMode & kEmulateTouch);
}

bool CNewInput::IsGamepadInputAvailable()
{
    return (m_capabilities & kInputCapabilityGamepad) != 0;
}

bool CNewInput::IsGestureInterpreterAvailable()
{
    return (m_capabilities & kInputCapabilityGestureInterpreter) != 0;
}

void CNewInput::SetEmulationMode(uint32_t mode)
{
    if (mode == m_emulationMode)
        return;
    const uint32_t device = mode & kEmulatedDeviceMask;
    if (mode != 0)
    {
        if (std::popcount(device) != 1)
        {
            OX_LOG_ERROR("ox::CNewInput::SetEmulationMode", 1,
                         "None or more than one device for emulation are selected.");
            return;
        }
        if (std::popcount(mode & kEmulationPolicyMask) != 1)
        {
            OX_LOG_ERROR("ox::CNewInput::SetEmulationMode", 1, "Invalid input emulation mode was selected.");
            return;
        }
    }
    if (device == kEmulateMouse && !IsTouchInputAvailable())
        OX_LOG_WARNING(
            "ox::CNewInput::SetEmulationMode", 1,
            "Mouse can only be emulated from touch input device, but such is not available. Events "
            "will not be generated.");
    if (device == kEmulateTouch && !IsMouseAvailable())
        OX_LOG_WARNING(
            "ox::CNewInput::SetEmulationMode", 1,
            "Touch input can only be emulated from mouse device, but such is not available. Events will "
            "not be generated.");
    ResetInputState();
    m_emulationMode = mode;
    m_listener->SetEmulationMode(mode);
}

bool CNewInput::ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request)
{
    if (std::shared_ptr<ILowLevelInputSource> source = m_lowInputSrc.lock())
        m_onScreenKeyboardVisible = source->ShowOnScreenKeyboard(request);
    return m_onScreenKeyboardVisible;
}

void CNewInput::HideOnScreenKeyboard()
{
    m_onScreenKeyboardVisible = false;
    if (std::shared_ptr<ILowLevelInputSource> source = m_lowInputSrc.lock())
        source->HideOnScreenKeyboard();
}

bool CNewInput::IsCursorInWindow()
{
    std::shared_ptr<ILowLevelInputSource> source = m_lowInputSrc.lock();
    return (source && source->IsCursorInside()) || m_state.IsCursorInside();
}

std::string CNewInput::GetKeyName(int32_t)
{
    return "Unknown input key code";
}

uint32_t CNewInput::KeyToCharacter(int32_t key, uint32_t modifiers)
{
    return ox::KeyToCharacter(key, modifiers);
}

uint32_t CNewInput::KeyToGlyph(int32_t key)
{
    return ox::KeyToGlyph(key);
}

int32_t CNewInput::CharacterToKey(uint32_t character)
{
    return ox::CharacterToKey(character);
}

int32_t CNewInput::MouseButtonToKey(int32_t button)
{
    switch (button)
    {
    case 0:
        return EInputKeyCode::MouseLeft;
    case 1:
        return EInputKeyCode::MouseRight;
    case 2:
        return EInputKeyCode::MouseMiddle;
    default:
        return EInputKeyCode::INPUT_INVALID;
    }
}

bool CNewInput::KeyToMouseButton(int32_t key, int32_t& button)
{
    if (key >= EInputKeyCode::MouseLeft && key <= EInputKeyCode::MouseMiddle)
    {
        button = key - EInputKeyCode::MouseLeft;
        return true;
    }
    button = -1;
    return false;
}

bool CNewInput::WasJust(int32_t key, bool pressed)
{
    int32_t button = -1;
    if (KeyToMouseButton(key, button))
        return pressed ? m_state.WasMousePressed(button) : m_state.WasMouseReleased(button);
    if (!CKeyManager::IsTracked(key))
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, pressed ? "WasJustPressed" : "WasJustReleased",
                          "key >= 0 && key < EInputKeyCode::INPUT_MAX");
        return false;
    }
    return pressed ? m_state.GetKeys().WasPressed(key) : m_state.GetKeys().WasReleased(key);
}

bool CNewInput::WasJustPressed(int32_t key)
{
    return WasJust(key, true);
}

bool CNewInput::WasJustReleased(int32_t key)
{
    return WasJust(key, false);
}

float CNewInput::GetGamepadTrigger(int32_t padId, int32_t trigger)
{
    const SGamepadState* pad = m_state.FindPad(padId);
    return pad && trigger >= 0 && trigger < 3 ? pad->triggers[trigger] : 0.0f;
}

vec2 CNewInput::GetGamepadStick(int32_t padId, int32_t stick)
{
    const SGamepadState* pad = m_state.FindPad(padId);
    return pad && stick >= 0 && stick < 4 ? pad->sticks[stick] : vec2{};
}

void CNewInput::Vibrate(const SGamepadVibration& vibration)
{
    if (m_vibrationEnabled)
        m_state.Vibrate(vibration);
}

bool CNewInput::SetLightbarColor(const uint32_t color[4], bool flag)
{
    std::shared_ptr<ILowLevelInputSource> source = m_lowInputSrc.lock();
    return source && source->SetLightbarColor(color, flag);
}

void CNewInput::IdleHint(bool eventsTaken)
{
    const uint32_t now = Util::GetTimeMilliseconds();
    if (m_lastInputTime == 0)
    {
        if (eventsTaken)
            m_lastInputTime = now;
        return;
    }
    if (eventsTaken)
    {
        m_lastInputTime = now;
        return;
    }
    if (now - m_lastInputTime <= kInputIdleMilliseconds)
        return;
    m_lastInputTime = 0;
    const SInputServices& services = InputServices();
    if (!services.m_AcquireActivity)
        return;
    if (std::shared_ptr<void> activity = services.m_AcquireActivity("Input"))
    {
        if (services.m_ReleaseActivity)
            services.m_ReleaseActivity(activity);
    }
}

void CNewInput::Update(const std::shared_ptr<IHierarchy>& hierarchy)
{
    ScopedLock lock(m_updateMutex);
    if (std::shared_ptr<ILowLevelInputSource> source = m_lowInputSrc.lock())
        source->Poll();
    else
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "m_lowInputSrc.lock()");

    if (m_widgetsInputManager->GetHierarchy() != hierarchy)
    {
        m_widgetsInputManager->SetHierarchy(hierarchy);
        ResetInputStateLocked(false);
    }
    m_listener->ApplyPendingAcceptance();
    m_listener->TakeEvents(m_events);
    IdleHint(!m_events.empty());
    m_state.ProcessInputChanges(m_events, m_widgetsInputManager);
    m_synergy.DrawMarker();
    m_events.clear();
}
} // namespace ox
