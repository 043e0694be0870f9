// A stand-in for the Steam client library, built as libsteam_api.so for the
// Steam tests. It exports the flat functions the kernel resolves, keeps cloud
// files and achievements in memory, records the calls it receives, and takes
// its behaviour from the FakeSteam_* functions that the tests call.
//
// Each function checks that it is given the interface pointer of its own
// group; a wrong one is recorded as "WRONG_INTERFACE <function>".

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
// The interface pointers the accessors hand out.
int g_client, g_remoteStorage, g_user, g_friends, g_utils, g_userStats, g_apps;

struct State
{
    std::set<std::string> missingInterfaces;
    std::set<std::string> failing;
    std::optional<std::string> availableLanguages;
    std::optional<std::string> currentLanguage;
    std::vector<std::string> achievements;
    std::optional<std::string> persona;
    uint64_t steamId = 0;
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> calls;
    std::set<void*> callbacks; // registered callback objects; kept across resets
};

std::mutex g_mutex;
State g_state;

void ResetLocked()
{
    std::set<void*> callbacks = std::move(g_state.callbacks);
    g_state = State{};
    g_state.callbacks = std::move(callbacks);
    g_state.availableLanguages = "english,german";
    g_state.currentLanguage = "english";
    g_state.achievements = {"ACH_A", "ACH_B"};
    g_state.persona = "Player One";
    g_state.steamId = 76561197960287930ull;
}

struct Init
{
    Init() { ResetLocked(); }
} g_init;

void Record(std::string call)
{
    g_state.calls.push_back(std::move(call));
}

bool Fails(const char* function)
{
    return g_state.failing.count(function) != 0;
}

void* Accessor(const char* name, int& token)
{
    std::lock_guard lock(g_mutex);
    return g_state.missingInterfaces.count(name) != 0 ? nullptr : &token;
}

void CheckInterface(void* self, const int& token, const char* function)
{
    if (self != &token)
        Record(std::string("WRONG_INTERFACE ") + function);
}

const char* Text(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

// A registered callback object as the library sees it: a virtual table
// pointer, then the flags byte and the callback id.
constexpr size_t kFlagsOffset = sizeof(void*);
constexpr size_t kIdOffset = sizeof(void*) + sizeof(int);

uint8_t CallbackFlags(void* callback)
{
    uint8_t flags = 0;
    std::memcpy(&flags, static_cast<char*>(callback) + kFlagsOffset, 1);
    return flags;
}

void SetCallbackFlags(void* callback, uint8_t flags)
{
    std::memcpy(static_cast<char*>(callback) + kFlagsOffset, &flags, 1);
}

int CallbackId(void* callback)
{
    int id = 0;
    std::memcpy(&id, static_cast<char*>(callback) + kIdOffset, sizeof(id));
    return id;
}

// Calls the first and the third virtual function: Run(payload) with a zeroed
// payload of the size the object asks for.
void RunCallback(void* callback)
{
    void** table = nullptr;
    std::memcpy(&table, callback, sizeof(table));
    using GetSize = int (*)(void*);
    using Run = void (*)(void*, void*);
    const int size = reinterpret_cast<GetSize>(table[2])(callback);
    std::vector<uint8_t> payload(static_cast<size_t>(std::max(size, 1)));
    reinterpret_cast<Run>(table[0])(callback, payload.data());
}
} // namespace

// --- Test controls -----------------------------------------------------------------------

FAKE_EXPORT void FakeSteam_Reset()
{
    std::lock_guard lock(g_mutex);
    ResetLocked();
}

// accessor: "SteamApps", "SteamFriends", ... answers null while missing.
FAKE_EXPORT void FakeSteam_SetMissingInterface(const char* accessor, bool missing)
{
    std::lock_guard lock(g_mutex);
    if (missing)
        g_state.missingInterfaces.insert(accessor);
    else
        g_state.missingInterfaces.erase(accessor);
}

// function: "SteamAPI_Init", "RequestCurrentStats", "SetAchievement", "StoreStats",
// "ClearAchievement", "IsOverlayEnabled", "IsCloudEnabledForAccount",
// "IsCloudEnabledForApp", "FileWrite" answer false; "FileRead" delivers one
// byte less than it could.
FAKE_EXPORT void FakeSteam_SetFailing(const char* function, bool failing)
{
    std::lock_guard lock(g_mutex);
    if (failing)
        g_state.failing.insert(function);
    else
        g_state.failing.erase(function);
}

