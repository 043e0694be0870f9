#pragma once

// One texture file as the developer tools see it, the usage classes a
// texture falls into, and the listener of the texture information manager's
// progress.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
struct TextureDescriptor
{
    explicit TextureDescriptor(std::string_view name) : m_FileName(name), m_Name(name) {}

    // Appends the resource group (or the object's absolute name) unless it is
    // listed already.
    void AddUsage(const std::string& group);
    void AddObject(const std::string& absoluteName);

    // The resource entry's "Atlas category" plus one.
    int32_t m_AtlasCategory = 1;
    bool m_ExcludeFromAtlas = false;
    bool m_ForceCommonGroup = false;
    // The resource groups that use the texture, in order of first use.
    std::vector<std::string> m_UsedIn;
    // The search directory that holds the file.
    std::string m_SearchDirectory;
    // The absolute names of the referencing objects, in order of first reference.
    std::vector<std::string> m_Objects;
    uint32_t m_FileSize = 0;
    std::string m_FileName;
    std::string m_Name;
    // The last plain reference came from a field flagged as a texture field.
    bool m_TextureField = false;
    // The file system lists the file.
    bool m_Exists = false;
    // Some reference came from a "Hitmap file" property.
    bool m_HitMap = false;
    float m_AtlasDownscaleFactor = 1.0f;
    // The atlas downscale factor of the 2-D scene of the last referencing object.
    float m_SceneDownscaleFactor = 1.0f;
};

enum ETextureUsage : int32_t
{
    TU_USED = 0,
    TU_UNUSED = 1,
    TU_MISSING = 2,
};

// Progress of a gathering. Listeners are not owned: a listener removes itself
// before it goes away.
class ITextureInformationListener
{
public:
    virtual ~ITextureInformationListener() = default;
    // Percent of the whole run (a gathering alone ends at 95, a gathering
    // followed by a synchronisation at 105).
    virtual void OnProgress(float percent) = 0;
    virtual void OnFinished() = 0;
    virtual void OnStarted() = 0;
    virtual void OnMessage(const std::string& message) = 0;
};
} // namespace ox
