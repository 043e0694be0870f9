#pragma once

// Typed readers and writers over files opened by path. Both close the file
// when the last reference to the reader or writer goes.

#include "File/Generic/File.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS::Util
{
// Empty when the file does not open.
std::shared_ptr<IStreamReader> CreateFileReader(const std::string& path, uint32_t mode = FILE_OPEN_READ,
                                                uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE,
                                                uint32_t kind = FILE_KIND_AUTO);
// Empty when the file does not open.
std::shared_ptr<IStreamWriter> CreateFileWriter(const std::string& path, uint32_t mode = FILE_OPEN_WRITE,
                                                uint32_t defaultLocation = FILE_LOCATION_EXECUTABLE,
                                                uint32_t kind = FILE_KIND_AUTO);
} // namespace OX_KERNEL_NS::Util
