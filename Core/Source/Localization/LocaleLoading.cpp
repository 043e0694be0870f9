// Creating the locale system, choosing and reading its dictionary files, and
// the test report.

#include "FileSystem/IFileSystem.h"
#include "IO/IStreamWriter.h"
#include "LocaleSystem.h"
#include "Localization/ILocaleEditor.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>

namespace ox
{
namespace
{
// Names of a ';'-separated list, trimmed; empty names stay (they are
// reported as missing files).
void SplitList(std::string_view list, std::vector<std::string>& out)
{
    Util::Split(list, out, ";", true, false);
}

// The credits of the middleware are part of every build's texts.
constexpr const char* kCreditsDictionary = "text_CreditsMiddleware.xml";
} // namespace

std::shared_ptr<ILocaleSystem> CreateLocaleSystem(SLocaleServices services)
{
    auto system = std::make_shared<CLocaleSystem>(std::move(services));
    if (!system->Initialize(system))
        return nullptr;
    return system;
}

bool CLocaleSystem::Initialize(const std::shared_ptr<CLocaleSystem>& self)
{
    m_Self = self;
    m_Editor = CreateLocaleEditor(self, m_Services.m_FileSystem);
    if (!self || !m_Editor)
        return false;
    m_CharactersDirty = false;
    m_ExpansionsValid = true;
    m_LoadingMessage = true;
    m_UserFlag = false;
    LoadDictionaries({});
    return true;
}

void CLocaleSystem::LoadDictionaries(std::string_view list)
{
    std::vector<std::string> names;
    if (!list.empty())
    {
        SplitList(list, names);
    }
    else if (m_Services.m_LoadInfoTextFiles && m_Services.m_LoadInfoTextFiles(names))
    {
        names.emplace_back(kCreditsDictionary);
    }
    else
    {
        names.clear();
        std::string dictionaries = m_Services.m_DeviceDictionaries ? m_Services.m_DeviceDictionaries() : "";
        std::replace(dictionaries.begin(), dictionaries.end(), ',', ';');
        SplitList(dictionaries, names);
    }
    Reload(names);
}

void CLocaleSystem::Reload(const std::vector<std::string>& names)
{
    if (names.empty())
    {
        OX_LOG_ERROR("ox::CLocaleSystem::Reload", 2, "Dictionary list is empty");
        ClearDictionary();
        return;
    }
    if (!m_LoadingMessage)
    {
        OX_LOG_INFO("ox::CLocaleSystem::Reload", 2, "Reloading locale files...");
        m_LoadingMessage = true;
    }
    else
    {
        OX_LOG_INFO("ox::CLocaleSystem::Reload", 3, "Loading locale files...");
    }
    ClearDictionary();

    const std::shared_ptr<IFileSystem>& fileSystem = m_Services.m_FileSystem;
    auto exists = [&](const std::string& name) { return fileSystem && fileSystem->FileExists(name); };
    std::vector<std::string> languages;
    if (fileSystem && m_Services.m_AllLanguages && m_Services.m_AllLanguages(languages))
    {
        // Every language's texts side by side, each key with its language's suffix.
        const std::string current = fileSystem->GetLanguage();
        for (const std::string& language : languages)
        {
            fileSystem->SetLanguage(language);
            for (const std::string& name : names)
            {
                if (!exists(name))
                {
                    OX_LOG_WARNING("ox::CLocaleSystem::Reload", 2,
                                   "  Dictionary file doesn't exists %s (language: %s)", name.c_str(),
                                   language.c_str());
                    continue;
                }
                OX_LOG_INFO("ox::CLocaleSystem::Reload", 3, "  Loading dictionary file %s (language: %s)",
                            name.c_str(), language.c_str());
                Load(name, true);
            }
        }
        fileSystem->SetLanguage(current);
    }
    else
    {
        for (const std::string& name : names)
        {
            if (!exists(name))
            {
                OX_LOG_WARNING("ox::CLocaleSystem::Reload", 2, "  Dictionary file doesn't exists %s",
                               name.c_str());
                continue;
            }
            OX_LOG_INFO("ox::CLocaleSystem::Reload", 3, "  Loading dictionary file %s", name.c_str());
            Load(name, false);
        }
    }
    OX_LOG_INFO("ox::CLocaleSystem::Reload", 0, "Loading locale files done.");
}

void CLocaleSystem::Load(const std::string& path, bool languageSuffix)
{
    const std::shared_ptr<IFileSystem>& fileSystem = m_Services.m_FileSystem;
    const bool exists = fileSystem && fileSystem->FileExists(path);
    TextMap entries;
    if (!exists || !m_Editor->LoadDictionaryFromXml(path, entries))
    {
        if (exists)
            OX_LOG_ERROR("ox::CLocaleSystem::Load", 0, "  File \"%s\" is corrupted...", path.c_str());
        else
            OX_LOG_ERROR("ox::CLocaleSystem::Load", 0, "  File \"%s\" was not found...", path.c_str());
        return;
    }
    if (languageSuffix)
    {
        const std::string suffix = Util::Format("_%s", fileSystem->GetLanguage().c_str());
        for (const auto& [key, text] : entries)
            SetText(key + suffix, text);
    }
    else
    {
        AddEntries(entries);
    }
    if (m_FirstDictionaryPath.empty())
        m_FirstDictionaryPath = path;
}

void CLocaleSystem::WriteTestReport()
{
    if (!m_Services.m_FileSystem)
        return;
    auto writer = m_Services.m_FileSystem->WriteStream(
        "localization_test_report.txt", m_Services.m_ReportFolder, WRITE_STREAM_OUTSIDE_ROOTDIRS);
    if (!writer)
        return;
    std::string report = "Missing translations\n\n";
    for (const auto& [key, entry] : m_Dictionary)
    {
        if (!(entry.m_Flags & kMissingTranslation))
            continue;
        if (key.size() > 3 && key.ends_with("_en"))
            report += key.substr(0, key.size() - 3) + " (some languages)\n";
        else
            report += key + "\n";
    }
    report += "\nTranslations same as English\n\n";
    for (const auto& [key, entry] : m_Dictionary)
    {
        if (entry.m_Flags & kSameAsEnglish)
            report += key + "\n";
    }
    writer->WriteRaw(report);
}
} // namespace ox
