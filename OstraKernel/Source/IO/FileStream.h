#pragma once

// The stream interface over one file opened through the file layer (paths,
// location prefixes, open modes and back-end kinds in File/Generic). A file
// stream is only ever handed out with its file open; its name is the path as
// the caller gave it. Close closes the file; destroying the stream releases
// the back end.
//
// A file stream in write mode is a whole-file write: its target takes the new
// content when the stream is closed (or destroyed) after every write went
// through, and keeps its old content when a write or the closing fails or the
// stream is discarded. HasFailed answers true once a write or the closing
// failed. Writers end such a write with FinishWrite to learn whether the
// content is in place.

#include "File/Generic/File.h"
#include "IO/BaseStream.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStreamWriter;

class FileStream : public BaseStream
{
public:
    // Closes the file and throws away what was written (where the file's
    // back end can: a whole-file write leaves its target as it was).
    virtual void Discard() = 0;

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

// Ends writing a whole stream. With keep set the stream is closed, which puts
// a whole-file write in place, and the answer is whether everything written
// arrived (false when a write or the closing failed). Without keep, what was
// written is thrown away (a file stream is discarded, any other stream
// closed) and the answer is false: callers pass whether they produced all
// their content, as in FinishWrite(writer, SaveTo(writer)).
bool FinishWrite(IStream& stream, bool keep);
// FinishWrite of the writer's stream; false without one.
bool FinishWrite(IStreamWriter& writer, bool keep);
} // namespace Util
} // namespace OX_KERNEL_NS
