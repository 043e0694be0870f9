#pragma once

// The connection to the Steam client: achievements, the user's persona name
// and id, the overlay, the cloud files, the game languages and the pumping of
// Steam callbacks. The game runs without Steam: when the library is absent (or
// refuses to start), Instance answers empty and every user treats Steam as
// absent.
//
// One process-wide instance, created and initialised by the first Instance
// call. A failed initialisation is not retried until Release. The instance
// is immutable once published, so its operations may be called from any
// thread; callbacks are pumped on the main thread.

#include "File/Steam/SteamApi.h"
#include "File/Steam/SteamCallback.h"
#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
namespace Internal
{
// The interface the engine holds Steam by.
class Steam
{
public:
    virtual ~Steam() = default;
};
} // namespace Internal

class SteamImpl final : public Internal::Steam
{
public:
    // The running instance, or empty when Steam is absent. The first call (and
    // the first after Release) loads and initialises the library.
    static std::shared_ptr<SteamImpl> Instance();
    // Drops the instance; it shuts down once its last holder lets go, and the
    // next Instance call tries again.
    static void Release();

    ~SteamImpl() override;
    SteamImpl(const SteamImpl&) = delete;
    SteamImpl& operator=(const SteamImpl&) = delete;

#if !OX_KERNEL_PRIVATE
    // Delivers pending Steam callbacks; once per frame on the main thread.
    void RunCallbacks();

    // Unlocks the achievement (its API name) and asks Steam to store the stats.
    // Failures are logged.
    void CollectAchievementImpl(const std::string& name);
    // Clears every achievement of the game. Failures are logged.
    void ResetAllAchievementsImpl();
    // Opens the overlay's achievements page; false without the friends interface.
    bool ShowAchievements();
    // The overlay's notification corner: 0 top left, 1 top right, 2 bottom
    // left, anything else bottom right.
    void SetNotificationPosition(int corner);

    // Empty when the interface is missing.
    std::string GetPersonaName();
    // The 64-bit Steam id in decimal; empty when the interface is missing.
    std::string GetSteamId();
#endif

    // Opens an http or https address in the overlay's browser ("http://" is put
    // in front of an address without a scheme). False when the overlay is
    // disabled or missing, or the address has another scheme or is a mailto:
    // address: the caller then opens it another way.
    bool OpenWebPage(const std::string& address);

    // The game languages Steam offers as engine language codes, the user's
    // current one first; empty without the apps interface.
    void GetUserPreferedLanguagesImpl(std::vector<std::string>& out);

    // Cloud files. Names are the text behind "cloud:"; a name that is empty,
    // absolute or holds a ".." component is refused (logged, no Steam call).
    bool IsCloudEnabled();
    bool CloudFileExists(const std::string& name);
    // The file's size; 0 when it does not exist or the name is refused.
    int32_t GetCloudFileSize(const std::string& name);
    // Reads up to size bytes; the count read (0 on failure).
    int32_t ReadCloudFile(const std::string& name, void* buffer, int32_t size);
    // Replaces the file with size bytes.
    bool WriteCloudFile(const std::string& name, const void* data, int32_t size);
    // Deletes the cloud file behind an engine path that begins with "cloud:"
    // (case-sensitive); any other path is left alone.
    void DeleteCloudFile(const std::string& enginePath);

private:
    SteamImpl();
    bool Initialize();
    bool IsAllowedCloudName(const std::string& name, const char* function);

    void* m_library = nullptr;
    // Owned by this instance: a released instance that is still held must not
    // lose its entry points when a newer one starts, nor take the newer one's.
    Internal::SteamApi m_api;
    bool m_callbacksRegistered = false;
    bool m_apiStarted = false;
    Internal::SteamIgnoredCallback m_callbacks[4];
};
} // namespace OX_KERNEL_NS
