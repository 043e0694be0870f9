#include "IO/ZipArchive.h"
#include "IO/BaseStream.h"
#include "Utilities/BinaryEncoding.h"

#include "IO/DeflateStreamImpl.h"
#include "IO/MemoryStream.h"
#include "IO/RangeStream.h"
#include "IO/ZipEntryStream.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace OX_KERNEL_NS
{
namespace
{
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kMaxCommentLength = 0xFFFF;
// The end record is searched from the archive's end in windows that overlap
// by half, so a record straddling two windows is whole in one of them.
constexpr uint32_t kSearchWindow = 256;
constexpr uint32_t kSearchStep = 128;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

using Util::LoadLittleEndian16;
using Util::LoadLittleEndian32;

struct EndRecord
{
    uint16_t disk = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t totalEntries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
};

bool ReadAt(zip_stream& input, uint32_t position, void* destination, uint32_t count)
{
    return input.seek(position) && input.read(destination, count) == count;
}

int FindEndRecord(zip_stream& input, EndRecord& record)
{
    const uint32_t size = input.size();
    if (size < kEndRecordSize)
        return ZIP_ERROR_FORMAT;
    // The comment is at most 65535 bytes: the record cannot start earlier.
    const uint32_t lowest = size - std::min(size, kEndRecordSize + kMaxCommentLength);
    const uint32_t window = std::min(size, kSearchWindow);
    uint32_t start = size - window;
    // Record starts at or above this were examined in an earlier window.
    uint32_t examinedFrom = size;
    uint8_t buffer[kSearchWindow];
    for (;;)
    {
        if (!ReadAt(input, start, buffer, window))
            return ZIP_ERROR_IO;
        for (uint32_t p = 0; p + kEndRecordSize <= window; ++p)
        {
            const uint32_t at = start + p;
            if (at < lowest || at >= examinedFrom || LoadLittleEndian32(buffer + p) != kEndRecordSignature)
                continue;
            const uint8_t* r = buffer + p;
            // The record and its comment end the archive.
            if (uint64_t(at) + kEndRecordSize + LoadLittleEndian16(r + 20) != size)
                continue;
            record.disk = LoadLittleEndian16(r + 4);
            record.directoryDisk = LoadLittleEndian16(r + 6);
            record.entriesOnDisk = LoadLittleEndian16(r + 8);
            record.totalEntries = LoadLittleEndian16(r + 10);
            record.directorySize = LoadLittleEndian32(r + 12);
            record.directoryOffset = LoadLittleEndian32(r + 16);
            // The directory of a multi-disk archive cannot be checked here;
            // the caller refuses it.
            if (record.disk != 0 || record.directoryDisk != 0 || record.entriesOnDisk != record.totalEntries)
                return ZIP_OK;
            if (record.totalEntries == 0 && record.directorySize == 0)
                return ZIP_OK;
            if (record.totalEntries == 0 || record.directorySize < kCentralHeaderSize ||
                uint64_t(record.directoryOffset) + record.directorySize > at)
                continue;
            uint8_t header[kCentralHeaderSize];
            if (!ReadAt(input, record.directoryOffset, header, sizeof(header)))
                return ZIP_ERROR_IO;
            if (LoadLittleEndian32(header) == kCentralHeaderSignature)
                return ZIP_OK;
        }
        examinedFrom = start;
        if (start <= lowest)
            return ZIP_ERROR_FORMAT;
        start = start - lowest > kSearchStep ? start - kSearchStep : lowest;
    }
}

// Names are joined to a root folder by their users: nothing may lead out of it.
bool IsSafeEntryName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    // ':' makes drive letters and the engine's location prefixes ("data:").
    if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    size_t begin = 0;
    while (begin <= name.size())
    {
        size_t end = name.find_first_of("/\\", begin);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(begin, end - begin) == "..")
            return false;
        begin = end + 1;
    }
    return true;
}

