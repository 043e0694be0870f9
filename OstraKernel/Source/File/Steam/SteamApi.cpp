#include "File/Steam/SteamApi.h"

#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include "Utilities/SharedLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace OX_KERNEL_NS
{
namespace
{
std::mutex g_folderMutex;
std::string g_libraryFolder; // empty: the executable's folder

template <typename Function> void Resolve(void* library, const char* name, Function& slot, bool& complete)
{
    if (Util::ResolveLibraryFunction(library, name, slot))
        return;
    OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SteamImpl::Initialize"), 0, "Steam: Failed to import symbol %s", name);
    complete = false;
}
} // namespace

namespace Util
{
void SetSteamLibraryFolder(const std::string& folder)
{
    std::lock_guard lock(g_folderMutex);
    g_libraryFolder = folder;
}
} // namespace Util

namespace Internal
{
void* OpenSteamLibrary()
{
    std::string folder;
    {
        std::lock_guard lock(g_folderMutex);
        folder = g_libraryFolder;
    }
    if (folder.empty())
        folder = Util::GetExecutableFolder();
    std::string path = Util::ToOsPath(folder);
    // Only an absolute path keeps the loader from searching: a bare name would
    // go through LD_LIBRARY_PATH and the system folders, a relative one would
    // depend on the working folder.
    if (path.empty() || path.front() != '/')
        return nullptr;
    if (path.back() != '/')
        path += '/';
    path += kSteamLibraryName;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool ResolveSteamApi(void* library, SteamApi& api)
{
    bool complete = true;
    Resolve(library, "SteamAPI_Init", api.Init, complete);
    Resolve(library, "SteamAPI_Shutdown", api.Shutdown, complete);
    Resolve(library, "SteamAPI_IsSteamRunning", api.IsSteamRunning, complete);
    Resolve(library, "SteamClient", api.Client, complete);
    Resolve(library, "SteamAPI_RunCallbacks", api.RunCallbacks, complete);
    Resolve(library, "SteamAPI_RegisterCallback", api.RegisterCallback, complete);
    Resolve(library, "SteamAPI_UnregisterCallback", api.UnregisterCallback, complete);

    Resolve(library, "SteamRemoteStorage", api.RemoteStorage, complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_IsCloudEnabledForAccount", api.IsCloudEnabledForAccount,
            complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_IsCloudEnabledForApp", api.IsCloudEnabledForApp, complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_FileExists", api.FileExists, complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_FileWrite", api.FileWrite, complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_FileRead", api.FileRead, complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_GetFileSize", api.GetFileSize, complete);
    Resolve(library, "SteamAPI_ISteamRemoteStorage_FileDelete", api.FileDelete, complete);

    Resolve(library, "SteamUser", api.User, complete);
    Resolve(library, "SteamAPI_ISteamUser_GetSteamID", api.GetSteamID, complete);

    Resolve(library, "SteamFriends", api.Friends, complete);
    Resolve(library, "SteamAPI_ISteamFriends_GetPersonaName", api.GetPersonaName, complete);
    Resolve(library, "SteamAPI_ISteamFriends_ActivateGameOverlay", api.ActivateGameOverlay, complete);
    Resolve(library, "SteamAPI_ISteamFriends_ActivateGameOverlayToWebPage", api.ActivateGameOverlayToWebPage,
            complete);

    Resolve(library, "SteamUtils", api.Utils, complete);
    Resolve(library, "SteamAPI_ISteamUtils_SetOverlayNotificationPosition",
            api.SetOverlayNotificationPosition, complete);
    Resolve(library, "SteamAPI_ISteamUtils_IsOverlayEnabled", api.IsOverlayEnabled, complete);

    Resolve(library, "SteamUserStats", api.UserStats, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_RequestCurrentStats", api.RequestCurrentStats, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_SetAchievement", api.SetAchievement, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_GetAchievement", api.GetAchievement, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_StoreStats", api.StoreStats, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_ClearAchievement", api.ClearAchievement, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_GetNumAchievements", api.GetNumAchievements, complete);
    Resolve(library, "SteamAPI_ISteamUserStats_GetAchievementName", api.GetAchievementName, complete);

    Resolve(library, "SteamApps", api.Apps, complete);
    Resolve(library, "SteamAPI_ISteamApps_GetCurrentGameLanguage", api.GetCurrentGameLanguage, complete);
    Resolve(library, "SteamAPI_ISteamApps_GetAvailableGameLanguages", api.GetAvailableGameLanguages,
            complete);
    return complete;
}
} // namespace Internal
} // namespace OX_KERNEL_NS
