#pragma once

// The kernel's atomic write. A file opened for writing from scratch (the
// write mode, which used to empty the target at once) is written to a new
// temporary file beside its target; only when every byte went through, was
// flushed and synced to the disk and the file closed does the temporary file
// take the target's name. A failed or abandoned write removes the temporary
// file and leaves the target, and its old content, untouched. Readers never
// see a half-written file, and a full disk or a crash never costs the
// previous copy.
//
// The disk back ends use this for FILE_OPEN_WRITE, so every whole-file writer
// of the engine (file streams and writers, the file system's WriteStream,
// copies, packages, hierarchy saves) goes through it. A target that exists but
// is no regular file (a device, a pipe) is written in place: there is no file
// to replace. A symbolic link keeps pointing where it did: the file it names
// is replaced.

#include "KernelNamespace.h"

#include <string>

namespace OX_KERNEL_NS
{
class AtomicWrite
{
public:
    // New files get the permissions fopen gives them (the umask applies).
    static constexpr unsigned kNewFilePermissions = 0666;

    AtomicWrite() = default;
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;
    AtomicWrite(AtomicWrite&& other) noexcept;
    AtomicWrite& operator=(AtomicWrite&& other) noexcept;
    // Abandons a write that was begun and not finished.
    ~AtomicWrite();

    // False when osTarget exists and is no regular file, which is then
    // written in place.
    static bool Applies(const std::string& osTarget);

    // Creates the temporary file for a write of osTarget (an OS path) and
    // returns its descriptor, open for writing only, with the permissions of
    // the file it replaces; -1 (errno set) when it cannot be created.
    int Begin(const std::string& osTarget);
    bool IsActive() const { return !m_temporary.empty(); }

    // Ends the write, after its descriptor was synced and closed. With
    // written set the temporary file replaces the target; otherwise, or when
    // that fails, it is removed. True when the target now holds the new
    // content; otherwise errno tells why.
    bool Finish(bool written);

private:
    std::string m_target;    // OS path of the file replaced
    std::string m_temporary; // OS path of the file written; empty while no write is begun
};
} // namespace OX_KERNEL_NS
