// The used-texture list ("usedtextures.dump") and the texture report
// ("dumps/texturesDump.html").

#include "Resources/UsedTextureList.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "ProjectObjects/ProjectResources.h"
#include "Resources/TextureInfoManager.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/XMLNodeEx.h"

#include <algorithm>

namespace ox
{
namespace
{
bool ReadListFile(IFileSystem& fileSystem, std::vector<std::string>& out)
{
    std::shared_ptr<IStreamReader> reader = fileSystem.ReadStream(kUsedTexturesFileName, false);
    if (!reader)
        return false;
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    if (!node->LoadXMLFile(reader))
        return false;
    // Any top element will do; only its direct children are entries.
    const uint32_t count = node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (IXMLNode* child = node->GetChildAt(i))
            out.push_back(Util::ToLowerUtf8(child->GetAttribute("name")));
    }
    return true;
}

bool ReadResourcesHierarchy(std::string_view fileName, std::vector<std::string>& out)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(fileName, true, false);
    hierarchy->Load(fileName, true);
    bool read = false;
    std::shared_ptr<CHierarchyObjectCollection> roots =
        hierarchy->FindObjects(CProject_ResourcesRoot::GetStaticTypeInfoRaw());
    if (roots && roots->GetObjects().size() == 1)
    {
        std::shared_ptr<CHierarchyObject> textures = roots->GetObjects().front()->FindChild("textures");
        std::shared_ptr<CHierarchyObject> used = textures ? textures->FindChild("used") : nullptr;
        if (used)
        {
            for (const CHierarchyObject* child : used->GetChildren())
            {
                if (child)
                    out.push_back(Util::ToLowerUtf8(child->GetName()));
            }
            read = true;
        }
    }
    hierarchy->Finalize(1);
    return read;
}
} // namespace

EUsedTextureSource ReadUsedTextureList(IFileSystem& fileSystem, std::string_view resourcesHierarchyFile,
                                       std::vector<std::string>& out)
{
    if (fileSystem.FileExists(kUsedTexturesFileName))
    {
        // Keys are appended only once the whole document has loaded.
        std::vector<std::string> keys;
        if (!ReadListFile(fileSystem, keys))
            return EUsedTextureSource::None;
        out.insert(out.end(), keys.begin(), keys.end());
        return EUsedTextureSource::ListFile;
    }
    if (!ReadResourcesHierarchy(resourcesHierarchyFile, out))
        return EUsedTextureSource::None;
    return EUsedTextureSource::ResourcesHierarchy;
}

bool WriteUsedTextureList(const std::shared_ptr<IStreamWriter>& writer, const std::vector<std::string>& keys)
{
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("used_textures");
    for (const std::string& key : keys)
    {
        std::shared_ptr<IXMLNode> child = node->AddChild();
        child->SetName("texture");
        child->SetAttribute("name", key);
    }
    return node->SaveToStream(writer);
}

void CTextureInformationManager::LoadUsedTextures(std::string_view resourcesFileName)
{
    IFileSystem* fileSystem = FileSystem();
    if (!fileSystem)
        return;
    std::vector<std::string> keys;
    const EUsedTextureSource source = ReadUsedTextureList(*fileSystem, resourcesFileName, keys);
    if (source == EUsedTextureSource::None)
        return;
    // The hierarchy's "used" group is the whole list; the list file adds to it.
    if (source == EUsedTextureSource::ResourcesHierarchy)
        m_Used.clear();
    for (const std::string& key : keys)
        m_Used[key] = std::make_shared<TextureDescriptor>(key);
}

void CTextureInformationManager::SaveUsedTextures(const std::shared_ptr<IStreamWriter>& writer)
{
    std::vector<std::string> keys;
    keys.reserve(m_Used.size());
    for (const auto& [key, descriptor] : m_Used)
        keys.push_back(key);
    WriteUsedTextureList(writer, keys);
    WriteTextureReport();
}

void CTextureInformationManager::WriteTextureReport()
{
    IFileSystem* fileSystem = FileSystem();
    if (!fileSystem)
        return;
    std::shared_ptr<IStreamWriter> report =
        fileSystem->WriteStream("texturesDump.html", "dumps/", WRITE_STREAM_OUTSIDE_ROOTDIRS);
    if (!report)
        return;
    std::string text = "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul>";
    for (const auto& [key, descriptor] : m_Missing)
        text += "<li>" + key + "</li>";
    text += "</ul><h4 color=\"darkorange\">Unused textures</h4><ul>";
    for (const auto& [key, descriptor] : m_Unused)
    {
        // Atlas images are build products, not textures anyone forgot. Stored
        // paths may use either separator.
        std::string path = fileSystem->GetFilePath(key);
        std::replace(path.begin(), path.end(), '\\', '/');
        if (fileSystem->FileExists(key) && path.find("/atlas/") == std::string::npos)
            text += "<li>" + key + "</li>";
    }
    text += "</ul><h4 color=\"green\">Used textures</h4><ul>";
    for (const auto& [key, descriptor] : m_Used)
        text += "<li>" + key + "</li>";
    text += "</ul>";
    report->WriteRaw(text);
    report->Close();
}
} // namespace ox
