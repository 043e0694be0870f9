#pragma once

// The load information of the running build: the build as the game loads it
// and the resources set chosen for the current device, which say which
// packages, languages, dictionaries and atlases serve the game. What the file
// system asks of it is IFileSystemLoadInfo.

#include "FileSystem/IFileSystemLoadInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CBuildSettings_Build;
class CBuildSettings_LoadInfo;
class CBuildSettings_ResSetLoadInfo;

class ILoadInfo : public IFileSystemLoadInfo
{
public:
    // Makes the load information of a build for a device (empty: "windows");
    // the language (empty: "en") takes no part in the choice.
    virtual bool CreateFromBuild(const std::shared_ptr<CBuildSettings_Build>& build, std::string_view device,
                                 std::string_view language) = 0;
    virtual std::shared_ptr<CBuildSettings_LoadInfo> GetLoadInfo() const = 0;
    virtual std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResSetLoadInfo() const = 0;
    // The game parts whose packages are added to the resources set's.
    virtual void SetGameParts(const std::vector<std::string>& parts) = 0;
    virtual const std::vector<std::string>& GetGameParts() const = 0;
};
} // namespace ox
