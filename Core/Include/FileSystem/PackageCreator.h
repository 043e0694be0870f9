#pragma once

// Writes a ".vlq" data package (format in PackageFormat.h), optionally
// scrambled and with a check value in its trailer.
//
// The sequential layout (the default) writes the header at once and each
// file, entry then data, as it is added, so a creator never holds more than
// one block of a file. The indexed layout needs every entry before the data:
// it keeps the sources until SavePackage, which then writes the whole package.
//
// Files are stored under the name part of their stream's name. A caller's
// buffer is never changed: scrambling works on a copy.

#include "FileSystem/IPackageFactory.h"
#include "FileSystem/PackageFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
enum EPackageLayout : uint32_t
{
    PACKAGE_LAYOUT_SEQUENTIAL = 0, // entry count 0; each entry followed by its data
    PACKAGE_LAYOUT_INDEXED = 1,    // all entries after the header, then the data
};

class CPackageCreator final : public IPackageFactory
{
public:
    // Starts a package for the file at filePath, an engine path with its
    // extension. The package is a whole-file write: a file already there keeps
    // its content until SavePackage succeeds, and a package that fails or is
    // never saved leaves it untouched. Empty, logged, when the file cannot be
    // opened or the header cannot be written.
    static std::shared_ptr<CPackageCreator> Create(const std::string& filePath, bool scramble, bool checksum,
                                                   EPackageLayout layout = PACKAGE_LAYOUT_SEQUENTIAL);
    // The same into a writable stream, written from its current position
    // (which should be 0: entry offsets count from the first byte written).
    // The stream stays the caller's: it is neither closed nor discarded.
    static std::shared_ptr<CPackageCreator> Create(const std::shared_ptr<IStream>& output, bool scramble,
                                                   bool checksum,
                                                   EPackageLayout layout = PACKAGE_LAYOUT_SEQUENTIAL);

    ~CPackageCreator() override;
    CPackageCreator(const CPackageCreator&) = delete;
    CPackageCreator& operator=(const CPackageCreator&) = delete;

    // Refuses, logged and with nothing written, a source without a name, a
    // name longer than 255 bytes or holding a NUL, and a file that would carry
    // the package past 4 GiB. The whole source is stored, whatever its
    // position. A source that gives fewer bytes than its size fails the
    // package.
    bool AddFile(const std::shared_ptr<IStream>& source) override;
    bool SavePackage() override;

private:
    struct SPendingFile
    {
        std::string m_Name;
        std::shared_ptr<IStream> m_Source;
        uint32_t m_Size = 0;
    };

    CPackageCreator(const std::shared_ptr<IStream>& output, bool scramble, bool checksum,
                    EPackageLayout layout);

    bool WriteHeader(uint32_t entryCount);
    bool WriteEntry(const std::string& name, uint32_t offset, uint32_t size);
    bool WriteData(IStream& source, uint32_t size);
    // Stores bytes the creator owns: scrambled in place when asked, fed to
    // the check, written.
    bool WriteOwned(uint8_t* bytes, uint32_t count);
    // Stores the caller's bytes without changing them.
    bool WriteBorrowed(const uint8_t* bytes, uint32_t count);
    bool Emit(const uint8_t* bytes, uint32_t count);
    bool SaveIndexed();
    bool Fail();
    // Lets go of the output; a file the creator opened itself is closed,
    // which puts it in place when keep is set, or discarded. True when the
    // package is in place (or the output is the caller's and keep is set).
    bool ReleaseOutput(bool keep);

    std::shared_ptr<IStream> m_Output;
    bool m_OwnsOutput = false; // the output is the file Create opened
    std::string m_OutputName;
    const bool m_Scramble;
    const bool m_Checksum;
    const EPackageLayout m_Layout;
    Vlq::CPackageCheck m_Check;
    uint64_t m_Written = 0;     // bytes written so far
    uint64_t m_PlannedSize = 0; // the package's size so far, pending files included
    bool m_Failed = false;
    std::vector<SPendingFile> m_Pending;
    std::vector<uint8_t> m_Scratch;
};
} // namespace ox
