// Reads arbitrary bytes as a composite image: the JSON description, then the
// files of its package. The input is the description followed by the files,
// each after a line "#file"; the first source name the composite opens gets
// the first file, the next new name the next file, and a name beyond the last
// file does not open. Checks what the reader promises: a result that succeeds
// has four bytes for every pixel of the size it read, and a failure explains
// itself and leaves the pixels alone.

#include "IO/MemoryStream.h"
#include "Utilities/CompositeImage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr std::string_view kFileMark = "\n#file\n";

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::shared_ptr<ox::IStream> StreamOf(std::string_view bytes, const char* name)
{
    return ox::Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, false,
                                        name);
}

std::vector<std::string_view> Split(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const size_t mark = input.find(kFileMark);
        parts.push_back(input.substr(0, mark));
        if (mark == std::string_view::npos)
            return parts;
        input.remove_prefix(mark + kFileMark.size());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    const std::vector<std::string_view> parts = Split({reinterpret_cast<const char*>(data), size});
    std::map<std::string, std::string_view> files;
    const ox::Util::CompositeImage::FileOpener opener = [&](const std::string& name)
    {
        auto found = files.find(name);
        if (found == files.end())
        {
            if (files.size() + 1 >= parts.size())
                return std::shared_ptr<ox::IStream>();
            found = files.emplace(name, parts[files.size() + 1]).first;
        }
        return StreamOf(found->second, name.c_str());
    };

    ox::Util::CompositeImage image;
    const std::vector<uint8_t> untouched{1, 2, 3};
    std::vector<uint8_t> pixels = untouched;
    const ox::Util::CompositeImage::Result result =
        image.Read(StreamOf(parts[0], "fuzz.json"), opener, pixels);
    if (!result.success)
    {
        Expect(result.message.rfind("CompositeImage: ", 0) == 0 && pixels == untouched);
        // What failed once fails again, from the same files.
        Expect(!image.ReadContent(opener, pixels).success && pixels == untouched);
        return 0;
    }
    const ox::Util::ImageInfo& info = image.GetInfo();
    Expect(result.message.empty() && info.channels == 4 && info.width >= 1 && info.height >= 1);
    Expect(pixels.size() == size_t(info.width) * size_t(info.height) * 4 &&
           size_t(info.byteSize) == pixels.size());
    return 0;
}
