#pragma once

// The Steam client library's flat C entry points, loaded at run time.
//
// The library is only ever opened from one folder (beside the executable, or
// the folder a test names): never through the loader's search path, so nothing
// in the environment can choose which code runs. Every entry point of the
// table is required; when the library or any entry point is missing, Steam is
// absent and the engine runs without it.

#include "KernelNamespace.h"

#include <cstdint>
#include <string>

namespace OX_KERNEL_NS
{
namespace Internal
{
class SteamCallbackBase;

// The file name of the library inside its folder.
inline constexpr const char* kSteamLibraryName = "libsteam_api.so";

// One pointer per flat function, in the order they are resolved. The accessors
// (RemoteStorage, User, ...) return the interface pointer that the functions
// of their group take first; an accessor may return null.
struct SteamApi
{
    // API
    bool (*Init)() = nullptr;
    void (*Shutdown)() = nullptr;
    bool (*IsSteamRunning)() = nullptr;
    void* (*Client)() = nullptr;
    void (*RunCallbacks)() = nullptr;
    void (*RegisterCallback)(SteamCallbackBase* callback, int callbackId) = nullptr;
    void (*UnregisterCallback)(SteamCallbackBase* callback) = nullptr;

    // Remote storage
    void* (*RemoteStorage)() = nullptr;
    bool (*IsCloudEnabledForAccount)(void* storage) = nullptr;
    bool (*IsCloudEnabledForApp)(void* storage) = nullptr;
    bool (*FileExists)(void* storage, const char* name) = nullptr;
    bool (*FileWrite)(void* storage, const char* name, const void* data, int32_t size) = nullptr;
    int32_t (*FileRead)(void* storage, const char* name, void* buffer, int32_t size) = nullptr;
    int32_t (*GetFileSize)(void* storage, const char* name) = nullptr;
    bool (*FileDelete)(void* storage, const char* name) = nullptr;

    // User
    void* (*User)() = nullptr;
    uint64_t (*GetSteamID)(void* user) = nullptr;

    // Friends
    void* (*Friends)() = nullptr;
    const char* (*GetPersonaName)(void* friends) = nullptr;
    void (*ActivateGameOverlay)(void* friends, const char* dialog) = nullptr;
    void (*ActivateGameOverlayToWebPage)(void* friends, const char* address) = nullptr;

    // Utilities
    void* (*Utils)() = nullptr;
    void (*SetOverlayNotificationPosition)(void* utils, int corner) = nullptr;
    bool (*IsOverlayEnabled)(void* utils) = nullptr;

    // User statistics
    void* (*UserStats)() = nullptr;
    bool (*RequestCurrentStats)(void* stats) = nullptr;
    bool (*SetAchievement)(void* stats, const char* name) = nullptr;
    bool (*GetAchievement)(void* stats, const char* name, bool* achieved) = nullptr;
    bool (*StoreStats)(void* stats) = nullptr;
    bool (*ClearAchievement)(void* stats, const char* name) = nullptr;
    uint32_t (*GetNumAchievements)(void* stats) = nullptr;
    const char* (*GetAchievementName)(void* stats, uint32_t index) = nullptr;

    // Apps
    void* (*Apps)() = nullptr;
    const char* (*GetCurrentGameLanguage)(void* apps) = nullptr;
    const char* (*GetAvailableGameLanguages)(void* apps) = nullptr;
};

// Opens the library from its folder with RTLD_NOW | RTLD_LOCAL; null when it
// is not there or cannot be loaded.
void* OpenSteamLibrary();

// Resolves every entry point, all of them even after a failure, logging each
// missing name; false when any is missing.
bool ResolveSteamApi(void* library, SteamApi& api);
} // namespace Internal

namespace Util
{
// The folder the Steam library is loaded from. Empty (the default) means the
// executable's folder; tests name the folder of their stand-in library. Takes
// effect at the next initialisation (SteamImpl::Release, then Instance).
void SetSteamLibraryFolder(const std::string& folder);
} // namespace Util
} // namespace OX_KERNEL_NS
