#pragma once

// Kernel-internal: the stream a ZIP archive hands out for one entry. It sits on
// the entry's raw bytes (a window of the archive, inflated for a deflated
// entry) and checks them against the entry's directory record as they are
// read: never more bytes than the recorded size, the data must end exactly
// there, and the CRC-32 of all of it must be the recorded one.
//
// A mismatch is found at the latest by the read that reaches the last byte:
// that read returns 0, the stream logs once ("Failed to read <entry> from ZIP
// archive <archive>: ...") and HasFailed answers true from then on. Callers
// that must not use damaged data read to the end and ask HasFailed before they
// trust what they read.
//
// Seeking is offered only when the raw bytes are seekable (a stored entry); the
// first seek reads the rest of the entry to check it and fails when the check
// fails, so bytes reached by seeking have been checked as well.

#include "IO/BaseStream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS::Internal
{
struct SZipEntryCheck
{
    std::string entryName;
    std::string archiveName;
    uint32_t size = 0; // the recorded uncompressed size
    uint32_t crc32 = 0;
};

// Empty when raw is empty.
std::shared_ptr<IStream> CreateZipEntryStream(const std::shared_ptr<IStream>& raw, SZipEntryCheck check);
} // namespace OX_KERNEL_NS::Internal
