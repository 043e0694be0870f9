#pragma once

// The front object of the file layer: resolves a path's location prefix (see
// FileLocations.h), picks the back end that serves the location and forwards
// every operation to it. Not synchronised: one thread uses a file at a time.
//
// Close closes the back end but keeps it, so IsOpen still answers true and
// later calls reach the closed back end; destroying the front (or opening
// another file with it) releases the back end, which closes the file.
//
// A file opened in write mode on disk is a whole-file write (AtomicWrite.h):
// the target keeps its old content until Close succeeds, and Discard (or a
// failed write) leaves it untouched.

#include "File/Generic/FileInterface.h"
#include "File/Generic/FileLocations.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class File
{
public:
    // path is UTF-8, with or without a location prefix; mode an EFileOpenMode;
    // defaultLocation the EFileLocation of a path without a known prefix; kind
    // an EFileKind. On failure the object keeps what it had.
    bool Open(const std::string& path, uint32_t mode, uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE,
              uint32_t kind = FILE_KIND_AUTO);
    // The back end's answer: false when a write, the final flush or the
    // closing failed (true without a file).
    bool Close();
    // Closes and throws away what was written where the back end can.
    void Discard();
    bool IsOpen() const { return m_backEnd != nullptr; }

    uint32_t Read(void* destination, uint32_t count);
    // 0 without a file.
    uint32_t Write(const void* source, uint32_t count);
    int32_t ReadByte();
    // The byte written, or -1.
    int32_t WriteByte(uint8_t byte);
    bool Seek(int32_t offset, int origin);
    uint32_t Tell();
    uint32_t GetSize();
    bool SetSize(uint32_t size);
    bool Stat(SStreamStat& stat);

    // What the last successful Open resolved.
    uint32_t GetMode() const { return m_mode; }
    uint32_t GetKind() const { return m_kind; }
    uint32_t GetLocation() const { return m_location; }

private:
    std::shared_ptr<FileInterface> m_backEnd;
    uint32_t m_mode = FILE_OPEN_READ;
    uint32_t m_kind = FILE_KIND_AUTO;
    uint32_t m_location = FILE_LOCATION_EXECUTABLE;
};
} // namespace OX_KERNEL_NS
