#include "ProjectObjects/GameSaveFile.h"

#include "FileSystem/PackageLoader.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "Threading/Mutex.h"
#include "Utilities/Lz4.h"

#include <new>
#include <string_view>
#include <vector>

namespace ox::GameSaveFile
{
namespace
{
Mutex& WriteLock()
{
    static Mutex lock;
    return lock;
}

WriteFunction& Writer()
{
    static WriteFunction write;
    return write;
}
} // namespace

bool VerifySave(IStream& in)
{
    if (!in.Seek(0, STREAM_SEEK_BEGIN))
        return false;
    // One read into a buffer the checks share: the package and its complete
    // save are looked at in place, never copied again.
    const uint32_t size = in.GetSize();
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!bytes || (size != 0 && in.Read(bytes.get(), size) != size))
        return false;
    std::shared_ptr<CPackageLoader> package = CPackageLoader::Open(
        Util::CreateMemoryStream(bytes.get(), size, false, false, "save"), in.GetName(), true);
    if (!package)
        return false;
    const std::string suffix = std::string("_") + kCompleteSaveName;
    for (const Vlq::SPackageEntry& entry : package->GetEntries())
    {
        // The loader keeps every entry inside the file.
        if (!std::string_view(entry.m_Path).ends_with(suffix))
            continue;
        std::shared_ptr<MemoryStream> packed =
            Util::CreateMemoryStream(bytes.get() + entry.m_Offset, entry.m_Size, false, false, "packed");
        return packed && Util::DecompressStream(packed, "complete save") != nullptr;
    }
    return false;
}

bool WritePackage(IStream& out, const void* bytes, uint32_t size)
{
    WriteFunction write;
    {
        ScopedLock lock(WriteLock());
        write = Writer();
    }
    if (write)
        return write(out, bytes, size);
    return out.Write(bytes, size) == size;
}

void SetWriteFunction(WriteFunction write)
{
    ScopedLock lock(WriteLock());
    Writer() = std::move(write);
}
} // namespace ox::GameSaveFile
