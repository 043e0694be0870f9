#pragma once

// Creation of the locale system and its editor. What the locale system needs
// of the engine core comes in with SLocaleServices, so that it can be made
// (and tested) without the core.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CLocaleSystem;
class IFileSystem;
class IJSONManager;
class ILocaleEditor;
class ILocaleSystem;

struct SLocaleServices
{
    // Finds, reads and writes the dictionary files and holds the current
    // language; none: every dictionary file is missing.
    std::shared_ptr<IFileSystem> m_FileSystem;
    // The game description behind "$(json:...)"; none: such references stay.
    std::shared_ptr<IJSONManager> m_Json;
    // The text files of the running build's resources set; answers false when
    // there is no valid load information.
    std::function<bool(std::vector<std::string>&)> m_LoadInfoTextFiles;
    // The current device preset's "Dictionaries" property, such as
    // "text.xml,text_ios.xml"; empty without a preset.
    std::function<std::string()> m_DeviceDictionaries;
    // The multi-language option: answers true when it is on, with its
    // language codes.
    std::function<bool(std::vector<std::string>&)> m_AllLanguages;
    // The folder of "localization_test_report.txt".
    std::string m_ReportFolder = "out/";
};

// A new locale system that has loaded its default dictionaries; empty when
// it cannot be initialised.
std::shared_ptr<ILocaleSystem> CreateLocaleSystem(SLocaleServices services);
// The editor of a locale system; empty (logged) without a locale system.
std::shared_ptr<ILocaleEditor> CreateLocaleEditor(const std::shared_ptr<CLocaleSystem>& localeSystem,
                                                  std::shared_ptr<IFileSystem> fileSystem);
} // namespace ox