// Reads the central header at the directory position into the record and
// moves the position past it.
int ReadDirectoryEntry(zip_iterator_t& entry)
{
    zip_stream& input = *entry.input;
    const uint64_t archiveSize = input.size();
    if (uint64_t(entry.directory_position) + kCentralHeaderSize > entry.directory_end)
        return ZIP_ERROR_FORMAT;
    uint8_t header[kCentralHeaderSize];
    if (!ReadAt(input, entry.directory_position, header, sizeof(header)))
        return ZIP_ERROR_IO;
    if (LoadLittleEndian32(header) != kCentralHeaderSignature)
        return ZIP_ERROR_FORMAT;
    const uint16_t flags = LoadLittleEndian16(header + 8);
    const uint16_t method = LoadLittleEndian16(header + 10);
    const uint32_t crc = LoadLittleEndian32(header + 16);
    const uint32_t compressedSize = LoadLittleEndian32(header + 20);
    const uint32_t uncompressedSize = LoadLittleEndian32(header + 24);
    const uint16_t nameLength = LoadLittleEndian16(header + 28);
    const uint64_t next = uint64_t(entry.directory_position) + kCentralHeaderSize + nameLength +
                          LoadLittleEndian16(header + 30) + LoadLittleEndian16(header + 32);
    const uint32_t localOffset = LoadLittleEndian32(header + 42);
    if (next > entry.directory_end)
        return ZIP_ERROR_FORMAT;

    // The name follows the header directly.
    entry.name.assign(nameLength, '\0');
    if (nameLength != 0 && input.read(entry.name.data(), nameLength) != nameLength)
        return ZIP_ERROR_IO;
    if (!IsSafeEntryName(entry.name))
        return ZIP_ERROR_NAME;

    if (uint64_t(localOffset) + kLocalHeaderSize > archiveSize)
        return ZIP_ERROR_FORMAT;
    uint8_t local[kLocalHeaderSize];
    if (!ReadAt(input, localOffset, local, sizeof(local)))
        return ZIP_ERROR_IO;
    if (LoadLittleEndian32(local) != kLocalHeaderSignature)
        return ZIP_ERROR_FORMAT;
    const uint64_t dataOffset = uint64_t(localOffset) + kLocalHeaderSize + LoadLittleEndian16(local + 26) +
                                LoadLittleEndian16(local + 28);
    if (dataOffset + compressedSize > archiveSize)
        return ZIP_ERROR_FORMAT;

    entry.data_offset = static_cast<uint32_t>(dataOffset);
    entry.uncompressed_size = uncompressedSize;
    entry.compression_method = method;
    entry.compressed_size = compressedSize;
    entry.crc32 = crc;
    entry.flags = flags;
    entry.directory_position = static_cast<uint32_t>(next);
    return ZIP_OK;
}

const char* DescribeResult(int result)
{
    switch (result)
    {
    case ZIP_ERROR_FORMAT:
        return "it is not a ZIP archive or it is damaged";
    case ZIP_ERROR_IO:
        return "reading it failed";
    case ZIP_ERROR_MULTIDISK:
        return "it spans several disks";
    case ZIP_ERROR_NAME:
        return "an entry's name is empty, absolute or leads out of its folder";
    default:
        return "unexpected failure";
    }
}
} // namespace

std::unique_ptr<zip_stream> zip_stream_istream::clone() const
{
    return std::make_unique<zip_stream_istream>(m_stream);
}

uint32_t zip_stream_istream::read(void* destination, uint32_t count)
{
    return Internal::ReadFully(*m_stream, static_cast<uint8_t*>(destination), count);
}

bool zip_stream_istream::seek(uint32_t position)
{
    return Internal::SeekAbsolute(*m_stream, position);
}

uint32_t zip_stream_istream::size()
{
    return m_stream->GetSize();
}

int zip_first(zip_stream& archive, std::shared_ptr<zip_iterator_t>& iterator)
{
    iterator.reset();
    EndRecord record;
    if (const int result = FindEndRecord(archive, record); result != ZIP_OK)
        return result;
    if (record.disk != 0 || record.directoryDisk != 0 || record.entriesOnDisk != record.totalEntries)
        return ZIP_ERROR_MULTIDISK;
    if (record.totalEntries == 0 && record.directorySize == 0)
        return ZIP_OK;
    auto entry = std::make_shared<zip_iterator_t>();
    entry->directory_position = record.directoryOffset;
    entry->directory_end = record.directoryOffset + record.directorySize;
    entry->input = archive.clone();
    if (const int result = ReadDirectoryEntry(*entry); result != ZIP_OK)
        return result;
    iterator = std::move(entry);
    return ZIP_OK;
}

