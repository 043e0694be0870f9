#pragma once

// One open ".vlq" data package (format in PackageFormat.h): its file, its
// checked index and the lock that serialises positioned reads of the file.
//
// A package is held by shared pointers: the file system's package list, every
// file map description of one of its files, and every package file stream
// attached to it. The file stays open for the package's whole life, so a
// package removed from the list keeps serving the descriptions and streams
// that still name it.
//
// Package files are untrusted input: opening checks the magic and version,
// every count, entry path, offset and size against the file's size, so a
// package that opens never leads a read outside its file or a buffer.

#include "FileSystem/PackageFormat.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IStream;
class CFileDescMap;
class CPackageFileStream;
struct SStreamStat;

class CPackageLoader : public std::enable_shared_from_this<CPackageLoader>
{
public:
    // Opens path + ".vlq" (an engine path), checks the trailer when verify is
    // set, and reads the index. Empty, with "Failed to open package: %s" or
    // "Package is corrupted: %s" logged, on failure.
    static std::shared_ptr<CPackageLoader> Open(const std::string& path, bool verify);
    // The same over an open, readable and seekable stream, which the package
    // takes over (nothing else may move its position); path names the package
    // in messages and in GetPath.
    static std::shared_ptr<CPackageLoader> Open(const std::shared_ptr<IStream>& file, const std::string& path,
                                                bool verify);

    // True when the trailer holds the no-check pair or a check value that
    // matches the bytes before it. Moves the stream's position to 0.
    static bool Verify(IStream& file);
    // True when the first four bytes are the magic scrambled. The stream's
    // position is kept.
    static bool IsScrambled(IStream& file);

    ~CPackageLoader();
    CPackageLoader(const CPackageLoader&) = delete;
    CPackageLoader& operator=(const CPackageLoader&) = delete;

    // Maps every entry into the map, in file order, each shared with this
    // package. A name the map already holds is replaced in place and
    // reported as "File '%s' already exist in package '%s'": the later
    // package (or entry) wins.
    void AddToFileMap(CFileDescMap& map);

    // The path without extension, as given to Open.
    const std::string& GetPath() const { return m_Path; }
    bool IsScrambled() const { return m_Scrambled; }
    uint32_t GetFileSize() const { return m_FileSize; }
    // The checked entries in file order; each lies inside the data part.
    const std::vector<Vlq::SPackageEntry>& GetEntries() const { return m_Entries; }
    // Package file streams attached to this package.
    uint32_t GetOpenStreamCount() const { return m_OpenStreams.load(); }

    // Reads up to count bytes at the absolute offset of the package file,
    // unscrambled, under the package's lock. The bytes that came (a short
    // count at the end of the file or on a failed read; 0 when the position
    // cannot be reached).
    uint32_t ReadAt(uint32_t offset, void* destination, uint32_t count);
    // The package file's own information (its path, offset 0, its size).
    bool StatFile(SStreamStat& stat);

private:
    friend class CPackageFileStream; // keeps the open-stream count

    CPackageLoader(const std::shared_ptr<IStream>& file, const std::string& path);

    // Reads the header and the entries; on failure the reason is stored.
    bool ReadIndex(const char*& reason);
    bool ReadIndexed(uint32_t count, const char*& reason);
    bool ReadSequential(const char*& reason);
    // Reads exactly count bytes at offset (unscrambled); false when fewer come.
    bool ReadExactly(uint32_t offset, uint8_t* destination, uint32_t count);
    // The end of the data part: the file size less the trailer.
    uint32_t DataEnd() const { return m_FileSize - Vlq::kTrailerSize; }

    std::string m_Path;
    std::shared_ptr<IStream> m_File;
    Mutex m_Lock;
    // Where the file's position is known to be, so that sequential reads of
    // one entry skip the seek; only used under the lock.
    uint64_t m_FilePosition = UINT64_MAX;
    uint32_t m_FileSize = 0;
    bool m_Scrambled = false;
    std::atomic<uint32_t> m_OpenStreams{0};
    std::vector<Vlq::SPackageEntry> m_Entries;
};
} // namespace ox
