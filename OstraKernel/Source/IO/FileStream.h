#pragma once

// The stream interface over one file opened through the file layer (paths,
// location prefixes, open modes and back-end kinds in File/Generic). A file
// stream is only ever handed out with its file open; its name is the path as
// the caller gave it. Close closes the file; destroying the stream releases
// the back end.

#include "File/Generic/File.h"
#include "IO/BaseStream.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class FileStream : public BaseStream
{
protected:
    FileStream() = default;
};

namespace Util
{
// Empty when the file does not open.
std::shared_ptr<FileStream> CreateFileStream(const std::string& path, uint32_t mode,
                                             uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE,
                                             uint32_t kind = FILE_KIND_AUTO);
// CreateFileStream in read mode.
std::shared_ptr<FileStream> OpenReadStream(const std::string& path,
                                           uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE,
                                           uint32_t kind = FILE_KIND_AUTO);
// CreateFileStream in write mode.
std::shared_ptr<FileStream> OpenWriteStream(const std::string& path,
                                            uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE,
                                            uint32_t kind = FILE_KIND_AUTO);
// True when the path opens for reading with the default back end; the file is
// closed again at once.
bool CanOpenFile(const std::string& path, uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE);
} // namespace Util
} // namespace OX_KERNEL_NS