int zip_next(std::shared_ptr<zip_iterator_t>& iterator)
{
    if (!iterator)
        return ZIP_ERROR_ARGUMENT;
    if (iterator->directory_position < iterator->directory_end)
    {
        const int result = ReadDirectoryEntry(*iterator);
        if (result != ZIP_OK)
            iterator.reset();
        return result;
    }
    iterator->input.reset();
    iterator.reset();
    return ZIP_OK;
}

ZipArchive::ZipArchive(const std::shared_ptr<IStream>& archive)
{
    std::vector<Entry> entries;
    if (!ListEntries(archive, entries))
        return;
    m_archive = archive;
    m_entries = std::move(entries);
}

bool ZipArchive::ListEntries(const std::shared_ptr<IStream>& archive, std::vector<Entry>& entries)
{
    entries.clear();
    if (!archive)
        return false;
    zip_stream_istream input(archive);
    std::shared_ptr<zip_iterator_t> iterator;
    int result = zip_first(input, iterator);
    while (iterator && result == ZIP_OK)
    {
        entries.push_back({iterator->name, iterator->data_offset, iterator->uncompressed_size,
                           iterator->compressed_size, iterator->compression_method != kMethodStored,
                           iterator->compression_method, iterator->crc32, iterator->flags});
        result = zip_next(iterator);
    }
    if (result != ZIP_OK)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("ZipArchive::ListEntries"), 0,
                     "Failed to read the directory of ZIP archive %s after %zu entries: %s.",
                     archive->GetName().c_str(), entries.size(), DescribeResult(result));
        return false;
    }
    return true;
}

std::shared_ptr<IStream> ZipArchive::OpenEntry(size_t index)
{
    if (index >= m_entries.size())
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("ZipArchive::OpenEntry"), 0, "ZIP archive %s has no entry %zu.",
                     m_archive ? m_archive->GetName().c_str() : "(none)", index);
        return nullptr;
    }
    const Entry& entry = m_entries[index];
    const char* reason = nullptr;
    // Checked first: an encrypted entry's method and sizes describe its
    // encrypted form and would only give a misleading reason.
    if (entry.IsEncrypted())
        reason = "it is encrypted, and encrypted entries are not supported";
    else if (entry.method != kMethodStored && entry.method != kMethodDeflated)
        reason = "its compression method is neither stored nor deflated";
    else if (entry.method == kMethodStored && entry.compressedSize != entry.uncompressedSize)
        reason = "it is stored but its two recorded sizes differ";
    if (reason != nullptr)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("ZipArchive::OpenEntry"), 0, "Cannot open %s in ZIP archive %s: %s.",
                     entry.name.c_str(), m_archive->GetName().c_str(), reason);
        return nullptr;
    }
    std::shared_ptr<IStream> raw =
        Util::CreateRangeStream(m_archive, entry.dataOffset, entry.compressedSize, m_lock, true);
    if (raw && entry.compressed)
        raw = Internal::CreateRawDeflateStream(raw, false);
    return Internal::CreateZipEntryStream(
        raw, {entry.name, m_archive->GetName(), entry.uncompressedSize, entry.crc32});
}

std::shared_ptr<IStream> ZipArchive::ReadEntry(size_t index)
{
    // The entry stream bounds the copy by the recorded size and checks the
    // data; it logs what it finds wrong.
    std::shared_ptr<IStream> source = OpenEntry(index);
    if (!source)
        return nullptr;
    const Entry& entry = m_entries[index];
    std::shared_ptr<IStream> memory = Util::CreateMemoryStream(entry.name.c_str());
    if (!memory)
        return nullptr;
    uint8_t buffer[4096];
    while (const uint32_t got = source->Read(buffer, sizeof(buffer)))
    {
        if (memory->Write(buffer, got) != got)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("ZipArchive::ReadEntry"), 0,
                         "Failed to read %s from ZIP archive %s: out of memory.", entry.name.c_str(),
                         m_archive->GetName().c_str());
            return nullptr;
        }
    }
    if (source->HasFailed())
        return nullptr;
    memory->Seek(0, STREAM_SEEK_BEGIN);
    return memory;
}
} // namespace OX_KERNEL_NS
