#pragma once

// What the file system needs of a build's load information ("loadinfo.vellbin"
// inside the main package): which packages serve the running build and which
// packages each language needs. The build system implements it; the file
// system only asks.

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IStreamReader;

struct SLoadInfoPackages
{
    std::vector<std::string> m_Packages;            // the resource set's packages
    std::vector<std::string> m_GamePartPackages;    // of every game part, in order
    std::vector<std::string> m_LocPackages;         // the resource set's localised packages
    std::vector<std::string> m_GamePartLocPackages; // of every game part, in order
};

struct SLanguagePackages
{
    std::string m_Language;
    std::vector<std::string> m_Packages; // package file names, with extension
};

class IFileSystemLoadInfo
{
public:
    virtual ~IFileSystemLoadInfo() = default;

    // Reads the load information from the reader.
    virtual bool Load(const std::shared_ptr<IStreamReader>& reader) = 0;
    virtual bool IsValid() const = 0;
    // Package names without extension, relative to the data's base folder.
    virtual void GetPackages(SLoadInfoPackages& out) const = 0;
    // The build's languages in order, each with the packages it needs.
    virtual void GetLanguagePackages(std::vector<SLanguagePackages>& out) const = 0;
};
} // namespace ox
