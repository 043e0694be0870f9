#include "File/Steam/SteamImpl.h"

#include "File/Generic/FileLocations.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <dlfcn.h>
#include <mutex>
#include <string_view>

namespace OX_KERNEL_NS
{
namespace
{
constexpr const char* kInitialize = OX_KERNEL_QUALIFIED("SteamImpl::Initialize");
constexpr const char* kLanguages = OX_KERNEL_QUALIFIED("SteamImpl::GetUserPreferedLanguagesImpl");

// Callback ids of the statistics and overlay notifications.
constexpr int kUserStatsReceived = 1101;
constexpr int kUserStatsStored = 1102;
constexpr int kUserAchievementStored = 1103;
constexpr int kGameOverlayActivated = 331;

// Steam's language names and the engine's codes: "pp" is European and "pt"
// Brazilian Portuguese, "zh" simplified and "zt" traditional Chinese.
struct LanguageName
{
    std::string_view steam;
    const char* code;
};
constexpr LanguageName kLanguageNames[] = {
    {"english", "en"},    {"german", "de"},   {"french", "fr"},   {"italian", "it"},   {"koreana", "ko"},
    {"spanish", "es"},    {"schinese", "zh"}, {"tchinese", "zt"}, {"russian", "ru"},   {"japanese", "ja"},
    {"portuguese", "pp"}, {"polish", "pl"},   {"danish", "da"},   {"dutch", "nl"},     {"finnish", "fi"},
    {"norwegian", "no"},  {"swedish", "sv"},  {"thai", "th"},     {"hungarian", "hu"}, {"czech", "cs"},
    {"romanian", "ro"},   {"turkish", "tr"},  {"arabic", "ar"},   {"brazilian", "pt"}, {"bulgarian", "bg"},
    {"greek", "el"},
};

const char* FindLanguageCode(std::string_view steamName)
{
    for (const LanguageName& entry : kLanguageNames)
    {
        if (entry.steam == steamName)
            return entry.code;
    }
    return nullptr;
}

struct InstanceHolder
{
    std::mutex mutex;
    std::shared_ptr<SteamImpl> instance;
    bool attempted = false;
};

InstanceHolder& GetHolder()
{
    static InstanceHolder holder;
    return holder;
}

// The overlay's browser is given web pages only: an address with another
// scheme (file, javascript ...) and a mail address are left to the platform's
// opener, which has rules of its own.
bool IsWebAddress(std::string_view address)
{
    if (Util::ToLowerUtf8(address.substr(0, 7)) == "mailto:")
        return false;
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return true;
    const std::string lower = Util::ToLowerUtf8(address.substr(0, scheme));
    return lower == "http" || lower == "https";
}
} // namespace

// The payload sizes the callbacks announce; the handlers never read a payload.
SteamImpl::SteamImpl()
    : m_callbacks{{kUserStatsReceived, 24},
                  {kUserStatsStored, 16},
                  {kUserAchievementStored, 152},
                  {kGameOverlayActivated, 1}}
{
}

SteamImpl::~SteamImpl()
{
#if !OX_KERNEL_PRIVATE
    // Only a library this instance started is shut down; the private instance
    // never starts it (the game's instance does).
    if (m_apiStarted)
        m_api.Shutdown();
#endif
    if (m_callbacksRegistered)
    {
        for (Internal::SteamIgnoredCallback& callback : m_callbacks)
            m_api.UnregisterCallback(&callback);
    }
    m_api = {};
    if (m_library != nullptr)
        dlclose(m_library);
    m_library = nullptr;
}

std::shared_ptr<SteamImpl> SteamImpl::Instance()
{
    InstanceHolder& holder = GetHolder();
    std::shared_ptr<SteamImpl> failed; // destroyed after the lock is let go
    std::lock_guard lock(holder.mutex);
    if (holder.instance == nullptr && !holder.attempted)
    {
        holder.attempted = true;
        std::shared_ptr<SteamImpl> created(new SteamImpl());
        if (created->Initialize())
            holder.instance = std::move(created);
        else
            failed = std::move(created);
    }
    return holder.instance;
}

void SteamImpl::Release()
{
    InstanceHolder& holder = GetHolder();
    std::shared_ptr<SteamImpl> dropped; // destroyed after the lock is let go
    std::lock_guard lock(holder.mutex);
    dropped = std::move(holder.instance);
    holder.instance = nullptr;
    holder.attempted = false;
}

bool SteamImpl::Initialize()
{
#if !OX_KERNEL_PRIVATE
    // The editor must never unlock achievements or touch the player's cloud.
    if (Util::GetExecutableName(false).starts_with("Designer"))
    {
        OX_LOG_INFO(kInitialize, 0, "Steam: Steam is not allowed in Designer.");
        return false;
    }
#endif

    m_library = Internal::OpenSteamLibrary();
    if (m_library == nullptr)
    {
        OX_LOG_DEBUG(kInitialize, 0, "Steam: Failed to open SteamAPI library.");
        return false;
    }
    if (!Internal::ResolveSteamApi(m_library, m_api))
        return false;

    for (Internal::SteamIgnoredCallback& callback : m_callbacks)
    {
        if (callback.IsRegistered())
            m_api.UnregisterCallback(&callback);
        m_api.RegisterCallback(&callback, callback.GetCallbackId());
    }
    m_callbacksRegistered = true;

#if OX_KERNEL_PRIVATE
    // The game's own instance starts the library; this one only needs it running.
    if (m_api.Client() == nullptr)
    {
        OX_LOG_ERROR(kInitialize, 0, "Steam: Failed to initialize interfaces, Steam is not initialized.");
        return false;
    }
#else
    if (!m_api.Init())
    {
        OX_LOG_ERROR(kInitialize, 0, "Steam: Failed to initialize Steam API.");
        return false;
    }
    m_apiStarted = true;
    OX_LOG_INFO(kInitialize, 0, "Steam: Steam API initialized.");
#endif

    if (void* stats = m_api.UserStats())
    {
        if (m_api.RequestCurrentStats(stats))
            OX_LOG_INFO(kInitialize, 0, "Steam: Requesting current stats.");
        else
            OX_LOG_ERROR(kInitialize, 0, "Steam: Failed to request current stats.");
    }
    if (void* apps = m_api.Apps())
    {
        const char* available = m_api.GetAvailableGameLanguages(apps);
        OX_LOG_DEBUG(kInitialize, 0, "Steam: Available languages: %s", available ? available : "<unknown>");
        const char* current = m_api.GetCurrentGameLanguage(apps);
        OX_LOG_DEBUG(kInitialize, 0, "Steam: Current languages: %s", current ? current : "<default>");
    }
    return true;
}

#if !OX_KERNEL_PRIVATE
void SteamImpl::RunCallbacks()
{
    m_api.RunCallbacks();
}

void SteamImpl::CollectAchievementImpl(const std::string& name)
{
    constexpr const char* kFunction = OX_KERNEL_QUALIFIED("SteamImpl::CollectAchievementImpl");
    void* stats = m_api.UserStats();
    if (stats == nullptr)
        return;
    if (!m_api.SetAchievement(stats, name.c_str()))
        OX_LOG_ERROR(kFunction, 0, "Steam: Failed to set achievement \"%s\".", name.c_str());
    if (!m_api.StoreStats(stats))
        OX_LOG_ERROR(kFunction, 0, "Steam: Failed to request stats store.");
}

void SteamImpl::ResetAllAchievementsImpl()
{
    constexpr const char* kFunction = OX_KERNEL_QUALIFIED("SteamImpl::ResetAllAchievementsImpl");
    void* stats = m_api.UserStats();
    if (stats == nullptr)
        return;
    const uint32_t count = m_api.GetNumAchievements(stats);
    for (uint32_t index = 0; index < count; ++index)
    {
        const char* name = m_api.GetAchievementName(stats, index);
        if (name == nullptr || !m_api.ClearAchievement(stats, name))
            OX_LOG_ERROR(kFunction, 0, "Steam: Failed to clear achievement \"%s\".", name ? name : "");
    }
    if (count > 0 && !m_api.StoreStats(stats))
        OX_LOG_ERROR(kFunction, 0, "Steam: Failed to request stats store.");
}

bool SteamImpl::ShowAchievements()
{
    void* friends = m_api.Friends();
    if (friends == nullptr)
        return false;
    m_api.ActivateGameOverlay(friends, "Achievements");
    return true;
}

void SteamImpl::SetNotificationPosition(int corner)
{
    if (corner < 0 || corner > 2)
        corner = 3;
    if (void* utils = m_api.Utils())
        m_api.SetOverlayNotificationPosition(utils, corner);
}

std::string SteamImpl::GetPersonaName()
{
    void* friends = m_api.Friends();
    if (friends == nullptr)
        return {};
    const char* name = m_api.GetPersonaName(friends);
    return name != nullptr ? name : "";
}

std::string SteamImpl::GetSteamId()
{
    void* user = m_api.User();
    if (user == nullptr)
        return {};
    return std::to_string(m_api.GetSteamID(user));
}
#endif

bool SteamImpl::OpenWebPage(const std::string& address)
{
    // A NUL would cut the address the overlay sees short of the one asked for.
    if (address.empty() || address.find('\0') != std::string::npos || !IsWebAddress(address))
        return false;
    const std::string page = address.find("://") == std::string::npos ? "http://" + address : address;
    void* utils = m_api.Utils();
    if (utils == nullptr || !m_api.IsOverlayEnabled(utils))
        return false;
    void* friends = m_api.Friends();
    if (friends == nullptr)
        return false;
    m_api.ActivateGameOverlayToWebPage(friends, page.c_str());
    return true;
}

void SteamImpl::GetUserPreferedLanguagesImpl(std::vector<std::string>& out)
{
    out.clear();
    void* apps = m_api.Apps();
    if (apps == nullptr)
        return;

    const char* available = m_api.GetAvailableGameLanguages(apps);
    std::vector<std::string> names;
    Util::Split(available != nullptr ? available : "", names, ",", true, true);
    for (const std::string& name : names)
    {
        if (const char* code = FindLanguageCode(name))
            out.emplace_back(code);
        else
            OX_LOG_WARNING(kLanguages, 0, "Steam: Failed to map \"%s\" language.", name.c_str());
    }

    const char* current = m_api.GetCurrentGameLanguage(apps);
    const char* currentCode = FindLanguageCode(current != nullptr ? current : "");
    if (currentCode == nullptr)
    {
        OX_LOG_WARNING(kLanguages, 0,
                       "Steam: Failed to map \"%s\" language set as current language, defaulting to english.",
                       current != nullptr ? current : "");
        currentCode = "en";
    }
    // Only the current language moves: the others keep the places Steam gave them.
    const auto found = std::find(out.begin(), out.end(), currentCode);
    if (found != out.end() && found != out.begin())
        std::iter_swap(out.begin(), found);
}

bool SteamImpl::IsAllowedCloudName(const std::string& name, const char* function)
{
    if (Util::IsContainedRelativePath(name))
        return true;
    OX_LOG_WARNING(function, 0, "Steam: Refused cloud file name \"%s\".", name.c_str());
    return false;
}

bool SteamImpl::IsCloudEnabled()
{
    void* storage = m_api.RemoteStorage();
    return storage != nullptr && m_api.IsCloudEnabledForAccount(storage) &&
           m_api.IsCloudEnabledForApp(storage);
}

bool SteamImpl::CloudFileExists(const std::string& name)
{
    if (!IsAllowedCloudName(name, OX_KERNEL_QUALIFIED("SteamImpl::CloudFileExists")))
        return false;
    void* storage = m_api.RemoteStorage();
    return storage != nullptr && m_api.FileExists(storage, name.c_str());
}

int32_t SteamImpl::GetCloudFileSize(const std::string& name)
{
    if (!IsAllowedCloudName(name, OX_KERNEL_QUALIFIED("SteamImpl::GetCloudFileSize")))
        return 0;
    void* storage = m_api.RemoteStorage();
    return storage != nullptr ? m_api.GetFileSize(storage, name.c_str()) : 0;
}

int32_t SteamImpl::ReadCloudFile(const std::string& name, void* buffer, int32_t size)
{
    if (size < 0 || (buffer == nullptr && size > 0) ||
        !IsAllowedCloudName(name, OX_KERNEL_QUALIFIED("SteamImpl::ReadCloudFile")))
        return 0;
    void* storage = m_api.RemoteStorage();
    if (storage == nullptr)
        return 0;
    // Never more than was asked for, whatever the library answers.
    return std::clamp(m_api.FileRead(storage, name.c_str(), buffer, size), 0, size);
}

bool SteamImpl::WriteCloudFile(const std::string& name, const void* data, int32_t size)
{
    if (size < 0 || (data == nullptr && size > 0) ||
        !IsAllowedCloudName(name, OX_KERNEL_QUALIFIED("SteamImpl::WriteCloudFile")))
        return false;
    void* storage = m_api.RemoteStorage();
    return storage != nullptr && m_api.FileWrite(storage, name.c_str(), data, size);
}

void SteamImpl::DeleteCloudFile(const std::string& enginePath)
{
    constexpr std::string_view kPrefix = "cloud:";
    if (!enginePath.starts_with(kPrefix))
        return;
    const std::string name = enginePath.substr(kPrefix.size());
    if (!IsAllowedCloudName(name, OX_KERNEL_QUALIFIED("SteamImpl::DeleteCloudFile")))
        return;
    if (void* storage = m_api.RemoteStorage())
        m_api.FileDelete(storage, name.c_str());
}
} // namespace OX_KERNEL_NS
