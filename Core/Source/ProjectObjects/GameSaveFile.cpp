#include "ProjectObjects/GameSaveFile.h"

#include "FileSystem/PackageLoader.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "Threading/Mutex.h"
#include "Utilities/Lz4.h"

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

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
} // namespace

bool VerifySave(IStream& in)
{
    if (!in.Seek(0, STREAM_SEEK_BEGIN))
        return false;
    const uint32_t size = in.GetSize();
    std::shared_ptr<MemoryStream> copy = Util::CreateMemoryStream(size, true, "save");
    if (!copy || (size != 0 && (!copy->GetData() || in.Read(copy->GetData(), size) != size)))
        return false;
    std::shared_ptr<CPackageLoader> package = CPackageLoader::Open(copy, in.GetName(), true);
    if (!package)
        return false;
    const std::string suffix = std::string("_") + kCompleteSaveName;
    for (const Vlq::SPackageEntry& entry : package->GetEntries())
    {
        if (!EndsWith(entry.m_Path, suffix))
            continue;
        std::shared_ptr<MemoryStream> packed = Util::CreateMemoryStream(entry.m_Size, true, "packed");
        if (!packed ||
            (entry.m_Size != 0 && (!packed->GetData() || package->ReadAt(entry.m_Offset, packed->GetData(),
                                                                         entry.m_Size) != entry.m_Size)))
            return false;
        return Util::DecompressStream(packed, "complete save") != nullptr;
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
