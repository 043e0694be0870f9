#pragma once

// How many bytes a reader can still give: loaders bound the counts and
// lengths they read by it, so damaged data never makes them allocate or read
// past the end.

#include "IO/IStream.h"
#include "IO/IStreamReader.h"

#include <cstdint>

namespace OX_KERNEL_NS::Util
{
// The bytes between the reader's position and its stream's end; 0 without a
// stream.
inline uint32_t BytesLeft(IStreamReader& reader)
{
    const std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return 0;
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    return position < size ? size - position : 0;
}
} // namespace OX_KERNEL_NS::Util
