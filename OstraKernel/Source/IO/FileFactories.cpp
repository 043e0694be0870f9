#include "IO/FileFactories.h"

#include "IO/FileStream.h"
#include "IO/StreamFactories.h"

namespace OX_KERNEL_NS::Util
{
std::shared_ptr<IStreamReader> CreateFileReader(const std::string& path, uint32_t mode,
                                                uint32_t defaultLocation, uint32_t kind)
{
    std::shared_ptr<FileStream> stream = CreateFileStream(path, mode, defaultLocation, kind);
    return stream != nullptr ? CreateStreamReader(stream, true) : nullptr;
}

std::shared_ptr<IStreamWriter> CreateFileWriter(const std::string& path, uint32_t mode,
                                                uint32_t defaultLocation, uint32_t kind)
{
    std::shared_ptr<FileStream> stream = CreateFileStream(path, mode, defaultLocation, kind);
    return stream != nullptr ? CreateStreamWriter(stream, true) : nullptr;
}
} // namespace OX_KERNEL_NS::Util
