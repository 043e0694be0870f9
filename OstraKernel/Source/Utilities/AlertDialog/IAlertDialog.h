#pragma once

// A platform alert: a title, a message, up to three buttons and a callback that
// learns which button was pressed. The host may supply its own dialogs; the
// kernel's own one is a message box shown on the main thread.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace OX_KERNEL_NS
{
namespace AlertButton
{
// The position of a button in a dialog; NONE stands for "no button".
enum Type : int32_t
{
    NONE = -1,
    FIRST = 0,
    SECOND = 1,
    THIRD = 2,
};
constexpr int32_t COUNT = 3;
} // namespace AlertButton

class IAlertDialog;
using AlertCallback = std::function<void(std::shared_ptr<IAlertDialog>, AlertButton::Type)>;

class IAlertDialog : public NonCopyable
{
public:
    virtual ~IAlertDialog() = default;

    // Texts are copied; null clears them.
    virtual void SetTitle(const char* title) = 0;
    virtual void SetMessage(const char* message) = 0;
    // Positions outside 0..2 are ignored; null empties the position.
    virtual void SetButton(AlertButton::Type position, const char* text) = 0;
    // Null when not set (or, for a button, when the position is empty or out of range).
    virtual const char* GetTitle() const = 0;
    virtual const char* GetMessage() const = 0;
    virtual const char* GetButton(AlertButton::Type position) const = 0;
    virtual int32_t GetButtonCount() const = 0;
    // 2 shows the buttons in reverse order; other values keep position order.
    virtual void SetButtonOrder(int32_t order) = 0;
    virtual int32_t GetButtonOrder() const = 0;
    // Accepts 0, 1, 2 or NONE; other values are ignored.
    virtual void SetCancelButton(AlertButton::Type position) = 0;
    virtual AlertButton::Type GetCancelButton() const = 0;
    virtual void SetCallback(AlertCallback callback) = 0;
    virtual AlertCallback GetCallback() const = 0;
    // False when there is nothing to show or it could not be scheduled; the
    // callback runs later, on the main thread.
    virtual bool Show() = 0;
    virtual void Cancel() = 0;
};
} // namespace OX_KERNEL_NS
