// Opens arbitrary bytes as a ".vlq" data package, verifies them, maps its
// entries into a file map and reads every entry through a package file
// stream, in blocks, with seeks, and after detaching.

#include "FileSystem/FileDescMap.h"
#include "FileSystem/PackageFileStream.h"
#include "FileSystem/PackageLoader.h"
#include "IO/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
void ReadToEnd(ox::IStream& stream)
{
    uint8_t buffer[4096];
    while (stream.Read(buffer, sizeof(buffer)) != 0)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    auto file = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.vlq");
    ox::CPackageLoader::Verify(*file);
    auto package = ox::CPackageLoader::Open(file, "fuzz", false);
    if (!package)
        return 0;
    ox::CFileDescMap map;
    package->AddToFileMap(map);
    map.ForEach(
        [](const ox::SFileDesc& desc)
        {
            auto stream = ox::CPackageFileStream::Open(desc);
            if (!stream)
                return true;
            ReadToEnd(*stream);
            if (stream->Seek(-int32_t(stream->GetSize() / 2), ox::STREAM_SEEK_END))
            {
                stream->Detach();
                ReadToEnd(*stream);
            }
            return true;
        });
    for (const ox::Vlq::SPackageEntry& entry : package->GetEntries())
    {
        if (auto stream = ox::CPackageFileStream::Open(package, entry.m_Path, entry.m_Offset, entry.m_Size))
            ReadToEnd(*stream);
    }
    return 0;
}