// Null makes the function answer null.
FAKE_EXPORT void FakeSteam_SetLanguages(const char* available, const char* current)
{
    std::lock_guard lock(g_mutex);
    g_state.availableLanguages = available ? std::optional<std::string>(available) : std::nullopt;
    g_state.currentLanguage = current ? std::optional<std::string>(current) : std::nullopt;
}

// Comma-separated API names; an empty text for none.
FAKE_EXPORT void FakeSteam_SetAchievements(const char* names)
{
    std::lock_guard lock(g_mutex);
    g_state.achievements.clear();
    std::string text = names;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        g_state.achievements.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

FAKE_EXPORT void FakeSteam_SetUser(const char* persona, uint64_t steamId)
{
    std::lock_guard lock(g_mutex);
    g_state.persona = persona ? std::optional<std::string>(persona) : std::nullopt;
    g_state.steamId = steamId;
}

FAKE_EXPORT void FakeSteam_PutFile(const char* name, const void* data, int32_t size)
{
    std::lock_guard lock(g_mutex);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    g_state.files[name].assign(bytes, bytes + size);
}

// Hands every recorded call to the sink, oldest first.
FAKE_EXPORT void FakeSteam_GetCalls(void (*sink)(const char* call, void* context), void* context)
{
    std::lock_guard lock(g_mutex);
    for (const std::string& call : g_state.calls)
        sink(call.c_str(), context);
}

// --- API ---------------------------------------------------------------------------------

FAKE_EXPORT bool SteamAPI_Init()
{
    std::lock_guard lock(g_mutex);
    Record("SteamAPI_Init");
    return !Fails("SteamAPI_Init");
}

FAKE_EXPORT void SteamAPI_Shutdown()
{
    std::lock_guard lock(g_mutex);
    Record("SteamAPI_Shutdown");
}

FAKE_EXPORT bool SteamAPI_IsSteamRunning()
{
    return true;
}

FAKE_EXPORT void* SteamClient()
{
    {
        std::lock_guard lock(g_mutex);
        Record("SteamClient");
    }
    return Accessor("SteamClient", g_client);
}

FAKE_EXPORT void SteamAPI_RunCallbacks()
{
    std::vector<void*> callbacks;
    {
        std::lock_guard lock(g_mutex);
        Record("SteamAPI_RunCallbacks");
        callbacks.assign(g_state.callbacks.begin(), g_state.callbacks.end());
    }
    for (void* callback : callbacks)
        RunCallback(callback);
}

FAKE_EXPORT void SteamAPI_RegisterCallback(void* callback, int callbackId)
{
    std::lock_guard lock(g_mutex);
    if (CallbackFlags(callback) & 0x01)
        Record("REGISTERED_TWICE");
    SetCallbackFlags(callback, CallbackFlags(callback) | 0x01);
    std::memcpy(static_cast<char*>(callback) + kIdOffset, &callbackId, sizeof(callbackId));
    g_state.callbacks.insert(callback);
    Record("SteamAPI_RegisterCallback(" + std::to_string(callbackId) + ")");
}

FAKE_EXPORT void SteamAPI_UnregisterCallback(void* callback)
{
    std::lock_guard lock(g_mutex);
    SetCallbackFlags(callback, CallbackFlags(callback) & ~0x01);
    g_state.callbacks.erase(callback);
    Record("SteamAPI_UnregisterCallback(" + std::to_string(CallbackId(callback)) + ")");
}

// --- Remote storage ----------------------------------------------------------------------

FAKE_EXPORT void* SteamRemoteStorage()
{
    return Accessor("SteamRemoteStorage", g_remoteStorage);
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_IsCloudEnabledForAccount(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "IsCloudEnabledForAccount");
    Record("IsCloudEnabledForAccount");
    return !Fails("IsCloudEnabledForAccount");
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_IsCloudEnabledForApp(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "IsCloudEnabledForApp");
    Record("IsCloudEnabledForApp");
    return !Fails("IsCloudEnabledForApp");
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileExists(void* self, const char* name)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "FileExists");
    Record(std::string("FileExists(") + name + ")");
    return g_state.files.count(name) != 0;
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileWrite(void* self, const char* name, const void* data,
                                                        int32_t size)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "FileWrite");
    Record(std::string("FileWrite(") + name + "," + std::to_string(size) + ")");
    if (Fails("FileWrite") || size < 0)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    g_state.files[name].assign(bytes, bytes + size);
    return true;
}

