#pragma once

// The writer the factories hand out. StreamWriter is the public type of a
// finished writer; the implementation adds nothing to the base.

#include "IO/BaseStreamWriter.h"

namespace OX_KERNEL_NS
{
class StreamWriter : public BaseStreamWriter
{
protected:
    StreamWriter() = default;
};

namespace Internal
{
class StreamWriterImpl final : public StreamWriter
{
public:
    StreamWriterImpl() = default;
};
} // namespace Internal
} // namespace OX_KERNEL_NS
