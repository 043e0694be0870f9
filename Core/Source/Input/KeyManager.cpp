#include "Input/KeyManager.h"

#include "Input/IHighInputEventsListener.h"
#include "Utilities/Log.h"

namespace ox
{
void CKeyManager::Press(int32_t key, IHighInputEventsListener& listener)
{
    if (!IsTracked(key))
        return;
    m_keys[key].down = true;
    m_keys[key].pressed = true;
    listener.OnKeyDown(key, GetModifiers());
}

void CKeyManager::Release(int32_t key, IHighInputEventsListener& listener)
{
    if (!IsTracked(key))
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "key >= 0 && key < EInputKeyCode::INPUT_MAX");
        return;
    }
    m_keys[key].down = false;
    m_keys[key].released = true;
    listener.OnKeyUp(key, GetModifiers());
}

void CKeyManager::SyncModifiers(uint32_t modifiers, IHighInputEventsListener& listener)
{
    static constexpr struct
    {
        int32_t key;
        uint32_t bit;
    } kModifierKeys[] = {{EInputKeyCode::Control, kModifierControl},
                         {EInputKeyCode::Shift, kModifierShift},
                         {EInputKeyCode::Alt, kModifierAlt},
                         {EInputKeyCode::Command, kModifierCommand}};
    for (const auto& modifier : kModifierKeys)
    {
        const bool held = (modifiers & modifier.bit) != 0;
        if (held && !m_keys[modifier.key].down)
            Press(modifier.key, listener);
        else if (!held && m_keys[modifier.key].down)
            Release(modifier.key, listener);
    }
}

void CKeyManager::Clear(bool keepModifiers)
{
    for (int32_t key = 0; key < EInputKeyCode::INPUT_MAX; ++key)
    {
        if (keepModifiers &&
            (key == EInputKeyCode::Alt || key == EInputKeyCode::Control || key == EInputKeyCode::Shift))
            continue;
        m_keys[key] = {};
    }
}

void CKeyManager::ClearFrameFlags()
{
    for (SKeyState& state : m_keys)
        state.pressed = state.released = false;
}

uint32_t CKeyManager::GetModifiers() const
{
    uint32_t mask = 0;
    if (m_keys[EInputKeyCode::Alt].down)
        mask |= kModifierAlt;
    if (m_keys[EInputKeyCode::Shift].down)
        mask |= kModifierShift;
    if (m_keys[EInputKeyCode::Control].down)
        mask |= kModifierControl;
    if (m_keys[EInputKeyCode::Command].down)
        mask |= kModifierCommand;
    return mask;
}
} // namespace ox