FAKE_EXPORT int32_t SteamAPI_ISteamRemoteStorage_FileRead(void* self, const char* name, void* buffer,
                                                          int32_t size)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "FileRead");
    Record(std::string("FileRead(") + name + "," + std::to_string(size) + ")");
    const auto found = g_state.files.find(name);
    if (found == g_state.files.end() || size <= 0)
        return 0;
    int32_t count = std::min<int32_t>(size, static_cast<int32_t>(found->second.size()));
    if (Fails("FileRead") && count > 0)
        --count;
    std::memcpy(buffer, found->second.data(), static_cast<size_t>(count));
    return count;
}

FAKE_EXPORT int32_t SteamAPI_ISteamRemoteStorage_GetFileSize(void* self, const char* name)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "GetFileSize");
    const auto found = g_state.files.find(name);
    return found == g_state.files.end() ? 0 : static_cast<int32_t>(found->second.size());
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileDelete(void* self, const char* name)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_remoteStorage, "FileDelete");
    Record(std::string("FileDelete(") + name + ")");
    return g_state.files.erase(name) != 0;
}

// --- User --------------------------------------------------------------------------------

FAKE_EXPORT void* SteamUser()
{
    return Accessor("SteamUser", g_user);
}

FAKE_EXPORT uint64_t SteamAPI_ISteamUser_GetSteamID(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_user, "GetSteamID");
    return g_state.steamId;
}

// --- Friends -----------------------------------------------------------------------------

FAKE_EXPORT void* SteamFriends()
{
    return Accessor("SteamFriends", g_friends);
}

FAKE_EXPORT const char* SteamAPI_ISteamFriends_GetPersonaName(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_friends, "GetPersonaName");
    return Text(g_state.persona);
}

FAKE_EXPORT void SteamAPI_ISteamFriends_ActivateGameOverlay(void* self, const char* dialog)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_friends, "ActivateGameOverlay");
    Record(std::string("ActivateGameOverlay(") + dialog + ")");
}

FAKE_EXPORT void SteamAPI_ISteamFriends_ActivateGameOverlayToWebPage(void* self, const char* address)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_friends, "ActivateGameOverlayToWebPage");
    Record(std::string("ActivateGameOverlayToWebPage(") + address + ")");
}

// --- Utilities ---------------------------------------------------------------------------

FAKE_EXPORT void* SteamUtils()
{
    return Accessor("SteamUtils", g_utils);
}

FAKE_EXPORT void SteamAPI_ISteamUtils_SetOverlayNotificationPosition(void* self, int corner)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_utils, "SetOverlayNotificationPosition");
    Record("SetOverlayNotificationPosition(" + std::to_string(corner) + ")");
}

FAKE_EXPORT bool SteamAPI_ISteamUtils_IsOverlayEnabled(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_utils, "IsOverlayEnabled");
    return !Fails("IsOverlayEnabled");
}

// --- User statistics ---------------------------------------------------------------------

FAKE_EXPORT void* SteamUserStats()
{
    return Accessor("SteamUserStats", g_userStats);
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_RequestCurrentStats(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "RequestCurrentStats");
    Record("RequestCurrentStats");
    return !Fails("RequestCurrentStats");
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_SetAchievement(void* self, const char* name)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "SetAchievement");
    Record(std::string("SetAchievement(") + name + ")");
    return !Fails("SetAchievement");
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_GetAchievement(void* self, const char*, bool* achieved)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "GetAchievement");
    *achieved = false;
    return true;
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_StoreStats(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "StoreStats");
    Record("StoreStats");
    return !Fails("StoreStats");
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_ClearAchievement(void* self, const char* name)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "ClearAchievement");
    Record(std::string("ClearAchievement(") + name + ")");
    return !Fails("ClearAchievement");
}

FAKE_EXPORT uint32_t SteamAPI_ISteamUserStats_GetNumAchievements(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "GetNumAchievements");
    return static_cast<uint32_t>(g_state.achievements.size());
}

FAKE_EXPORT const char* SteamAPI_ISteamUserStats_GetAchievementName(void* self, uint32_t index)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_userStats, "GetAchievementName");
    return index < g_state.achievements.size() ? g_state.achievements[index].c_str() : nullptr;
}

// --- Apps --------------------------------------------------------------------------------

FAKE_EXPORT void* SteamApps()
{
    return Accessor("SteamApps", g_apps);
}

FAKE_EXPORT const char* SteamAPI_ISteamApps_GetCurrentGameLanguage(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_apps, "GetCurrentGameLanguage");
    return Text(g_state.currentLanguage);
}

FAKE_EXPORT const char* SteamAPI_ISteamApps_GetAvailableGameLanguages(void* self)
{
    std::lock_guard lock(g_mutex);
    CheckInterface(self, g_apps, "GetAvailableGameLanguages");
    return Text(g_state.availableLanguages);
}
