#include "FileSystem/PackageLoader.h"

#include "FileSystem/FileDescMap.h"
#include "IO/BaseStream.h"
#include "IO/FileStream.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <cstring>
#include <string_view>

namespace ox
{
namespace
{
constexpr uint32_t kVerifyChunkSize = 16 * 1024;

std::string_view PackageLoaderNameOf(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Decodes one index entry and checks that it names a file.
bool DecodeCheckedEntry(const uint8_t (&bytes)[Vlq::kEntrySize], Vlq::SPackageEntry& entry,
                        const char*& reason)
{
    if (!Vlq::DecodeEntry(bytes, entry))
    {
        reason = "an entry path is not terminated";
        return false;
    }
    if (PackageLoaderNameOf(entry.m_Path).empty())
    {
        reason = "an entry has no file name";
        return false;
    }
    return true;
}
} // namespace

std::shared_ptr<CPackageLoader> CPackageLoader::Open(const std::string& path, bool verify)
{
    // Unbuffered: a block read goes straight from the file into the caller's
    // buffer, one system call each, wherever the entry's data begins.
    std::shared_ptr<IStream> file = Util::CreateFileStream(path + Vlq::kExtension, FILE_OPEN_READ,
                                                           FILE_LOCATION_EXECUTABLE, FILE_KIND_UNBUFFERED);
    if (!file)
    {
        OX_LOG_ERROR("ox::CPackageLoader::Open", 1, "Failed to open package: %s",
                     Util::ToOsPath(path).c_str());
        return nullptr;
    }
    return Open(file, path, verify);
}

std::shared_ptr<CPackageLoader> CPackageLoader::Open(const std::shared_ptr<IStream>& file,
                                                     const std::string& path, bool verify)
{
    if (!file || !file->IsSeekable())
    {
        OX_LOG_ERROR("ox::CPackageLoader::Open", 1, "Failed to open package: %s",
                     Util::ToOsPath(path).c_str());
        return nullptr;
    }
    if (verify && !Verify(*file))
    {
        OX_LOG_ERROR("ox::CPackageLoader::Open", 1, "Package is corrupted: %s", Util::ToOsPath(path).c_str());
        return nullptr;
    }
    std::shared_ptr<CPackageLoader> package(new CPackageLoader(file, path));
    const char* reason = "";
    if (!package->ReadIndex(reason))
    {
        OX_LOG_ERROR("ox::CPackageLoader::Open", 1, "Package is corrupted: %s", Util::ToOsPath(path).c_str());
        OX_LOG_ERROR("ox::CPackageLoader::Open", 2, "Package %s: %s.", Util::ToOsPath(path).c_str(), reason);
        return nullptr;
    }
    return package;
}

bool CPackageLoader::Verify(IStream& file)
{
    const uint32_t size = file.GetSize();
    uint8_t trailer[Vlq::kTrailerSize];
    const bool trailerRead = size >= Vlq::kTrailerSize &&
                             Internal::SeekAbsolute(file, size - Vlq::kTrailerSize) &&
                             Internal::ReadFully(file, trailer, Vlq::kTrailerSize) == Vlq::kTrailerSize;
    file.Seek(0, STREAM_SEEK_BEGIN);
    if (!trailerRead)
        return false;
    const uint32_t stored = Vlq::ReadU32(trailer);
    const uint32_t start = Vlq::ReadU32(trailer + 4);
    if (stored == Vlq::kNoCheckValue && start == Vlq::kNoCheckStart)
        return true;

    Vlq::CPackageCheck check(start);
    std::vector<uint8_t> chunk(kVerifyChunkSize);
    uint32_t remaining = size - Vlq::kTrailerSize;
    bool complete = true;
    while (remaining != 0)
    {
        const uint32_t count = std::min(remaining, kVerifyChunkSize);
        if (Internal::ReadFully(file, chunk.data(), count) != count)
        {
            complete = false;
            break;
        }
        check.Update(chunk.data(), count);
        remaining -= count;
    }
    file.Seek(0, STREAM_SEEK_BEGIN);
    return complete && check.GetValue() == stored;
}

bool CPackageLoader::IsScrambled(IStream& file)
{
    const uint32_t position = file.Tell();
    uint8_t magic[sizeof(Vlq::kMagic)];
    const bool read =
        file.Seek(0, STREAM_SEEK_BEGIN) && Internal::ReadFully(file, magic, sizeof(magic)) == sizeof(magic);
    Internal::SeekAbsolute(file, position);
    if (!read || std::memcmp(magic, Vlq::kMagic, sizeof(magic)) == 0)
        return false;
    Vlq::Scramble(magic, sizeof(magic));
    return std::memcmp(magic, Vlq::kMagic, sizeof(magic)) == 0;
}

CPackageLoader::CPackageLoader(const std::shared_ptr<IStream>& file, const std::string& path)
    : m_Path(path), m_File(file)
{
}

CPackageLoader::~CPackageLoader() = default;

void CPackageLoader::AddToFileMap(CFileDescMap& map)
{
    const std::shared_ptr<CPackageLoader> self = shared_from_this();
    for (const Vlq::SPackageEntry& entry : m_Entries)
    {
        if (map.Contains(PackageLoaderNameOf(entry.m_Path)))
        {
            OX_LOG_ERROR("ox::CPackageLoader::AddToFileMap", 2, "File '%s' already exist in package '%s'",
                         entry.m_Path.c_str(), Util::ToOsPath(m_Path).c_str());
            map.Replace(entry.m_Path, entry.m_Size, self, entry.m_Offset);
        }
        else
        {
            map.Add(entry.m_Path, entry.m_Size, self, entry.m_Offset);
        }
    }
}

uint32_t CPackageLoader::ReadAt(uint32_t offset, void* destination, uint32_t count)
{
    if (count == 0 || destination == nullptr)
        return 0;
    ScopedLock lock(m_Lock);
    if (m_FilePosition != offset)
    {
        if (!Internal::SeekAbsolute(*m_File, offset))
        {
            m_FilePosition = UINT64_MAX;
            return 0;
        }
        m_FilePosition = offset;
    }
    const uint32_t got = m_File->Read(destination, count);
    // After a short read the file's position is not known for sure.
    m_FilePosition = got == count ? uint64_t(offset) + got : UINT64_MAX;
    if (m_Scrambled)
        Vlq::Scramble(static_cast<uint8_t*>(destination), got);
    return got;
}

bool CPackageLoader::StatFile(SStreamStat& stat)
{
    ScopedLock lock(m_Lock);
    return m_File->Stat(stat);
}

bool CPackageLoader::ReadExactly(uint32_t offset, uint8_t* destination, uint32_t count)
{
    uint32_t total = 0;
    while (total < count)
    {
        const uint32_t got = ReadAt(offset + total, destination + total, count - total);
        if (got == 0)
            return false;
        total += got;
    }
    return true;
}

bool CPackageLoader::ReadIndex(const char*& reason)
{
    m_FileSize = m_File->GetSize();
    if (m_FileSize < Vlq::kHeaderSize + Vlq::kTrailerSize)
    {
        reason = "the file is shorter than a header and a trailer";
        return false;
    }
    m_Scrambled = IsScrambled(*m_File);
    uint8_t header[Vlq::kHeaderSize];
    uint32_t count = 0;
    if (!ReadExactly(0, header, Vlq::kHeaderSize))
    {
        reason = "the header cannot be read";
        return false;
    }
    if (!Vlq::DecodeHeader(header, count))
    {
        reason = "the header has no package magic and version";
        return false;
    }
    return count != 0 ? ReadIndexed(count, reason) : ReadSequential(reason);
}

bool CPackageLoader::ReadIndexed(uint32_t count, const char*& reason)
{
    const uint64_t indexEnd = uint64_t(Vlq::kHeaderSize) + uint64_t(count) * Vlq::kEntrySize;
    if (indexEnd > DataEnd())
    {
        reason = "the entry count passes the end of the file";
        return false;
    }
    // The whole index at once: its size is bounded by the file's.
    std::vector<uint8_t> index(size_t(count) * Vlq::kEntrySize);
    if (!ReadExactly(Vlq::kHeaderSize, index.data(), uint32_t(index.size())))
    {
        reason = "the entries cannot be read";
        return false;
    }
    m_Entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t bytes[Vlq::kEntrySize];
        std::memcpy(bytes, &index[size_t(i) * Vlq::kEntrySize], Vlq::kEntrySize);
        Vlq::SPackageEntry entry;
        if (!DecodeCheckedEntry(bytes, entry, reason))
            return false;
        if (uint64_t(entry.m_Offset) + entry.m_Size > DataEnd())
        {
            reason = "an entry's data passes the trailer";
            return false;
        }
        m_Entries.push_back(std::move(entry));
    }
    return true;
}

bool CPackageLoader::ReadSequential(const char*& reason)
{
    const uint32_t end = DataEnd();
    uint64_t position = Vlq::kHeaderSize;
    while (end - position >= Vlq::kEntrySize)
    {
        uint8_t bytes[Vlq::kEntrySize];
        Vlq::SPackageEntry entry;
        if (!ReadExactly(static_cast<uint32_t>(position), bytes, Vlq::kEntrySize))
        {
            reason = "an entry cannot be read";
            return false;
        }
        if (!DecodeCheckedEntry(bytes, entry, reason))
            return false;
        // Each entry is followed at once by its data.
        if (entry.m_Offset != position + Vlq::kEntrySize)
        {
            reason = "an entry's offset is not where its data follows";
            return false;
        }
        if (uint64_t(entry.m_Offset) + entry.m_Size > end)
        {
            reason = "an entry's data passes the trailer";
            return false;
        }
        position = uint64_t(entry.m_Offset) + entry.m_Size;
        m_Entries.push_back(std::move(entry));
    }
    if (position != end)
    {
        reason = "bytes that are no entry lie before the trailer";
        return false;
    }
    return true;
}
} // namespace ox
