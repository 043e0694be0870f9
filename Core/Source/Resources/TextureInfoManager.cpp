#include "Resources/TextureInfoManager.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "ImageParser/VellImageParser.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <regex>
#include <set>

namespace ox
{
namespace
{
// Variant kinds of file-name properties: one name, and a list of names.
constexpr uint32_t kFileNameKind = 12;
constexpr uint32_t kFileNameListKind = 12 | 0x80;
// Flag of fields that hold a texture name.
constexpr uint32_t kTextureFieldFlag = 0x20000;

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The part after the last '/' or '\'.
std::string_view BareFileName(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string UpToLastDot(const std::string& text)
{
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

const std::array<std::regex, 8>& TexturePatterns()
{
    // One or more characters that cannot belong to a folder part or to a
    // name Windows refuses, a full stop and the extension.
    static const std::array<std::regex, 8> patterns = {
        std::regex(R"([^\\/:\*\?"<>\|]+[.]png)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]jpg)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]jpeg)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]dds)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]bmp)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]ogv)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]webm)", std::regex::ECMAScript),
        std::regex(R"([^\\/:\*\?"<>\|]+[.]ostramovie)", std::regex::ECMAScript),
    };
    return patterns;
}

// The classes of project entries, in the order the hierarchy phase walks them.
std::array<const CClassTypeInfo*, 5> EntryClasses()
{
    return {CProject_Location::GetStaticTypeInfoRaw(), CProject_HUD::GetStaticTypeInfoRaw(),
            CProject_InGameMenu::GetStaticTypeInfoRaw(), CProject_Hierarchy::GetStaticTypeInfoRaw(),
            CProject_CutScene::GetStaticTypeInfoRaw()};
}

std::string EntryGroupName(const CProject_Hierarchy& entry)
{
    const CClassTypeInfo* type = entry.GetTypeInfoRaw();
    if (type == CProject_HUD::GetStaticTypeInfoRaw() || type == CProject_InGameMenu::GetStaticTypeInfoRaw())
        return "hud";
    if (type == CProject_CutScene::GetStaticTypeInfoRaw())
        return "cutscene." + entry.GetNameAbsolute();
    return entry.GetNameAbsolute();
}

std::string ChildGroupName(const CProject_Hierarchy& child)
{
    if (const auto* zoom = ostra_dynamic_cast<CProject_Zoom>(&child))
    {
        if (zoom->UsesOwnResGroup())
            return zoom->GetNameAbsolute();
        if (!Contains(LowerAscii(zoom->GetName()), "poe") && zoom->GetParentRaw() != nullptr)
            return zoom->GetParentRaw()->GetNameAbsolute();
    }
    return child.GetNameAbsolute();
}

std::weak_ptr<CTextureInformationManager>& InstanceSlot()
{
    static std::weak_ptr<CTextureInformationManager> instance;
    return instance;
}
} // namespace

void TextureDescriptor::AddUsage(const std::string& group)
{
    if (std::find(m_UsedIn.begin(), m_UsedIn.end(), group) == m_UsedIn.end())
        m_UsedIn.push_back(group);
}

void TextureDescriptor::AddObject(const std::string& absoluteName)
{
    if (std::find(m_Objects.begin(), m_Objects.end(), absoluteName) == m_Objects.end())
        m_Objects.push_back(absoluteName);
}

CTextureInformationManager::CTextureInformationManager(STextureInfoServices services)
    : m_Services(std::move(services))
{
}

CTextureInformationManager::~CTextureInformationManager() = default;

std::shared_ptr<CTextureInformationManager> CTextureInformationManager::GetInstance()
{
    std::shared_ptr<CTextureInformationManager> live = InstanceSlot().lock();
    if (!live)
    {
        live = std::make_shared<CTextureInformationManager>();
        InstanceSlot() = live;
    }
    return live;
}

IFileSystem* CTextureInformationManager::FileSystem() const
{
    return m_Services.m_FileSystem ? m_Services.m_FileSystem : HierarchyServices().m_FileSystem;
}

