#pragma once

// Wrapping a stream into a typed reader or writer. Callers that keep using the
// stream pass closeOnDestroy false; with true, dropping the last reference to
// the reader or writer closes the stream.

#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"

#include <memory>

namespace OX_KERNEL_NS
{
class IStream;

namespace Util
{
// Empty when the stream is empty.
std::shared_ptr<IStreamReader> CreateStreamReader(const std::shared_ptr<IStream>& stream,
                                                  bool closeOnDestroy);
// Empty when the stream is empty.
std::shared_ptr<IStreamWriter> CreateStreamWriter(const std::shared_ptr<IStream>& stream,
                                                  bool closeOnDestroy);
} // namespace Util
} // namespace OX_KERNEL_NS
