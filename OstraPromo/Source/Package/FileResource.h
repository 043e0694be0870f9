#pragma once

// A file of the promotion package: a default path, and for some languages a
// path of their own. Which language counts is the library's preferred-language
// list; only its first entry is looked at.

#include <map>
#include <string>
#include <vector>

namespace oxx
{
class FileResource
{
public:
    explicit FileResource(std::string defaultPath);

    void SetLanguagePath(const std::string& language, std::string path);

    // The path for the first preferred language when the resource has one,
    // else the default path.
    std::string GetPath() const;

    // The library's preferred languages (language codes), most wanted first.
    static void SetPreferredLanguages(std::vector<std::string> languages);
    static std::vector<std::string> GetPreferredLanguages();

private:
    std::string m_defaultPath;
    std::map<std::string, std::string> m_languagePaths;
};
} // namespace oxx