// ---- Listeners and progress --------------------------------------------------------

void CTextureInformationManager::AddListener(ITextureInformationListener* listener)
{
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void CTextureInformationManager::RemoveListener(ITextureInformationListener* listener)
{
    auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found != m_Listeners.end())
        m_Listeners.erase(found);
}

void CTextureInformationManager::RemoveAllListeners()
{
    m_Listeners.clear();
}

void CTextureInformationManager::ReportProgress()
{
    const float percent = (m_FileSystemProgress * 0.1f + m_HierarchyProgress * 0.8f +
                           m_FinalizingProgress * 0.05f + m_SynchronizingProgress * 0.1f) *
                          100.0f;
    if (percent > 1.0f && percent < 99.0f && percent - m_LastReportedPercent < 1.0f)
        return;
    for (ITextureInformationListener* listener : m_Listeners)
    {
        if (listener)
            listener->OnProgress(percent);
    }
    m_LastReportedPercent = percent;
}

void CTextureInformationManager::SendMessage(const std::string& message)
{
    for (ITextureInformationListener* listener : m_Listeners)
    {
        if (listener)
            listener->OnMessage(message);
    }
}

void CTextureInformationManager::NotifyStarted()
{
    for (ITextureInformationListener* listener : m_Listeners)
    {
        if (listener)
            listener->OnStarted();
    }
    m_LastReportedPercent = 0.0f;
    m_FileSystemProgress = m_HierarchyProgress = m_FinalizingProgress = m_SynchronizingProgress = 0.0f;
    ReportProgress();
}

void CTextureInformationManager::NotifyFinished()
{
    for (ITextureInformationListener* listener : m_Listeners)
    {
        if (listener)
            listener->OnFinished();
    }
    ReportProgress();
}

// ---- Queries -------------------------------------------------------------------------

void CTextureInformationManager::GetUsedTextures(std::vector<std::shared_ptr<TextureDescriptor>>& out) const
{
    for (const auto& [key, descriptor] : m_Used)
        out.push_back(descriptor);
}

void CTextureInformationManager::Reset()
{
    m_FileSystemProgress = m_HierarchyProgress = m_FinalizingProgress = m_SynchronizingProgress = 0.0f;
    m_LastReportedPercent = 0.0f;
    m_Listeners.clear();
    m_AllTextures.clear();
    m_Used.clear();
    m_Unused.clear();
    m_Missing.clear();
    m_Visited.clear();
    m_MissingMessages.clear();
    m_ProjectHierarchy.reset();
    m_Project.reset();
    m_LoadedResources.reset();
}

int32_t CTextureInformationManager::GetTextureState(std::string_view name) const
{
    const std::string key = LowerAscii(name);
    if (m_Missing.count(key))
        return TU_MISSING;
    if (m_Used.count(key))
        return TU_USED;
    if (m_Unused.count(key))
        return TU_UNUSED;
    return TU_MISSING;
}

std::shared_ptr<TextureDescriptor>
CTextureInformationManager::GetTextureDescriptor(std::string_view name) const
{
    const std::string key = LowerAscii(name);
    for (const TextureMap* map : {&m_Missing, &m_Used, &m_Unused})
    {
        auto found = map->find(key);
        if (found != map->end())
            return found->second;
    }
    return nullptr;
}

bool CTextureInformationManager::IsTextureFileName(std::string_view key)
{
    for (const std::regex& pattern : TexturePatterns())
    {
        if (std::regex_match(key.begin(), key.end(), pattern))
            return true;
    }
    return false;
}

// ---- Gathering ---------------------------------------------------------------------------

bool CTextureInformationManager::GatherTextureInformation(const std::shared_ptr<CHierarchy>& project)
{
    m_ProjectHierarchy = project;
    m_Project.reset();
    if (project)
    {
        std::shared_ptr<CHierarchyObject> root = project->GetRoot();
        if (ostra_dynamic_cast<CProject>(root.get()))
            m_Project = root;
    }
    m_AllTextures.clear();
    GatherFromFileSystem();
    GatherFromHierarchies();
    FinalizeTextureInformation();

    m_MissingMessages.clear();
    for (const auto& [key, descriptor] : m_Missing)
        m_MissingMessages.push_back("Missing texture: \"" + key + "\"!");
    return m_MissingMessages.empty();
}

