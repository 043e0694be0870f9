// Packs a data folder into a ".vlq" package with the engine's package creator:
//
//   MakePackage <package.vlq> <folder> [<file> ...]
//
// Every file under the folder (sub-folders included) and every further file
// named is stored under its name alone, as the engine's file system maps
// names. The package is written whole or not at all; the exit code is 0 on
// success, 1 on any failure (a message on standard error says which).

#include "FileSystem/PackageCreator.h"
#include "IO/FileStream.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "MakePackage: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Fail("usage: MakePackage <package.vlq> <folder> [<file> ...]");
    const fs::path package = fs::absolute(argv[1]);
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(argv[2], error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file(error))
            files.push_back(it->path());
    }
    if (error)
        return Fail("cannot list " + std::string(argv[2]) + ": " + error.message());
    for (int i = 3; i < argc; ++i)
        files.emplace_back(argv[i]);
    // A stable order: the same data gives the same package.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

    std::set<std::string> names;
    for (const fs::path& file : files)
    {
        if (!names.insert(file.filename().string()).second)
            return Fail("two files are named " + file.filename().string());
    }

    const std::shared_ptr<ox::CPackageCreator> creator =
        ox::CPackageCreator::Create(package.string(), false, false);
    if (!creator)
        return Fail("cannot create " + package.string());
    for (const fs::path& file : files)
    {
        const std::shared_ptr<ox::FileStream> source = ox::Util::OpenReadStream(fs::absolute(file).string());
        if (!source || !creator->AddFile(source))
            return Fail("cannot add " + file.string());
    }
    if (!creator->SavePackage())
        return Fail("cannot write " + package.string());
    std::printf("MakePackage: %s holds %zu files\n", package.string().c_str(), files.size());
    return 0;
}
