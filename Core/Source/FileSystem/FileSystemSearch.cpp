// Building the file map: the root paths, the search directories, the
// packages, the loose folders and the project file.

#include "Config/IConfig.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/FileSystemIterator.h"
#include "FileSystem/IFileSystemLoadInfo.h"
#include "FileSystem/PackageLoader.h"
#include "FileSystemPaths.h"
#include "IO/FileFactories.h"
#include "IO/FileStream.h"
#include "IO/StreamFactories.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <deque>

namespace ox
{
// One build of the file map: what it fills, beside the live state.
struct CFileSystem::SSearch
{
    CFileDescMap& m_Map;
    PackageMap m_Packages;
    std::vector<std::string> m_SearchDirectories;
    std::string m_ProjectFileName;
    IFileSystemReport* m_Report = nullptr;
};

namespace
{
constexpr const char* kSearchName = "ox::CFileSystem::SearchRootDirs";
constexpr const char* kMainPackageName = "Game";
constexpr const char* kLoadInfoName = "loadinfo.vellbin";
constexpr const char* kPackageMarkerName = "packageInfo.bin";
constexpr const char* kProjectFileNames[] = {"game.vellbinproj", "talvoren.vellbinproj",
                                             "talvoren.vellproject"};

bool IsFolder(const std::string& path)
{
    return Util::IsDirectory(FsPath::ToNativePath(path));
}

bool IsPackageFile(const std::string& path)
{
    return Util::FileExists(FsPath::ToNativePath(path + Vlq::kExtension));
}

// A folder that stands where a package could stand.
bool IsLoosePackage(const std::string& path)
{
    return !IsPackageFile(path) && IsFolder(path);
}

bool Contains(const std::vector<std::string>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool ContainsNoCase(const std::vector<std::string>& list, std::string_view text)
{
    return std::any_of(list.begin(), list.end(),
                       [text](const std::string& entry) { return FsPath::EqualsNoCase(entry, text); });
}

// Takes back the entry an add appended last.
void EraseLast(std::vector<std::string>& list, std::string_view text)
{
    const auto found = std::find(list.rbegin(), list.rend(), text);
    if (found != list.rend())
        list.erase(std::next(found).base());
}
} // namespace

bool CFileSystem::Initialize(bool requirePackages, bool lowResolution)
{
    m_RequirePackages = requirePackages;
    m_LowResolution = lowResolution;
    m_LastPruneTime = 0;
    std::string autoRefresh;
    m_AutoRefresh = m_Services.m_Config &&
                    m_Services.m_Config->GetString("FileSystem.AutoRefreshMap", autoRefresh) &&
                    autoRefresh == "1";
    {
        std::unique_lock lock(m_StateLock);
        m_ProjectFileName.clear();
        m_ExcludedFolderNames = {".svn", ".", ".."};
        m_ExcludedFileNames = {"Thumbs.db"};
    }
    return Rebuild(nullptr);
}

void CFileSystem::LoadRootPaths()
{
    {
        std::shared_lock lock(m_StateLock);
        if (!m_RootPaths.empty())
            return;
    }
    std::string text;
    if (!m_Services.m_Config || !m_Services.m_Config->GetString("FileSystem.RootPaths", text))
        return;
    std::vector<std::string> parts;
    // An empty part would make the executable's own folder a search directory.
    Util::Split(text, parts, ";", true, true);
    for (std::string& part : parts)
    {
        // "Game/" names the folder Game: its variants are "Game_hires", not "Game/_hires".
        while (part.size() > 1 && FsPath::IsSeparator(part.back()))
            part.pop_back();
        part = FsPath::ToEnginePath(part);
    }
    std::unique_lock lock(m_StateLock);
    m_RootPaths = std::move(parts);
}

std::string CFileSystem::GetBase()
{
    std::shared_lock lock(m_StateLock);
    return m_RootPaths.empty() ? std::string() : std::string(FsPath::DirectoryPart(m_RootPaths.front()));
}

std::string CFileSystem::GetSuffix() const
{
    return m_LowResolution.load() ? "_lores" : "_hires";
}

bool CFileSystem::RefreshMap(IFileSystemReport* report)
{
    if (!IsMainThread())
    {
        OX_LOG_ERROR("ox::CFileSystem::RefreshMap", 1, "The file map is only rebuilt on the main thread.");
        return false;
    }
    const uint32_t next = m_NextRefreshTime.load();
    if (next != 0 && int32_t(next - Now()) > 0)
        return true;
    if (report)
        report->WriteHeading("<h3>Duplicated files</h3>");
    const bool result = Rebuild(report);
    m_NextRefreshTime = Now() + kRefreshInterval;
    return result;
}

bool CFileSystem::Rebuild(IFileSystemReport* report)
{
    CFileDescMap map;
    SSearch search{map, {}, {}, {}, report};
    {
        std::shared_lock lock(m_StateLock);
        search.m_SearchDirectories = m_SearchDirectories;
    }
    LoadRootPaths();
    const bool result = SearchRootDirs(search);

    // Swapped in whole: readers see the old map or the new one.
    m_Map.Swap(map);
    {
        std::unique_lock lock(m_StateLock);
        m_Packages.swap(search.m_Packages);
        m_SearchDirectories = std::move(search.m_SearchDirectories);
        m_ProjectFileName = std::move(search.m_ProjectFileName);
    }
    // Streams still open on the old packages go on from memory copies, so the
    // old package files close with the old map, which goes here.
    DetachOpenPackageFiles();
    return result;
}

bool CFileSystem::SearchRootDirs(SSearch& search)
{
    const bool noPacks =
        search.m_Report != nullptr || ReadConfigBool("FileSystem.NoPacks", m_Services.m_NoPacks);
    const bool onlyPacks = ReadConfigBool("FileSystem.OnlyPacks", false);
    const std::string suffix = GetSuffix();
    IFileSystemLoadInfo* loadInfo = m_Services.m_LoadInfo.get();
    const std::string base = GetBase();

    if (!noPacks)
    {
        OX_LOG_INFO(kSearchName, 0, "Loading packages:");
        const std::string mainPackage = base + kMainPackageName;
        std::shared_ptr<CPackageLoader> main;
        if (!IsLoosePackage(mainPackage))
            main = TryToAddPackage(mainPackage, false, search.m_Map);
        if (!main)
        {
            OX_LOG_INFO(kSearchName, 0, "Main loose package loaded: %s", kMainPackageName);
            if (loadInfo)
            {
                if (std::shared_ptr<IStreamReader> reader =
                        Util::CreateFileReader(FsPath::Join(mainPackage, kLoadInfoName)))
                    loadInfo->Load(reader);
            }
        }
        else
        {
            search.m_Packages[mainPackage] = main;
            OX_LOG_INFO(kSearchName, 0, "Main package loaded: %s%s", kMainPackageName, Vlq::kExtension);
            SFileDesc desc;
            if (loadInfo && search.m_Map.Find(kLoadInfoName, desc))
            {
                if (std::shared_ptr<IStream> stream = OpenMapped(desc))
                    loadInfo->Load(Util::CreateStreamReader(stream, true));
            }
        }
    }

    FillLanguageList(base);
    PickLanguage();
    const std::string language = GetLanguage();

    const bool loadInfoValid = loadInfo && loadInfo->IsValid();
    SLoadInfoPackages listed;
    if (loadInfoValid)
        loadInfo->GetPackages(listed);
    const bool useLoadInfo = loadInfoValid && !listed.m_Packages.empty();

    std::vector<std::string> rootPaths;
    std::vector<std::string> extraDirectories;
    std::vector<std::string> extraLocalized;
    {
        std::shared_lock lock(m_StateLock);
        rootPaths = m_RootPaths;
        extraDirectories = m_ExtraSearchDirectories;
        extraLocalized = m_ExtraLocalizedDirectories;
    }

    std::vector<std::string>& directories = search.m_SearchDirectories;
    if (!useLoadInfo)
    {
        std::vector<std::string> candidates;
        for (const std::string& root : rootPaths)
        {
            candidates.push_back(root);
            candidates.push_back(root + suffix);
            candidates.push_back(root + "_" + language);
            candidates.push_back(root + suffix + "_" + language);
        }
        candidates.insert(candidates.end(), extraDirectories.begin(), extraDirectories.end());
        // A package without a folder of its name counts as well: otherwise a
        // data set of packages alone would never load past the main package.
        std::vector<std::string> kept;
        for (const std::string& candidate : candidates)
        {
            if (IsFolder(candidate) || (!noPacks && IsPackageFile(candidate)))
                kept.push_back(candidate);
        }
        if (kept != directories)
        {
            OX_LOG_INFO(kSearchName, 0, "Adding search directories:");
            for (const std::string& directory : kept)
            {
                if (!Contains(directories, directory))
                    OX_LOG_INFO(kSearchName, 0, "  %s", Util::ToOsPath(directory).c_str());
            }
            if (std::any_of(directories.begin(), directories.end(),
                            [&kept](const std::string& directory) { return !Contains(kept, directory); }))
            {
                OX_LOG_INFO(kSearchName, 0, "Removing search directories:");
                for (const std::string& directory : directories)
                {
                    if (!Contains(kept, directory))
                        OX_LOG_INFO(kSearchName, 0, "  %s", Util::ToOsPath(directory).c_str());
                }
            }
            directories = std::move(kept);
        }
        directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
    }
    else
    {
        directories.clear();
        for (const std::string& package : listed.m_Packages)
            directories.push_back(base + FsPath::ToEnginePath(package));
        for (const std::string& package : listed.m_GamePartPackages)
            directories.push_back(base + FsPath::ToEnginePath(package));
        for (const std::string& package : listed.m_LocPackages)
            directories.push_back(base + FsPath::ToEnginePath(package) + "_" + language);
        for (const std::string& package : listed.m_GamePartLocPackages)
            directories.push_back(base + FsPath::ToEnginePath(package) + "_" + language);
        directories.insert(directories.end(), extraDirectories.begin(), extraDirectories.end());
        for (const std::string& directory : extraLocalized)
            directories.push_back(directory + "_" + language);
    }

    if (!noPacks)
    {
        OX_LOG_INFO(kSearchName, 0, "Loading packages:");
        for (const std::string& directory : directories)
        {
            if (search.m_Packages.count(directory) != 0 || IsLoosePackage(directory))
                continue;
            if (std::shared_ptr<CPackageLoader> package = TryToAddPackage(directory, false, search.m_Map))
            {
                search.m_Packages[directory] = package;
                OX_LOG_INFO(kSearchName, 0, "  %s%s", std::string(FsPath::BaseName(directory)).c_str(),
                            Vlq::kExtension);
            }
        }
        if (onlyPacks || m_RequirePackages.load())
        {
            const std::string main = kMainPackageName;
            const std::vector<std::string> obligatory = {main, main + suffix, main + "_" + language,
                                                         main + suffix + "_" + language};
            for (const std::string& directory : directories)
            {
                if (search.m_Packages.count(directory) != 0 || IsLoosePackage(directory))
                    continue;
                const std::string name(FsPath::BaseName(directory));
                if (loadInfoValid || Contains(obligatory, name))
                {
                    OX_LOG_ERROR(kSearchName, 0, "Obligatory package %s was not found.", name.c_str());
                    SetLastError("no_packs");
                    return false;
                }
            }
        }
    }

    if (!onlyPacks)
    {
        for (const std::string& directory : directories)
            AddFilesFromDir(directory, search);
    }

    for (const char* name : kProjectFileNames)
    {
        if (search.m_Map.Contains(name))
        {
            search.m_ProjectFileName = name;
            return true;
        }
    }
    search.m_Map.ForEach(
        [&search](const SFileDesc& desc)
        {
            const std::string_view key = desc.m_Key;
            if (key.find(".vellbinproj") == std::string_view::npos &&
                key.find(".vellproject") == std::string_view::npos)
                return true;
            search.m_ProjectFileName = desc.GetName();
            return false;
        });
    return true;
}

void CFileSystem::AddFilesFromDir(const std::string& folder, SSearch& search)
{
    std::vector<std::string> excludedFolders;
    std::vector<std::string> excludedFiles;
    {
        std::shared_lock lock(m_StateLock);
        excludedFolders = m_ExcludedFolderNames;
        excludedFiles = m_ExcludedFileNames;
    }

    std::deque<std::string> work{folder};
    while (!work.empty())
    {
        const std::string directory = std::move(work.front());
        work.pop_front();
        CFileSystemIterator entries(directory);
        while (const SFileSystemEntry* entry = entries.Next())
        {
            const std::string& name = entry->m_Name;
            if (entry->m_IsFolder)
            {
                if (!ContainsNoCase(excludedFolders, name))
                    work.push_back(FsPath::Join(directory, name));
                continue;
            }
            if (ContainsNoCase(excludedFiles, name))
                continue;
            const std::string path = FsPath::Join(directory, name);
            SFileDesc existing;
            if (search.m_Map.Find(name, existing))
            {
                OX_LOG_ERROR("ox::CFileSystem::AddFilesFromDir", 1,
                             "File \"%s\" is duplicate found at \"%s\". Original file is located at \"%s\".",
                             name.c_str(), Util::ToOsPath(path).c_str(),
                             Util::ToOsPath(existing.m_Path).c_str());
                if (search.m_Report)
                    search.m_Report->WriteLine("<b>" + name + "</b>: " + path + ", " + existing.m_Path +
                                               "</br>");
                // The later file wins, unless its path cannot be mapped (Add
                // below logs that): then the earlier one stays.
                if (path.size() < kMaxFilePath)
                    search.m_Map.Erase(name);
            }
            search.m_Map.Add(path, entry->m_Size, nullptr, 0);
            if (search.m_ProjectFileName.empty() && name.find("vellproject") != std::string::npos)
                search.m_ProjectFileName = name;
        }
    }
}

bool CFileSystem::AddRootDirInGame(std::string_view name, bool localized, bool absolute, bool optional)
{
    const std::string root = absolute ? FsPath::ToEnginePath(name) : GetBase() + FsPath::ToEnginePath(name);
    std::string path = root;
    const std::string language = GetLanguage();
    {
        std::unique_lock lock(m_StateLock);
        if (localized ? Contains(m_ExtraLocalizedDirectories, path) : Contains(m_SearchDirectories, path))
            return true;
        if (localized)
        {
            m_ExtraLocalizedDirectories.push_back(path);
            path += "_" + language;
        }
        else
        {
            m_ExtraSearchDirectories.push_back(path);
        }
        m_SearchDirectories.push_back(path);
    }
    const bool onlyPacks = ReadConfigBool("FileSystem.OnlyPacks", false);
    const std::string nameText(name);

    bool added = false;
    if (!IsLoosePackage(path))
    {
        if (std::shared_ptr<CPackageLoader> package = TryToAddPackage(path, false, m_Map))
        {
            std::unique_lock lock(m_StateLock);
            m_Packages[path] = package;
            added = true;
        }
        if (added)
            OX_LOG_INFO("ox::CFileSystem::AddRootDirInGame", 1, "Package added to file system: %s",
                        nameText.c_str());
    }
    if (!onlyPacks && Util::CanOpenFile(FsPath::Join(path, kPackageMarkerName)))
    {
        SSearch live{m_Map, {}, {}, GetProjectFileName(), nullptr};
        AddFilesFromDir(path, live);
        {
            std::unique_lock lock(m_StateLock);
            m_ProjectFileName = std::move(live.m_ProjectFileName);
        }
        OX_LOG_INFO("ox::CFileSystem::AddRootDirInGame", 1, "Loose package added to file system: %s",
                    nameText.c_str());
        added = true;
    }
    if (optional || added)
        return true;
    // A failed add leaves no trace: otherwise a retry once the package has
    // arrived would find the path listed and answer true without mapping it.
    {
        std::unique_lock lock(m_StateLock);
        EraseLast(localized ? m_ExtraLocalizedDirectories : m_ExtraSearchDirectories, root);
        EraseLast(m_SearchDirectories, path);
    }
    OX_LOG_ERROR("ox::CFileSystem::AddRootDirInGame", 0, "Added package %s was not found.", nameText.c_str());
    SetLastError("no_packs");
    return false;
}

void CFileSystem::AddSearchDirectory(std::string_view path, bool refresh)
{
    const std::string directory = FsPath::ToEnginePath(path);
    {
        std::unique_lock lock(m_StateLock);
        if (!Contains(m_ExtraSearchDirectories, directory))
            m_ExtraSearchDirectories.push_back(directory);
    }
    if (refresh)
        RefreshMap(nullptr);
}

void CFileSystem::RemoveSearchDirectory(std::string_view path, bool refresh)
{
    const std::string directory = FsPath::ToEnginePath(path);
    {
        std::unique_lock lock(m_StateLock);
        std::erase(m_ExtraSearchDirectories, directory);
    }
    if (refresh)
        RefreshMap(nullptr);
}
} // namespace ox
