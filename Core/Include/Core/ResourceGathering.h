#pragma once

// Which image and video files stand behind a resource name: an image
// description gives its textures, a particle effect its emitters' textures
// and its generation map, a movie description the video chosen for the
// current device, and a video file itself. The engine core hands these to
// the texture and resource information managers.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IFileSystem;

// What an effect instance tells of its files.
struct SEffectTextures
{
    std::vector<std::string> m_EmitterTextures; // in descriptor order
    std::string m_GenerationMap;                // empty: none
};

struct SGatherServices
{
    std::shared_ptr<IFileSystem> m_FileSystem;
    // The current device preset's name; empty without one.
    std::function<std::string()> m_DeviceName;
    // The movie format code of the loaded load information; -1 when none is
    // loaded.
    std::function<int()> m_MovieFormat;
    // The effect manager's instance of the effect; false when there is no
    // manager or no instance.
    std::function<bool(const std::string& path, SEffectTextures& textures)> m_EffectTextures;
};

class CResourceGathering
{
public:
    explicit CResourceGathering(SGatherServices services) : m_Services(std::move(services)) {}

    // Appends the files the resource needs; false for an unknown kind or a
    // file that could not be examined.
    bool GatherTextures(const std::string& fileName, std::vector<std::string>& textures) const;
    // The video file of a movie description (or of a compiled build's movie
    // path) for the current device.
    bool ResolveMovieFile(std::string_view path, std::string& video) const;

private:
    SGatherServices m_Services;
};

// "ogv", "webm", "mp4", "bik", else "Unknown".
const char* MovieFormatName(int code);

} // namespace ox
