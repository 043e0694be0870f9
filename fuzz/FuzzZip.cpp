// Opens arbitrary bytes as a ZIP archive and reads every entry, both as a
// stream (seeking into it first when it seeks) and copied whole.

#include "IO/MemoryStream.h"
#include "IO/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    ox::ZipArchive archive(ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.zip"));
    for (size_t i = 0; i < archive.GetEntries().size(); ++i)
    {
        if (auto entry = archive.OpenEntry(i))
        {
            if (entry->IsSeekable())
                entry->Seek(static_cast<int32_t>(entry->GetSize() / 2), ox::STREAM_SEEK_BEGIN);
            uint8_t buffer[4096];
            while (entry->Read(buffer, sizeof(buffer)) != 0)
            {
            }
        }
        archive.ReadEntry(i);
    }
    return 0;
}
