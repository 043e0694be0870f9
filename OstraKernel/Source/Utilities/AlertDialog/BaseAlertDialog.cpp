#include "Utilities/AlertDialog/BaseAlertDialog.h"

#include "Utilities/Log.h"

namespace OX_KERNEL_NS
{
namespace
{
bool IsButtonPosition(int32_t position)
{
    return position >= AlertButton::FIRST && position < AlertButton::COUNT;
}
} // namespace

void BaseAlertDialog::SetTitle(const char* title)
{
    m_title.Set(title);
}

void BaseAlertDialog::SetMessage(const char* message)
{
    m_message.Set(message);
}

void BaseAlertDialog::SetButton(AlertButton::Type position, const char* text)
{
    if (!IsButtonPosition(position))
        return;
    const bool filled = text != nullptr;
    if (filled != m_buttons[position].IsSet())
        m_buttonCount += filled ? 1 : -1;
    m_buttons[position].Set(text);
}

const char* BaseAlertDialog::GetTitle() const
{
    return m_title.Get();
}

const char* BaseAlertDialog::GetMessage() const
{
    return m_message.Get();
}

const char* BaseAlertDialog::GetButton(AlertButton::Type position) const
{
    return IsButtonPosition(position) ? m_buttons[position].Get() : nullptr;
}

void BaseAlertDialog::SetCancelButton(AlertButton::Type position)
{
    if (position == AlertButton::NONE || IsButtonPosition(position))
        m_cancelButton = position;
}

bool BaseAlertDialog::Show()
{
    if (m_buttonCount == 0)
        return false;
    ButtonList buttons;
    for (int32_t position = 0; position < AlertButton::COUNT; ++position)
    {
        if (m_buttons[position].IsSet())
            buttons.push_back({m_buttons[position].Get(), static_cast<AlertButton::Type>(position)});
    }
    if (static_cast<size_t>(m_buttonCount) != buttons.size())
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "m_ButtonCount == buttons.size()");
    return DoShow(GetTitle(), GetMessage(), buttons);
}

void BaseAlertDialog::Cancel()
{
    // The cancel position must name a filled button: with a gap (buttons 0
    // and 2) a bound by the count alone would accept the empty position 1.
    AlertButton::Type position = m_cancelButton;
    if (!IsButtonPosition(position) || !m_buttons[position].IsSet())
    {
        position = AlertButton::NONE;
        if (m_buttonCount == 1)
        {
            for (int32_t filled = 0; filled < AlertButton::COUNT; ++filled)
            {
                if (m_buttons[filled].IsSet())
                    position = static_cast<AlertButton::Type>(filled);
            }
        }
    }
    DoCancel(position);
}

void BaseAlertDialog::InvokeCallback(AlertButton::Type position)
{
    if (!IsButtonPosition(position))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseAlertDialog::InvokeCallback"), 0,
                     "AlertDialog: Invalid button index.");
        return;
    }
    if (m_callback)
        m_callback(GetSelf(), position);
}
} // namespace OX_KERNEL_NS
