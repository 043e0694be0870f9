#include "Core/ResourceGathering.h"

#include "Core/CoreServices.h"
#include "Core/StringUtils.h"
#include "FileSystem/IFileSystem.h"
#include "ImageParser/VellImageParser.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

namespace ox
{
namespace
{
bool Contains(const std::string& text, const char* marker)
{
    return text.find(marker) != std::string::npos;
}

bool IsNamed(const IXMLNode& node, const char* name)
{
    return Util::CompareNoCase(node.GetName(), name) == 0;
}
} // namespace

const char* MovieFormatName(int code)
{
    static const char* const kNames[] = {"ogv", "webm", "mp4", "bik"};
    return code >= 0 && code < 4 ? kNames[code] : "Unknown";
}

bool CResourceGathering::GatherTextures(const std::string& fileName, std::vector<std::string>& textures) const
{
    std::string lower = fileName;
    Util::ToLowerAscii(lower);
    if (Contains(lower, ".vellimage"))
    {
        if (!m_Services.m_FileSystem)
            return false;
        CVellImageParser parser(m_Services.m_FileSystem);
        if (!parser.Load(lower))
            return false;
        textures.insert(textures.end(), parser.GetSources().begin(), parser.GetSources().end());
        return true;
    }
    if (Contains(lower, ".ostraeffect") || Contains(lower, ".vell_effect"))
    {
        SEffectTextures effect;
        if (!m_Services.m_EffectTextures || !m_Services.m_EffectTextures(lower, effect))
            return false;
        textures.insert(textures.end(), effect.m_EmitterTextures.begin(), effect.m_EmitterTextures.end());
        if (!effect.m_GenerationMap.empty())
        {
            if (Util::GetExtension(effect.m_GenerationMap) == "bmp")
                textures.push_back(effect.m_GenerationMap);
            else
                OX_LOG_ERROR("ox::CVell::GatherTextures", 1,
                             "Incorrect file type set as genmap in %s. Resource not gathered.",
                             fileName.c_str());
        }
        return true;
    }
    if (Contains(lower, ".ostramovie"))
    {
        std::string video;
        if (!ResolveMovieFile(lower, video))
            return false;
        textures.push_back(video);
        return true;
    }
    if (Contains(lower, ".ogv") || Contains(lower, ".webm"))
    {
        textures.push_back(lower);
        return true;
    }
    return false;
}

bool CResourceGathering::ResolveMovieFile(std::string_view path, std::string& video) const
{
    IFileSystem* fileSystem = m_Services.m_FileSystem.get();
    if (fileSystem == nullptr)
        return false;
    const int format = m_Services.m_MovieFormat ? m_Services.m_MovieFormat() : -1;
    if (format != -1 && Util::GetExtension(path) == "ostramovie" && !fileSystem->FileExists(path))
    {
        video = Util::RemoveExtension(path) + "." + MovieFormatName(format);
        return fileSystem->FileExists(video);
    }

    const std::string text(path);
    if (!Contains(text, ".ostramovie") && !Contains(text, ".ogv") && !Contains(text, ".webm"))
        return false;
    const size_t dot = text.rfind('.');
    const std::string description = (dot == std::string::npos ? text : text.substr(0, dot)) + ".ostramovie";
    if (!fileSystem->FileExists(description))
        return false;
    std::shared_ptr<IStreamReader> reader = fileSystem->ReadStream(description);
    std::shared_ptr<IXMLNode> root = reader ? CreateXMLNode() : nullptr;
    if (!root || !root->LoadXMLFile(reader) || !IsNamed(*root, "movie"))
        return false;
    video = root->GetAttribute("source");
    const std::string device = m_Services.m_DeviceName ? m_Services.m_DeviceName() : std::string();
    if (device.empty())
        return true;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        const IXMLNode* child = root->GetChildAt(i);
        if (child != nullptr && IsNamed(*child, "override") && child->HasAttribute("device") &&
            Util::CompareNoCase(child->GetAttribute("device"), device.c_str()) == 0)
        {
            video = child->GetAttribute("source");
            break;
        }
    }
    return true;
}
} // namespace ox
