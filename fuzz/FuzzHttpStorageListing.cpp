// Reads arbitrary bytes as an HTTP storage listing, line by line, as the
// storage does when it connects, and splits every listed path and every line
// as an item path. Checks what the readers promise: an accepted entry has a
// size, a path and the folder flag of its path, and split names are names
// (never empty, never a separator, never a step out of their folder) that
// split again to themselves.

#include "Network/HttpStorageListing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{
void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::string Join(const std::vector<std::string>& names)
{
    std::string path;
    for (const std::string& name : names)
        path += '/' + name;
    return path;
}

// Split names are names: never empty, never a step, never holding a separator
// or a NUL byte (which no path of the OS could name).
bool AreNames(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
            name.find('\0') != std::string::npos)
            return false;
    }
    return true;
}

// A failed split leaves its output untouched; a successful one gives names
// that split again to themselves.
template <class Split> void CheckSplit(std::string_view path, Split split)
{
    std::vector<std::string> names{"untouched"};
    if (!split(path, names))
    {
        Expect(names.size() == 1 && names[0] == "untouched");
        return;
    }
    Expect(AreNames(names));
    std::vector<std::string> again;
    Expect(split(Join(names), again) && again == names);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (const std::string_view line : ox::Util::SplitHttpListingLines(body))
    {
        Expect(!line.empty() && line.find_first_of("\r\n") == std::string_view::npos);
        Expect(line.data() >= body.data() && line.data() + line.size() <= body.data() + body.size());
        CheckSplit(line, ox::Util::SplitHttpStoragePath);

        ox::HttpListingEntry entry;
        entry.size = -7;
        if (!ox::Util::ParseHttpListingLine(line, entry))
        {
            Expect(entry.size == -7 && entry.path.empty());
            continue;
        }
        Expect(entry.size >= 0 && !entry.path.empty());
        Expect(entry.isFolder == (entry.path.back() == '/'));
        // Years 0000 to 9999, months and days within their ranges.
        Expect(entry.time >= -62167219200 && entry.time < 253402300800 + 86400 * 31);
        CheckSplit(entry.path, ox::Util::SplitHttpListedPath);
    }
    return 0;
}
