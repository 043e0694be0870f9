// The host pointer, system information, languages, GUIDs, opening addresses and
// the messages to the user and the host.

#include "Platform/Platform.h"

#include <cstring>

#include "File/Steam/SteamImpl.h"
#include "Platform/Host.h"
#include "Utilities/AlertDialog/MessageBoxPresenter.h"
#include "Utilities/Utilities.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/random.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OX_KERNEL_NS
{
namespace
{
std::atomic<IHost*> g_host{nullptr};
} // namespace

void SetHost(IHost* host)
{
    g_host.store(host, std::memory_order_release);
}

IHost* GetHost()
{
    return g_host.load(std::memory_order_acquire);
}

namespace Util
{
namespace
{
// The language part of a POSIX locale name: "de_AT.UTF-8@euro" gives "de_AT".
std::string LocaleLanguage(std::string_view locale)
{
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos)
        locale = locale.substr(0, end);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return "en";
    return std::string(locale);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Only web and mail addresses are handed to the desktop's opener; anything
// else (files, scripts, other handlers) could make it run something.
bool IsOpenableAddress(std::string_view address)
{
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://") &&
        !StartsWithNoCase(address, "mailto:"))
        return false;
    for (const char c : address)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}
} // namespace

// --- Process and system ------------------------------------------------------------------

bool IsDebuggerAttached()
{
    return false;
}

const char* GetEnvironmentVariable(const char* name)
{
    return std::getenv(name);
}

std::string GetSystemName()
{
    return "Linux";
}

std::string GetDeviceName()
{
    return "Desktop";
}

std::string GetDeviceArchitecture()
{
    utsname info{};
    if (uname(&info) != 0 || info.machine[0] == '\0')
        return "?";
    return info.machine;
}

std::string GetSystemVersion()
{
    utsname info{};
    if (uname(&info) != 0 || info.release[0] == '\0')
        return "?";
    return info.release;
}

std::string GetBasicCharacters()
{
    // Always drawable in dialogs: ASCII letters, digits, a few signs, U+25AF
    // (white vertical rectangle) and U+00A0 (no-break space).
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789, ()\xE2\x96\xAF\xC2\xA0";
}

std::string GetPlatformLabelText()
{
    return {};
}

void GetUserPreferredLanguages(std::vector<std::string>& out)
{
    // Steam's languages come first: the player chose them for their games.
    if (std::shared_ptr<SteamImpl> steam = SteamImpl::Instance())
    {
        steam->GetUserPreferedLanguagesImpl(out);
        if (!out.empty())
            return;
    }
    out.clear();
    std::string_view locale;
    if (const char* language = std::getenv("LANGUAGE"))
        locale = std::string_view(language).substr(0, std::string_view(language).find(':'));
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        if (!locale.empty())
            break;
        if (const char* value = std::getenv(name))
            locale = value;
    }
    out.push_back(NormalizeLanguageCode(LocaleLanguage(locale)));
}

std::string NormalizeLanguageCode(std::string_view code)
{
    const size_t separator = code.find_first_of("-_");
    if (separator == std::string_view::npos)
        return ToLowerUtf8(code);
    if (code == "pt-PT" || code == "pt_PT")
        return "pp";
    for (std::string_view prefix : {"zh_Hant", "zh-Hant", "zh_TW", "zh-TW"})
    {
        if (code.starts_with(prefix))
            return "zt";
    }
    return ToLowerUtf8(code.substr(0, separator));
}

// --- Other services ---------------------------------------------------------------------

void CreateGuid(uint8_t out[16])
{
    for (;;)
    {
        size_t filled = 0;
        while (filled < 16)
        {
            const ssize_t got = getrandom(out + filled, 16 - filled, 0);
            if (got > 0)
            {
                filled += static_cast<size_t>(got);
            }
            else if (errno != EINTR)
            {
                // No kernel entropy call: the library's device still gives random bytes.
                std::random_device device;
                for (; filled < 16; ++filled)
                    out[filled] = static_cast<uint8_t>(device());
            }
        }
        bool allZero = true;
        bool allOnes = true;
        for (int i = 0; i < 16; ++i)
        {
            allZero = allZero && out[i] == 0x00;
            allOnes = allOnes && out[i] == 0xFF;
        }
        if (!allZero && !allOnes)
            return;
    }
}

VELL_GUID CreateVellGuid(uint32_t counterWord)
{
    uint8_t bytes[16];
    CreateGuid(bytes);
    VELL_GUID guid;
    std::memcpy(&guid.m_guid.Data1, bytes, 4);
    std::memcpy(&guid.m_guid.Data2, bytes + 4, 2);
    std::memcpy(&guid.m_guid.Data3, bytes + 6, 2);
    std::memcpy(guid.m_guid.Data4, bytes + 8, 8);
    guid.m_word = counterWord;
    return guid;
}

bool OpenURL(const std::string& address)
{
    if (!IsOpenableAddress(address))
        return false;
    // With a Steam client the overlay shows the page inside the game.
    if (std::shared_ptr<SteamImpl> steam = SteamImpl::Instance(); steam && steam->OpenWebPage(address))
        return true;

    // Prepared before forking: the children only exec or exit.
    char program[] = "xdg-open";
    std::string argument = address;
    char* const arguments[] = {program, argument.data(), nullptr};

    // Double fork: some desktops keep xdg-open running until the browser
    // closes, so the opener runs in a grandchild that nobody waits for.
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            execvp(program, arguments);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }

    int status = 0;
    pid_t waited;
    do
    {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return errno == ECHILD; // children are reaped automatically (SIGCHLD ignored)
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace
{
void ShowMessage(uint32_t flags, const std::string& text, const std::string& caption)
{
    const SDL_MessageBoxButtonData ok = {
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = nullptr; // no owner window
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = 1;
    data.buttons = &ok;
    int pressed = -1;
    std::string error;
    if (std::shared_ptr<IMessageBoxPresenter> presenter = GetMessageBoxPresenter();
        presenter && presenter->Present(data, pressed, error))
        return;
    // Without a display the text must still reach someone.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}
} // namespace

void ShowErrorMessage(const std::string& text, const std::string& caption)
{
    ShowMessage(SDL_MESSAGEBOX_ERROR, text, caption);
}

void ShowInformationMessage(const std::string& text, const std::string& caption)
{
    ShowMessage(SDL_MESSAGEBOX_INFORMATION, text, caption);
}

void PostQuitToHost(IHost* host)
{
    if (host != nullptr)
        host->RequestClose();
}
} // namespace Util
} // namespace OX_KERNEL_NS
