#include "Utilities/AlertDialog/MessageBoxPresenter.h"

#include "Platform/Platform.h"
#include "Threading/Mutex.h"

#include "Utilities/SharedLibrary.h"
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

PresenterSlot& PresenterSlotInstance()
{
    static PresenterSlot slot;
    return slot;
}

bool IsSet(const char* variable)
{
    const char* value = Util::GetEnvironmentVariable(variable);
    return value != nullptr && value[0] != '\0';
}

// SDL is loaded when the first box is shown rather than linked: linking it
// would make every program of the engine (and every test process) load SDL and
// the fifty libraries it pulls in, though most never show a box. A program
// that links SDL itself gets that same library (and its video subsystem count).
struct SdlMessageBoxLibrary
{
    int (*InitSubSystem)(Uint32 flags) = nullptr;
    void (*QuitSubSystem)(Uint32 flags) = nullptr;
    int (*ShowMessageBox)(const SDL_MessageBoxData* data, int* buttonId) = nullptr;
    const char* (*GetError)() = nullptr;
};

// Loaded once per process; empty (with the reason) when SDL or one of its
// functions is missing.
const SdlMessageBoxLibrary* LoadSdl(std::string& error)
{
    static std::string s_error;
    static const SdlMessageBoxLibrary* const s_sdl = []
    {
        static SdlMessageBoxLibrary sdl;
        void* library = Util::OpenSharedLibrary("libSDL2-2.0.so.0", s_error);
        if (library == nullptr)
            return static_cast<const SdlMessageBoxLibrary*>(nullptr);
        if (!Util::ResolveLibraryFunction(library, "SDL_InitSubSystem", sdl.InitSubSystem) ||
            !Util::ResolveLibraryFunction(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) ||
            !Util::ResolveLibraryFunction(library, "SDL_ShowMessageBox", sdl.ShowMessageBox) ||
            !Util::ResolveLibraryFunction(library, "SDL_GetError", sdl.GetError))
        {
            s_error = "libSDL2-2.0.so.0 lacks the message box functions";
            Util::CloseSharedLibrary(library);
            return static_cast<const SdlMessageBoxLibrary*>(nullptr);
        }
        return static_cast<const SdlMessageBoxLibrary*>(&sdl);
    }();
    if (s_sdl == nullptr)
        error = s_error;
    return s_sdl;
}
} // namespace

void SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter)
{
    PresenterSlot& slot = PresenterSlotInstance();
    ScopedLock lock(slot.lock);
    slot.presenter = std::move(presenter);
}

std::shared_ptr<IMessageBoxPresenter> GetMessageBoxPresenter()
{
    PresenterSlot& slot = PresenterSlotInstance();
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
    const SdlMessageBoxLibrary* sdl = LoadSdl(error);
    if (sdl == nullptr)
        return false;
    // Reference-counted by SDL, so a host that runs SDL video keeps it running.
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = sdl->GetError();
        return false;
    }
    const bool shown = sdl->ShowMessageBox(&data, &buttonId) == 0;
    if (!shown)
    {
        error = sdl->GetError();
        buttonId = -1;
    }
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}
} // namespace Internal
} // namespace OX_KERNEL_NS
