#include "Resources/ResourceInfoManager.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "IO/FileStream.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Localization/DictionaryXml.h"
#include "Localization/ILocaleSystem.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "Resources/UsedTextureList.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_set>

namespace ox
{
namespace
{
constexpr const char* kGatherFunction = "ox::CResourceInformationManager::GatherSoundsAndVoices";
constexpr const char* kResolveFunction = "ox::CResourceInformationManager::ResolveFilename";
constexpr const char* kItemsFunction = "ox::CResourceInformationManager::WriteItemsReport";

constexpr int32_t kStateUsed = 0;
constexpr int32_t kStateMissing = 2;
constexpr uint32_t kFinalizeReason = 1;
constexpr uint32_t kReportFlags = WRITE_STREAM_OUTSIDE_ROOTDIRS;
constexpr uint32_t kPictureFlags = WRITE_STREAM_OUTSIDE_ROOTDIRS | WRITE_STREAM_ALLOW_DUPLICATE_IN_ROOTS;

constexpr const char* kItemsHeader =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body><table "
    "border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n";
constexpr const char* kItemsFooter = "</table></body></html>";
constexpr const char* kTextCellStart = "<Data ss:Type=\"String\">";
constexpr const char* kTextCellEnd = "</Data>";
// The game's own messages, always part of the used texts.
constexpr const char* kGameMessageKeys[] = {"GAME_TITLE", "GAME_TITLE_SE", "GAME_ALREADY_RUN",
                                            "CORRUPTED_DATA"};

std::mutex g_InstanceLock;
std::weak_ptr<CResourceInformationManager> g_Instance;
const CResourceInformationManager* g_InstanceRaw = nullptr;

std::shared_ptr<CClassTypeInfo> FindClass(std::string_view name)
{
    CRTTISystem* rtti = CRTTISystem::Get();
    return rtti ? rtti->FindTypeByName(name, true) : nullptr;
}

std::shared_ptr<CHierarchyObjectCollection> FindInSubtree(const CHierarchyObject& root,
                                                          std::string_view className)
{
    std::shared_ptr<CClassTypeInfo> type = FindClass(className);
    return type ? root.FindChildrenOfType(type.get()) : nullptr;
}

void Write(IStreamWriter& writer, const std::string& text)
{
    writer.WriteRaw(text);
}

std::string SongFileName(const CHierarchyObject& song, bool cafPlatform)
{
    std::string name = CHierarchy::GetPropertyByName(song, "Filename");
    if (cafPlatform && name.find(".ogg") != std::string::npos)
        name.replace(name.size() - 3, 3, "caf");
    return name;
}
} // namespace

std::shared_ptr<CResourceInformationManager>
CResourceInformationManager::Create(SResourceInfoServices services)
{
    auto manager = std::make_shared<CResourceInformationManager>(std::move(services));
    std::lock_guard<std::mutex> lock(g_InstanceLock);
    g_Instance = manager;
    g_InstanceRaw = manager.get();
    return manager;
}

std::shared_ptr<CResourceInformationManager> CResourceInformationManager::GetInstance()
{
    std::lock_guard<std::mutex> lock(g_InstanceLock);
    return g_Instance.lock();
}

CResourceInformationManager::CResourceInformationManager(SResourceInfoServices services)
    : m_Services(std::move(services))
{
}

CResourceInformationManager::~CResourceInformationManager()
{
    // Only the stored manager empties the variable: a manager that was
    // replaced meanwhile leaves its successor in place.
    std::lock_guard<std::mutex> lock(g_InstanceLock);
    if (g_InstanceRaw == this)
    {
        g_Instance.reset();
        g_InstanceRaw = nullptr;
    }
}

int32_t CResourceInformationManager::GetResourceState(std::string_view name) const
{
    return m_UsedResources.find(name) != m_UsedResources.end() ? kStateUsed : kStateMissing;
}

bool CResourceInformationManager::IsResourceUsed(std::string_view name) const
{
    return GetResourceState(name) == kStateUsed;
}

void CResourceInformationManager::GatherResourceInformation(std::string_view projectFile)
{
    GatherSoundsAndVoices(projectFile, true, true, true);
}

std::shared_ptr<CHierarchyObject>
CResourceInformationManager::LoadProject(std::string_view projectFile,
                                         std::shared_ptr<CHierarchy>& keepAlive) const
{
    if (m_Services.m_LoadProject)
        return m_Services.m_LoadProject(projectFile);
    std::shared_ptr<CClassTypeInfo> projectClass = FindClass("CProject");
    if (!projectClass)
        return nullptr;
    keepAlive = CHierarchy::Create("", true, true);
    if (keepAlive->Load(projectFile, true))
    {
        std::shared_ptr<CHierarchyObjectCollection> projects = keepAlive->FindObjects(projectClass.get());
        if (projects && projects->GetCount() == 1)
            return projects->GetObject(0);
    }
    keepAlive->Finalize(kFinalizeReason);
    keepAlive.reset();
    return nullptr;
}

void CResourceInformationManager::GatherSoundsAndVoices(std::string_view projectFile, bool writeItemsReport,
                                                        bool copyItemPictures, bool writeSoundsAndTextsReport)
{
    OX_LOG_INFO(kGatherFunction, 1, "Gathering sounds and voices");
    std::shared_ptr<CHierarchy> loadedProject;
    std::shared_ptr<CHierarchyObject> project = LoadProject(projectFile, loadedProject);
    if (!project)
        return;

    IFileSystem* fileSystem = m_Services.m_FileSystem.get();
    std::vector<std::string> sounds;
    std::vector<std::string> textKeys;
    std::vector<std::string> itemNames;
    std::vector<std::string> itemPictures;

    if (std::shared_ptr<CHierarchyObjectCollection> entries = FindInSubtree(*project, "CProject_Hierarchy"))
    {
        for (const std::shared_ptr<CHierarchyObject>& entry : entries->GetObjects())
        {
            if (!entry)
                continue;
            std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("", true, true);
            const std::string file = CHierarchy::GetPropertyByName(*entry, "Filename");
            OX_LOG_INFO(kGatherFunction, 1, "Hierarchy: %s", file.c_str());
            hierarchy->Load(file, true);
            if (CHierarchyObject* root = hierarchy->GetRootRaw())
            {
                CHierarchy::GatherSoundsAndTexts(*root, fileSystem, sounds, textKeys);
                CHierarchy::GatherHOItems(*root, itemNames, itemPictures);
            }
            hierarchy->Finalize(kFinalizeReason);
            m_UsedResources.insert(sounds.begin(), sounds.end());
            sounds.clear();
        }
    }

    std::shared_ptr<CHierarchy> projectHierarchy = project->GetHierarchy();
    if (!projectHierarchy)
        return;
    if (CHierarchyObject* root = projectHierarchy->GetRootRaw())
        CHierarchy::GatherSoundsAndTexts(*root, fileSystem, sounds, textKeys);
    m_UsedResources.insert(sounds.begin(), sounds.end());
    if (std::shared_ptr<CHierarchyObjectCollection> songs = FindInSubtree(*project, "CProject_Song"))
    {
        for (const std::shared_ptr<CHierarchyObject>& song : songs->GetObjects())
        {
            std::string file = song ? SongFileName(*song, m_Services.m_CafMusicPlatform) : std::string();
            if (!file.empty())
                m_UsedResources.insert(std::move(file));
        }
    }
    projectHierarchy->Finalize(kFinalizeReason);
    if (writeItemsReport)
        WriteItemsReport(itemNames, itemPictures, copyItemPictures);
    if (writeSoundsAndTextsReport)
        WriteSoundsAndTextsReport(textKeys);
}

std::string CResourceInformationManager::PictureFileName(std::string_view picture)
{
    const size_t slash = picture.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? picture : picture.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return {};
    return std::string(name);
}

void CResourceInformationManager::CopyPicture(const std::string& picture, const std::string& fileName) const
{
    IFileSystem* fileSystem = m_Services.m_FileSystem.get();
    if (fileSystem == nullptr)
        return;
    if (fileName.empty())
    {
        // The picture name becomes part of an output path: a name that would
        // leave the images folder is not copied.
        OX_LOG_WARNING(kItemsFunction, 1, "Picture %s not copied: its name has no file name part.",
                       picture.c_str());
        return;
    }
    // Files are found by their file name alone; folders in a picture name
    // would only make it be tried as a path of its own.
    std::shared_ptr<IStreamReader> reader = fileSystem->ReadStream(fileName, false);
    if (!reader)
        return;
    std::shared_ptr<IStreamWriter> writer =
        fileSystem->WriteStream("_" + fileName, m_Services.m_ReportFolder + "images/", kPictureFlags);
    if (writer)
    {
        std::shared_ptr<IStream> source = reader->GetStream();
        std::shared_ptr<IStream> target = writer->GetStream();
        // A picture that could not be copied whole is not left half there.
        Util::FinishWrite(*writer, source && target && source->CopyTo(*target) && !source->HasFailed());
    }
    reader->Close();
}

void CResourceInformationManager::WriteItemsReport(const std::vector<std::string>& names,
                                                   const std::vector<std::string>& pictures,
                                                   bool copyPictures)
{
    IFileSystem* fileSystem = m_Services.m_FileSystem.get();
    if (fileSystem == nullptr)
        return;
    std::shared_ptr<IStreamWriter> report =
        fileSystem->WriteStream("hoItems.html", m_Services.m_ReportFolder, kReportFlags);
    if (!report)
        return;
    Write(*report, kItemsHeader);
    // The lists are parallel; a longer one has no partner for its tail.
    const size_t count = std::min(names.size(), pictures.size());
    OX_ASSERT(names.size() == pictures.size());
    std::unordered_set<std::string> written;
    for (size_t i = 0; i < count; ++i)
    {
        const std::string translation =
            m_Services.m_LocaleSystem ? m_Services.m_LocaleSystem->Translate(names[i]) : std::string();
        std::string identity = names[i] + '\t' + translation + '\t' + pictures[i] + '\n';
        if (!written.insert(std::move(identity)).second)
            continue;
        const std::string fileName = PictureFileName(pictures[i]);
        Write(*report, "<tr><td>" + names[i] + "</td><td>" + translation + "</td><td><img src=\"images/_" +
                           fileName + "\" /></td></tr>\n");
        if (copyPictures)
            CopyPicture(pictures[i], fileName);
    }
    Write(*report, kItemsFooter);
    report->Close();
}

void CResourceInformationManager::WriteSoundsAndTextsReport(std::vector<std::string>& textKeys)
{
    IFileSystem* fileSystem = m_Services.m_FileSystem.get();
    if (fileSystem == nullptr)
        return;
    if (std::shared_ptr<IStreamWriter> sounds =
            fileSystem->WriteStream("usedSoundsAndMusic.html", m_Services.m_ReportFolder, kReportFlags))
    {
        std::string text = "<h3>Used sounds and music</h3>";
        for (const std::string& name : m_UsedResources)
            text += name + "</br>";
        Write(*sounds, text);
        sounds->Close();
    }

    std::shared_ptr<IStreamReader> dictionaryReader = fileSystem->ReadStream("text.xml", false);
    if (!dictionaryReader)
        return;
    const std::string dictionary = dictionaryReader->ReadToEnd();
    dictionaryReader->Close();
    textKeys.insert(textKeys.end(), std::begin(kGameMessageKeys), std::end(kGameMessageKeys));

    // Keys in the order their cells appear in the dictionary; a key met twice
    // lands on the same position.
    std::map<size_t, std::string> found;
    for (const std::string& key : textKeys)
    {
        const size_t position = dictionary.find(kTextCellStart + key + kTextCellEnd);
        if (position != std::string::npos)
            found[position] = key;
    }

    std::shared_ptr<IStreamWriter> texts =
        fileSystem->WriteStream("usedTexts.xml", m_Services.m_ReportFolder, kReportFlags);
    if (!texts)
        return;
    DictionaryRows rows;
    ILocaleSystem* locale = m_Services.m_LocaleSystem.get();
    for (const auto& entry : found)
    {
        const std::string& key = entry.second;
        if (locale != nullptr && locale->HasKey(key))
            rows.emplace_back(key, locale->Translate(key));
    }
    WriteDictionaryXml(texts, rows);
    texts->Close();
}

void CResourceInformationManager::LoadUsedTextures(std::string_view resourcesFile)
{
    if (!m_Services.m_FileSystem)
        return;
    std::vector<std::string> keys;
    ReadUsedTextureList(*m_Services.m_FileSystem, resourcesFile, keys);
    for (const std::string& key : keys)
    {
        std::string resolved;
        ResolveFilename(key, resolved);
        m_UsedResources.insert(std::move(resolved));
        m_UsedResources.insert(key);
    }
}

void CResourceInformationManager::ResolveFilename(std::string_view name, std::string& out) const
{
    if (name.find(".ostramovie") == std::string_view::npos)
    {
        out.assign(name);
        return;
    }
    if (!m_Services.m_ResolveMovieFile || !m_Services.m_ResolveMovieFile(name, out))
        out.assign(name);
    const std::string nameText(name);
    OX_LOG_INFO(kResolveFunction, 1, "ResolveFilename %s %s", nameText.c_str(), out.c_str());
}
} // namespace ox
