#pragma once

// The kernel's platform services: system information, the executable and the
// user's folders, engine paths and their conversion at the OS boundary, folder
// and file operations, GUIDs, opening addresses and call stacks.
//
// Engine paths are UTF-8 and keep the backslash inside the engine; ToOsPath is
// the one place where they become POSIX paths.

#include "KernelNamespace.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OX_KERNEL_NS
{
class IHost;
class HttpStorage;
namespace VirtualFileSystem
{
class IStorage;
}

// The application host, registered by the engine core at start-up; null when none.
void SetHost(IHost* host);
IHost* GetHost();

// Creates the folder and every missing parent; reports nothing.
void CreateDirFullPath(const std::string& path);

namespace Util
{
// Result codes of CreateDirectory.
enum ECreateDirResult : int
{
    CREATE_DIR_OK = 0,
    CREATE_DIR_FAILED = 1,
    CREATE_DIR_ACCESS_DENIED = 2,
    CREATE_DIR_PATH_NOT_FOUND = 3,
};

// --- Process and system ----------------------------------------------------------
bool IsDebuggerAttached();
// The value of an environment variable, or null when it is not set.
const char* GetEnvironmentVariable(const char* name);
std::string GetSystemName();
std::string GetDeviceName();
std::string GetDeviceArchitecture();
std::string GetSystemVersion();
std::string GetBasicCharacters();
std::string GetPlatformLabelText();
void GetUserPreferredLanguages(std::vector<std::string>& out);
std::string NormalizeLanguageCode(std::string_view code);

// --- Executable and folders (folders end with a separator, except the log folder) --
std::string GetExecutablePath(bool keepExtension);
std::string GetExecutableName(bool keepExtension);
std::string GetExecutableFolder();
std::string GetAppDataFolder();
std::string GetDataFolder();
std::string GetUserDataFolder();
std::string GetCacheFolder();
std::string GetLogFolder();

// --- Paths ------------------------------------------------------------------------------
// The single conversion of an engine path to an OS path: every '\' becomes '/'.
std::string ToOsPath(std::string_view enginePath);
// Resolves "program_data:", "user_data:" and relative paths (relative to the
// executable's folder) and converts the result with ToOsPath.
std::string PathToNative(const std::string& enginePath);
std::string CombinePath(const std::string& base, const std::string& relative);
bool IsAbsolutePath(std::string_view path);
std::string ChangeExtension(const std::string& path, std::string_view extension);
void ToBackslashes(std::string& path);
// The text behind a leading "http:", or null when the path does not begin with it.
const char* StripHttpPrefix(const char* path);

// --- Files and folders (engine or OS paths; converted with ToOsPath) -----------------
int CreateDirectory(const std::string& path);
bool IsDirectory(const std::string& path);
bool FileExists(const std::string& path);
void DeleteFile(const std::string& path);
void DeleteDirectory(const std::string& path, bool removeItself);
bool RenameFile(const std::string& oldPath, const std::string& newPath);
// A new HTTP storage connected to the server address with its roots text (null
// counts as empty), or null when it cannot connect.
std::shared_ptr<HttpStorage> CreateHttpStorage(const std::string& address, const char* roots);
void SetHttpStorage(VirtualFileSystem::IStorage* storage);
VirtualFileSystem::IStorage* GetHttpStorage();

// --- Other services --------------------------------------------------------------------
// Fills 16 bytes with a new random GUID; never all zero, never all 0xFF.
void CreateGuid(uint8_t out[16]);
// A new object identity: a fresh GUID with the given counter word.
VELL_GUID CreateVellGuid(uint32_t counterWord = 0);
// Hands http, https and mailto addresses to the desktop's opener; refuses the rest.
bool OpenURL(const std::string& address);
#if OX_KERNEL_PRIVATE
// The host opens the address when it takes it; otherwise OpenURL does (the
// flag is only the host's).
bool OpenURLThroughHost(const std::string& address, bool flag);
// The network status object's answer; without one the host's, and true when
// there is no host either.
bool IsNetworkAvailable();
// The ISO 3166 country code of the user's locale (LC_ALL, else LC_ADDRESS,
// else LANG), one to eight letters or digits; empty when the locale names
// none. Reads the environment only: the process's C locale stays as it is.
std::string GetCountryCode();
// The folder the promotion library takes its resources from: the host's
// cache-folder override, with '\' appended unless it ends with '/', ':' or
// '\'; the executable's folder when there is no host or no override.
std::string GetResourceFolder();
#endif
// The primary screen's size and the largest client area of the host's
// window that fits its usable area, in pixels; all 0 without a display.
void GetScreenMetrics(IHost* host, int& width, int& height, int& usableWidth, int& usableHeight);
// Replaces the display query (tests, headless hosts); empty restores it.
using ScreenMetricsSource =
    std::function<void(IHost* host, int& width, int& height, int& usableWidth, int& usableHeight)>;
void SetScreenMetricsSource(ScreenMetricsSource source);
// A modal error box (standard error when no box can be shown, e.g. headless).
void ShowErrorMessage(const std::string& text, const std::string& caption);
// The same with the information icon.
void ShowInformationMessage(const std::string& text, const std::string& caption);
// Asks the host to close its window, the orderly way to end the application.
void PostQuitToHost(IHost* host);
// The text of the calling thread's call stack. Kind mask bits: 0x1 module and
// set-up lines, 0x4 entry lines, 0x8 error lines; 15 gives all.
std::string GetCallStack(uint32_t kindMask);
} // namespace Util
} // namespace OX_KERNEL_NS
