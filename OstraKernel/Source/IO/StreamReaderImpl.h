#pragma once

// The reader the factories hand out. StreamReader is the public type of a
// finished reader; the implementation adds nothing to the base.

#include "IO/BaseStreamReader.h"

namespace OX_KERNEL_NS
{
class StreamReader : public BaseStreamReader
{
protected:
    StreamReader() = default;
};

namespace Internal
{
class StreamReaderImpl final : public StreamReader
{
public:
    StreamReaderImpl() = default;
};
} // namespace Internal
} // namespace OX_KERNEL_NS