void CTextureInformationManager::GatherFromFileSystem()
{
    m_FileSystemProgress = 0.0f;
    ReportProgress();
    SendMessage("Gathering data from filesystem...");
    IFileSystem* fileSystem = FileSystem();
    if (fileSystem)
        fileSystem->RefreshMap(nullptr);
    m_FileSystemProgress = 0.3f;
    ReportProgress();
    m_FileSystemProgress = 0.5f;
    ReportProgress();

    std::vector<SFoundFile> files;
    if (fileSystem)
    {
        fileSystem->FindFilesByExtension({"png", "dds", "jpg", "jpeg", "bmp", "ogv", "webm", "ostramovie"},
                                         files, true);
    }
    m_FileSystemProgress = 0.8f;
    ReportProgress();

    for (const SFoundFile& file : files)
    {
        // Keyed like references: by the file name alone. The stored path may
        // lie in a folder; keyed by it, a file would never meet its references.
        const std::string name(BareFileName(file.m_Path));
        const std::string key = LowerAscii(name);
        std::shared_ptr<TextureDescriptor>& descriptor = m_AllTextures[key];
        if (!descriptor)
        {
            descriptor = std::make_shared<TextureDescriptor>(name);
            descriptor->m_Exists = true;
            descriptor->m_FileSize = file.m_Size;
            descriptor->m_SearchDirectory = fileSystem->GetRootOfFile(name);
        }
        else
        {
            descriptor->m_Exists = true;
        }
    }
    m_FileSystemProgress = 1.0f;
    ReportProgress();
}

void CTextureInformationManager::GatherFromHierarchies()
{
    m_HierarchyProgress = 0.0f;
    ReportProgress();
    SendMessage("Gathering data from hierarchies...");
    m_Visited.clear();

    std::vector<std::shared_ptr<CHierarchyObjectCollection>> collections;
    size_t total = 0;
    if (m_ProjectHierarchy)
    {
        for (const CClassTypeInfo* type : EntryClasses())
        {
            std::shared_ptr<CHierarchyObjectCollection> found = m_ProjectHierarchy->FindObjects(type);
            if (found)
            {
                total += found->GetObjects().size();
                collections.push_back(found);
            }
        }
    }

    auto visited = [this](const CProject_Hierarchy* entry)
    {
        return std::any_of(m_Visited.begin(), m_Visited.end(),
                           [entry](const std::shared_ptr<CProject_Hierarchy>& seen)
                           { return seen.get() == entry; });
    };

    size_t k = 0;
    for (const std::shared_ptr<CHierarchyObjectCollection>& collection : collections)
    {
        for (const std::shared_ptr<CHierarchyObject>& object : collection->GetObjects())
        {
            auto entry = std::static_pointer_cast<CProject_Hierarchy>(
                ostra_dynamic_cast<CProject_Hierarchy>(std::static_pointer_cast<CRttiClass>(object)));
            if (!entry || visited(entry.get()))
            {
                ++k;
                continue;
            }
            m_Visited.push_back(entry);
            SendMessage("Gathering data from hierarchies... [" + std::to_string(k) + "/" +
                        std::to_string(total) + "]");
            GatherFromProjectEntry(*entry, EntryGroupName(*entry));
            // A snapshot: loading hierarchies must not disturb the walk.
            const std::vector<CHierarchyObject*> children = entry->GetChildren();
            for (CHierarchyObject* child : children)
            {
                auto* childEntry = ostra_dynamic_cast<CProject_Hierarchy>(child);
                if (!childEntry || visited(childEntry))
                    continue;
                auto shared = std::static_pointer_cast<CProject_Hierarchy>(childEntry->GetSelf());
                if (!shared)
                    continue;
                m_Visited.push_back(shared);
                GatherFromProjectEntry(*shared, ChildGroupName(*shared));
            }
            ++k;
            m_HierarchyProgress = static_cast<float>(k) / static_cast<float>(total);
            ReportProgress();
        }
    }

    if (m_ProjectHierarchy)
        GatherFromHierarchy(*m_ProjectHierarchy, "project");
    m_Visited.clear();
    m_HierarchyProgress = 1.0f;
    ReportProgress();
}

