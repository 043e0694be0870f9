#include "Package/FileResource.h"

#include "Threading/Mutex.h"

namespace oxx
{
namespace
{
// Read by the dashboard's loading tasks while the main thread may set it.
oxprv::Mutex& PreferredLanguagesLock()
{
    static oxprv::Mutex lock;
    return lock;
}

std::vector<std::string>& PreferredLanguages()
{
    static std::vector<std::string> languages;
    return languages;
}
} // namespace

FileResource::FileResource(std::string defaultPath) : m_defaultPath(std::move(defaultPath)) {}

void FileResource::SetLanguagePath(const std::string& language, std::string path)
{
    m_languagePaths[language] = std::move(path);
}

std::string FileResource::GetPath() const
{
    const std::vector<std::string> languages = GetPreferredLanguages();
    if (!languages.empty())
    {
        const auto found = m_languagePaths.find(languages.front());
        if (found != m_languagePaths.end())
            return found->second;
    }
    return m_defaultPath;
}

void FileResource::SetPreferredLanguages(std::vector<std::string> languages)
{
    oxprv::ScopedLock lock(PreferredLanguagesLock());
    PreferredLanguages() = std::move(languages);
}

std::vector<std::string> FileResource::GetPreferredLanguages()
{
    oxprv::ScopedLock lock(PreferredLanguagesLock());
    return PreferredLanguages();
}
} // namespace oxx
