#pragma once

// Reading ZIP archives from a seekable stream. The directory reader
// (zip_first, zip_next) walks the central directory one entry at a time;
// ZipArchive lists it once and opens entries as streams: a window of the
// archive for a stored entry, inflated on the fly for a deflated one.
//
// Every offset, size and name length read from the archive is checked against
// the archive's size before it is used, and entries whose names are empty,
// absolute ("/x", "\x", "c:x", or any ':' that would read as a location
// prefix) or hold a ".." component are refused, so names can be joined to a
// root folder without leaving it. Multi-disk and ZIP64 archives are refused.
//
// Entry data is checked against its directory record as it is read (size and
// CRC-32); encrypted entries are listed but cannot be opened.

#include "IO/IStream.h"
#include "Threading/Mutex.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
// Result codes of the directory reader.
enum EZipResult : int
{
    ZIP_OK = 0,
    // No end record, a wrong record signature, or an offset, size or length
    // that lies outside the archive or its directory.
    ZIP_ERROR_FORMAT = -2,
    // A read or a seek of the archive failed.
    ZIP_ERROR_IO = -3,
    // The archive spans several disks.
    ZIP_ERROR_MULTIDISK = -4,
    // The iterator argument is empty.
    ZIP_ERROR_ARGUMENT = -5,
    // An entry's name is empty, absolute or climbs out with "..".
    ZIP_ERROR_NAME = -6,
};

// The archive as the directory reader sees it.
class zip_stream
{
public:
    virtual ~zip_stream() = default;
    // A new input over the same archive.
    virtual std::unique_ptr<zip_stream> clone() const = 0;
    virtual uint32_t read(void* destination, uint32_t count) = 0;
    // To an absolute position.
    virtual bool seek(uint32_t position) = 0;
    virtual uint32_t size() = 0;
};

// A directory-reader input over a kernel stream, which it keeps alive.
class zip_stream_istream final : public zip_stream
{
public:
    explicit zip_stream_istream(std::shared_ptr<IStream> stream) : m_stream(std::move(stream)) {}

    std::unique_ptr<zip_stream> clone() const override;
    uint32_t read(void* destination, uint32_t count) override;
    bool seek(uint32_t position) override;
    uint32_t size() override;

private:
    std::shared_ptr<IStream> m_stream;
};

// One entry of the central directory; zip_next reuses the record for the next.
struct zip_iterator_t
{
    uint32_t data_offset = 0; // where the entry's stored bytes start in the archive
    uint32_t uncompressed_size = 0;
    std::string name;
    uint16_t compression_method = 0; // 0 stored, 8 deflated
    uint32_t compressed_size = 0;
    uint32_t crc32 = 0;              // of the uncompressed data
    uint16_t flags = 0;              // the general-purpose bits; bit 0: encrypted
    uint32_t directory_position = 0; // the next central header to read
    uint32_t directory_end = 0;
    std::unique_ptr<zip_stream> input; // a clone of the archive's input
};

// On success (ZIP_OK) iterator holds the first entry, or is empty for an
// archive without entries; on failure it is empty.
int zip_first(zip_stream& archive, std::shared_ptr<zip_iterator_t>& iterator);
// On success iterator holds the next entry, or is empty after the last one; a
// failure empties it.
int zip_next(std::shared_ptr<zip_iterator_t>& iterator);

class ZipArchive : public NonCopyable
{
public:
    struct Entry
    {
        std::string name; // as stored: '/' separates folders
        uint32_t dataOffset = 0;
        uint32_t uncompressedSize = 0;
        uint32_t compressedSize = 0;
        bool compressed = false;
        uint16_t method = 0;
        uint32_t crc32 = 0;
        uint16_t flags = 0;

        bool IsEncrypted() const { return (flags & 1) != 0; }
    };

    // Lists the archive; keeps the stream and the entries only when the whole
    // directory was read (logged otherwise: the archive then stays empty).
    explicit ZipArchive(const std::shared_ptr<IStream>& archive);

    // Fills entries in directory order; true when the whole directory was
    // read. Entries read before a failure stay in the table.
    static bool ListEntries(const std::shared_ptr<IStream>& archive, std::vector<Entry>& entries);

    bool IsOpen() const { return m_archive != nullptr; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // A stream over the entry's bytes, read from the archive as it is read.
    // Entry streams of one archive may be read from different threads: they
    // share the archive's lock. Empty (logged) for an index out of range, an
    // encrypted entry or one that is neither stored nor deflated. Damaged data
    // (inflate error, size or CRC-32 not the recorded one) is found at the
    // latest by the read that reaches its end: that read returns 0, one error
    // is logged and HasFailed answers true. A stored entry's stream seeks; its
    // first seek checks the whole entry and fails when the check fails.
    std::shared_ptr<IStream> OpenEntry(size_t index);
    // The entry's bytes copied whole into a memory stream at position 0.
    // Empty (logged) as OpenEntry, or when the data is damaged: an inflate
    // error, a size or a CRC-32 that is not the recorded one.
    std::shared_ptr<IStream> ReadEntry(size_t index);

private:
    std::shared_ptr<IStream> m_archive;
    std::vector<Entry> m_entries;
    std::shared_ptr<Mutex> m_lock = std::make_shared<Mutex>();
};
} // namespace OX_KERNEL_NS