void CTextureInformationManager::GatherFromProjectEntry(CProject_Hierarchy& entry, const std::string& group)
{
    const std::string fileName = entry.GetFileName();
    if (entry.IsNoResGroup() || fileName.empty())
        return;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(fileName, true, false);
    // A file that does not load leaves the hierarchy empty; gathering goes on.
    hierarchy->Load(fileName, true);
    GatherFromHierarchy(*hierarchy, group);
    hierarchy->Finalize(1);
}

void CTextureInformationManager::GatherFromHierarchy(CHierarchy& hierarchy, const std::string& group)
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    hierarchy.GetAllObjects(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (!object)
            continue;
        const size_t count = object->GetPropertyCount();
        for (size_t i = 0; i < count; ++i)
        {
            std::shared_ptr<CClassField> field = object->GetPropertyField(i);
            if (!field)
                continue;
            const bool textureField = (field->GetFlags() & kTextureFieldFlag) != 0;
            const bool hitMap = field->GetName() == "Hitmap file";
            const CRttiClass* self = object.get();
            if (field->GetVariantKind() == kFileNameKind)
            {
                std::string text;
                if (field->ToString(self, text) && !text.empty())
                    AddTextureForProperty(group, *object, text, hitMap, textureField);
            }
            else if (field->GetVariantKind() == kFileNameListKind)
            {
                const uint32_t elements = field->GetElementCount(self);
                for (uint32_t e = 0; e < elements; ++e)
                {
                    std::string text;
                    if (field->GetElementString(self, e, text) && !text.empty())
                        AddTextureForProperty(group, *object, text, hitMap, textureField);
                }
            }
        }
    }
}

bool CTextureInformationManager::GatherFileTextures(const std::string& fileName,
                                                    std::vector<std::string>& out) const
{
    if (m_Services.m_GatherTextures)
        return m_Services.m_GatherTextures(fileName, out);
    if (!Contains(fileName, ".vellimage"))
        return false;
    IFileSystem* fileSystem = FileSystem();
    if (!fileSystem)
        return false;
    // The parser keeps the file system only for the call.
    CVellImageParser parser(std::shared_ptr<IFileSystem>(fileSystem, [](IFileSystem*) {}));
    if (!parser.Load(fileName))
        return false;
    out = parser.GetSources();
    return true;
}

