#pragma once

// Shows the kernel's alert message boxes. SDL's message box by default; tests
// and headless runs inject a presenter that answers without a window.

#include "KernelNamespace.h"

#include <SDL2/SDL_messagebox.h>

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IMessageBoxPresenter
{
public:
    virtual ~IMessageBoxPresenter() = default;

    // Shows the box modally on the calling (main) thread. True with the id of
    // the pressed button, or -1 when the box was closed without one; false
    // when no box could be shown, with the reason in `error`.
    virtual bool Present(const SDL_MessageBoxData& data, int& buttonId, std::string& error) = 0;
};

// The presenter of the kernel's alert dialogs; an empty pointer restores SDL's.
void SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter);
std::shared_ptr<IMessageBoxPresenter> GetMessageBoxPresenter();

namespace Internal
{
// SDL_ShowMessageBox with the video subsystem held for the call. Without a
// display (no DISPLAY or WAYLAND_DISPLAY, or SDL video fails to start) it
// shows nothing and fails.
class SdlMessageBoxPresenter final : public IMessageBoxPresenter
{
public:
    bool Present(const SDL_MessageBoxData& data, int& buttonId, std::string& error) override;
};
} // namespace Internal
} // namespace OX_KERNEL_NS
