// The languages the installed data offers and the one in use: the language
// picks the localised folders and packages ("Game_de", "Game_pl.vlq").

#include "Config/IConfig.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/FileSystemIterator.h"
#include "FileSystem/IFileSystemLoadInfo.h"
#include "FileSystem/PackageFormat.h"
#include "FileSystemPaths.h"
#include "IO/FileStream.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "JSON/IJSONManager.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr std::string_view kLanguagePrefix = "Game_";
constexpr size_t kLanguageCodeLength = 2;

// The two letters of "Game_xx" (a folder) or "Game_xx.vlq" (a package), lower-cased.
bool LanguageOfEntry(const SFileSystemEntry& entry, std::string& code)
{
    std::string_view name = entry.m_Name;
    if (!entry.m_IsFolder)
    {
        const std::string_view extension = Vlq::kExtension;
        if (name.size() < extension.size() || name.substr(name.size() - extension.size()) != extension)
            return false;
        name.remove_suffix(extension.size());
    }
    if (name.size() != kLanguagePrefix.size() + kLanguageCodeLength ||
        name.substr(0, kLanguagePrefix.size()) != kLanguagePrefix)
        return false;
    code = FsPath::ToLowerAscii(name.substr(kLanguagePrefix.size()));
    return true;
}

void AppendOnce(std::vector<std::string>& list, std::string text)
{
    if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(std::move(text));
}
} // namespace

void CFileSystem::FillLanguageList(const std::string& base)
{
    {
        std::shared_lock lock(m_StateLock);
        if (!m_AvailableLanguages.empty())
            return;
    }
    std::vector<std::string> languages;
    std::string text;
    IFileSystemLoadInfo* loadInfo = m_Services.m_LoadInfo.get();
    if (m_Services.m_Json && m_Services.m_Json->GetString("languages", text))
    {
        std::vector<std::string> parts;
        Util::Split(text, parts, ", ", true, true);
        for (std::string& part : parts)
            AppendOnce(languages, std::move(part));
    }
    else if (loadInfo && loadInfo->IsValid())
    {
        std::vector<SLanguagePackages> packages;
        loadInfo->GetLanguagePackages(packages);
        for (const SLanguagePackages& entry : packages)
        {
            const bool complete =
                std::all_of(entry.m_Packages.begin(), entry.m_Packages.end(),
                            [&base](const std::string& package)
                            {
                                const std::string path = base + FsPath::ToEnginePath(package);
                                // A package file, or a loose package marked as one.
                                std::string folder = path;
                                const std::string_view name = FsPath::LastName(path);
                                if (const size_t dot = name.rfind('.'); dot != std::string_view::npos)
                                    folder.resize(path.size() - name.size() + dot);
                                return Util::CanOpenFile(path) ||
                                       Util::CanOpenFile(FsPath::Join(folder, "packageInfo.bin"));
                            });
            if (complete)
                AppendOnce(languages, entry.m_Language);
        }
    }
    else
    {
        std::vector<std::string> roots;
        GetRootPaths(roots);
        for (const std::string& root : roots)
        {
            std::string_view trimmed = root;
            while (!trimmed.empty() && FsPath::IsSeparator(trimmed.back()))
                trimmed.remove_suffix(1);
            if (FsPath::LastName(trimmed) != "Game")
                continue;
            const size_t separator = trimmed.find_last_of("/\\");
            const std::string holder = separator == std::string_view::npos
                                           ? std::string("./")
                                           : std::string(trimmed.substr(0, separator + 1));
            CFileSystemIterator entries(holder);
            while (const SFileSystemEntry* entry = entries.Next())
            {
                std::string code;
                if (LanguageOfEntry(*entry, code))
                    AppendOnce(languages, std::move(code));
            }
        }
    }
    OX_LOG_INFO("ox::CFileSystem::FillLanguageList", 0, "Available languages: %s",
                Util::Join(languages, ", ", false).c_str());
    std::unique_lock lock(m_StateLock);
    m_AvailableLanguages = std::move(languages);
}

void CFileSystem::PickLanguage()
{
    std::vector<std::string> available;
    {
        std::shared_lock lock(m_StateLock);
        if (!m_Language.empty())
            return;
        available = m_AvailableLanguages;
    }
    const auto isAvailable = [&available](const std::string& code)
    { return std::find(available.begin(), available.end(), code) != available.end(); };

    std::string chosen;
    std::string forced;
    if (m_Services.m_Config && m_Services.m_Config->GetString("CURRENT_LANGUAGE", forced))
        forced = FsPath::ToLowerAscii(forced);
    if (!forced.empty())
    {
        OX_LOG_INFO("ox::CFileSystem::PickLanguage", 0, "Language forced by configuration file to: %s",
                    forced.c_str());
        if (isAvailable(forced))
            chosen = forced;
        else
            OX_LOG_ERROR("ox::CFileSystem::PickLanguage", 0,
                         "Forced language is not available. Regular detection method will be applied.");
    }
    if (chosen.empty() && available.empty())
        chosen = "en";
    if (chosen.empty())
    {
        std::vector<std::string> preferred;
        if (m_Services.m_PreferredLanguages)
            m_Services.m_PreferredLanguages(preferred);
        else
            Util::GetUserPreferredLanguages(preferred);
        for (const std::string& code : preferred)
        {
            if (isAvailable(code))
            {
                chosen = code;
                break;
            }
        }
    }
    if (chosen.empty())
        chosen = isAvailable("en") ? "en" : available.front();

    OX_LOG_INFO("ox::CFileSystem::PickLanguage", 0, "Selected language: %s", chosen.c_str());
    std::unique_lock lock(m_StateLock);
    m_Language = std::move(chosen);
}

std::string CFileSystem::GetLanguage()
{
    std::shared_lock lock(m_StateLock);
    return m_Language;
}

uint32_t CFileSystem::GetLanguageCount()
{
    std::shared_lock lock(m_StateLock);
    return uint32_t(m_AvailableLanguages.size());
}

std::string CFileSystem::GetAvailableLanguage(uint32_t index)
{
    std::shared_lock lock(m_StateLock);
    if (m_AvailableLanguages.empty())
        return {};
    return m_AvailableLanguages[std::min<size_t>(index, m_AvailableLanguages.size() - 1)];
}

bool CFileSystem::SetLanguage(std::string_view language)
{
    {
        std::unique_lock lock(m_StateLock);
        m_Language = language;
    }
    OX_LOG_INFO("ox::CFileSystem::SetLanguage", 0, "Selected language: %.*s", int(language.size()),
                language.data());
    m_NextRefreshTime = 0;
    return RefreshMap(nullptr);
}
} // namespace ox