void CTextureInformationManager::AddTextureForProperty(const std::string& groupName, CHierarchyObject& object,
                                                       const std::string& original, bool hitMap,
                                                       bool textureField)
{
    std::string group = groupName;
    if (const CRTTISystem* rtti = CRTTISystem::Get())
    {
        std::shared_ptr<CClassTypeInfo> item = rtti->FindTypeByName(std::string_view("CItem"), true);
        if (item && object.IsType(item.get()))
            group = "items";
    }
    const std::string text = LowerAscii(original);
    const std::string absoluteName = object.GetNameAbsolute();

    auto record = [&](const std::string& name, const std::string& useGroup)
    {
        std::shared_ptr<TextureDescriptor> descriptor = AddTexture(name, useGroup);
        if (descriptor)
        {
            ApplySceneFactor(object, *descriptor);
            descriptor->AddObject(absoluteName);
        }
    };
    auto distinctTextures = [&](std::set<std::string>& out)
    {
        std::vector<std::string> list;
        if (!GatherFileTextures(text, list))
            return false;
        out.insert(list.begin(), list.end());
        return true;
    };

    if (Contains(text, ".vellimage"))
    {
        std::set<std::string> names;
        if (distinctTextures(names))
        {
            for (const std::string& name : names)
                record(name, group);
        }
    }
    else if (Contains(text, ".ostraeffect") || Contains(text, ".vell_effect"))
    {
        std::set<std::string> names;
        if (distinctTextures(names))
        {
            for (const std::string& name : names)
            {
                if (Contains(name, ".dds"))
                {
                    OX_LOG_ERROR("ox::CTextureInformationManager::AddTextureForProperty", 2,
                                 "Effect texture shoud not be in dds format %s", name.c_str());
                    continue;
                }
                record(name, UpToLastDot(name));
            }
        }
    }
    else if (Contains(text, ".ostramovie"))
    {
        record(text, group);
    }
    else if (Contains(text, ".ogv") || Contains(text, ".webm"))
    {
        const std::string candidate = UpToLastDot(text) + ".ostramovie";
        IFileSystem* fileSystem = FileSystem();
        record(fileSystem && fileSystem->FileExists(candidate) ? candidate : text, group);
    }
    else if (Contains(text, ".lipchar"))
    {
        std::vector<std::string> textures;
        if (m_Services.m_LipCharacterTextures && m_Services.m_LipCharacterTextures(text, textures))
        {
            for (const std::string& name : textures)
                record(name, group);
        }
    }
    else
    {
        std::shared_ptr<TextureDescriptor> descriptor = AddTexture(text, group);
        if (descriptor)
        {
            descriptor->m_TextureField = textureField;
            descriptor->AddObject(absoluteName);
            if (hitMap)
                descriptor->m_HitMap = true;
            ApplySceneFactor(object, *descriptor);
        }
    }
}

std::shared_ptr<TextureDescriptor> CTextureInformationManager::AddTexture(const std::string& name,
                                                                          const std::string& group)
{
    const std::string key = Util::ToLowerUtf8(name);
    if (!IsTextureFileName(key))
        return nullptr;
    std::shared_ptr<TextureDescriptor>& descriptor = m_AllTextures[key];
    if (!descriptor)
        descriptor = std::make_shared<TextureDescriptor>(name);
    descriptor->AddUsage(group);
    return descriptor;
}

void CTextureInformationManager::ApplySceneFactor(const CHierarchyObject& object,
                                                  TextureDescriptor& descriptor) const
{
    const CRTTISystem* rtti = CRTTISystem::Get();
    std::shared_ptr<CClassTypeInfo> sceneType =
        rtti ? rtti->FindTypeByName(std::string_view("CBaseScene2D"), false) : nullptr;
    if (!sceneType)
        return;
    for (const CHierarchyObject* current = &object; current; current = current->GetParentRaw())
    {
        if (current->IsType(sceneType.get()))
        {
            descriptor.m_SceneDownscaleFactor =
                m_Services.m_SceneDownscaleFactor ? m_Services.m_SceneDownscaleFactor(*current) : 1.0f;
            return;
        }
    }
}

void CTextureInformationManager::FinalizeTextureInformation()
{
    m_FinalizingProgress = 0.0f;
    ReportProgress();
    SendMessage("Finalizing texture informations...");
    m_Used.clear();
    m_Missing.clear();
    m_Unused.clear();
    size_t i = 0;
    const size_t count = m_AllTextures.size();
    for (const auto& [key, descriptor] : m_AllTextures)
    {
        if (descriptor)
        {
            const bool used = !descriptor->m_UsedIn.empty();
            if (descriptor->m_Exists && used)
                m_Used[key] = descriptor;
            else if (!descriptor->m_Exists && used)
                m_Missing[key] = descriptor;
            else if (descriptor->m_Exists)
                m_Unused[key] = descriptor;
        }
        m_FinalizingProgress = static_cast<float>(i) / static_cast<float>(count);
        ReportProgress();
        ++i;
    }
    m_FinalizingProgress = 1.0f;
    ReportProgress();
}
} // namespace ox
