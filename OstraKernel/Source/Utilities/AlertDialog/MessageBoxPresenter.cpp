#include "Utilities/AlertDialog/MessageBoxPresenter.h"

#include "Platform/Platform.h"
#include "Threading/Mutex.h"

#include <SDL2/SDL.h>

namespace OX_KERNEL_NS
{
namespace
{
struct PresenterSlot
{
    Mutex lock;
    std::shared_ptr<IMessageBoxPresenter> presenter;
};

PresenterSlot& Slot()
{
    static PresenterSlot slot;
    return slot;
}

bool IsSet(const char* variable)
{
    const char* value = Util::GetEnvironmentVariable(variable);
    return value != nullptr && value[0] != '\0';
}
} // namespace

void SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter)
{
    PresenterSlot& slot = Slot();
    ScopedLock lock(slot.lock);
    slot.presenter = std::move(presenter);
}

std::shared_ptr<IMessageBoxPresenter> GetMessageBoxPresenter()
{
    PresenterSlot& slot = Slot();
    ScopedLock lock(slot.lock);
    if (!slot.presenter)
        slot.presenter = std::make_shared<Internal::SdlMessageBoxPresenter>();
    return slot.presenter;
}

namespace Internal
{
bool SdlMessageBoxPresenter::Present(const SDL_MessageBoxData& data, int& buttonId, std::string& error)
{
    buttonId = -1;
    // Checked first so that a headless run fails at once with a plain reason.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    {
        error = "no display";
        return false;
    }
    // Reference-counted by SDL, so a host that runs SDL video keeps it running.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    const bool shown = SDL_ShowMessageBox(&data, &buttonId) == 0;
    if (!shown)
    {
        error = SDL_GetError();
        buttonId = -1;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}
} // namespace Internal
} // namespace OX_KERNEL_NS
