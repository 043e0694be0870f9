#pragma once

// A temporary game folder for the resources benchmarks, and a file system
// over it. Failures abort: a benchmark without its data measures nothing.

#include <filesystem>
#include <memory>

namespace ox
{
class CConfig;
class CFileSystem;
} // namespace ox

namespace ox::bench
{
class CGameFolder
{
public:
    // Makes "<tmp>/<prefix>-XXXXXX/Game".
    explicit CGameFolder(const char* prefix);
    // Removes the whole temporary folder.
    ~CGameFolder();
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }
    std::filesystem::path Game() const { return m_Root / "Game"; }

    // A file system over the game folder, English preferred; call it once the
    // files are written, since it lists the folder when it initialises.
    std::shared_ptr<CFileSystem> OpenFileSystem(const std::shared_ptr<CConfig>& config) const;

private:
    std::filesystem::path m_Root;
};
} // namespace ox::bench
