#include "IO/StreamFactories.h"

#include "IO/StreamReaderImpl.h"
#include "IO/StreamWriterImpl.h"

namespace OX_KERNEL_NS
{
namespace Util
{
std::shared_ptr<IStreamReader> CreateStreamReader(const std::shared_ptr<IStream>& stream, bool closeOnDestroy)
{
    auto reader = std::make_shared<Internal::StreamReaderImpl>();
    if (!reader->Initialize(reader, stream, closeOnDestroy))
        return nullptr;
    return reader;
}

std::shared_ptr<IStreamWriter> CreateStreamWriter(const std::shared_ptr<IStream>& stream, bool closeOnDestroy)
{
    auto writer = std::make_shared<Internal::StreamWriterImpl>();
    if (!writer->Initialize(writer, stream, closeOnDestroy))
        return nullptr;
    return writer;
}
} // namespace Util
} // namespace OX_KERNEL_NS
