#pragma once

// The typed stream writer interface. Only the operations the logger writes
// through are declared so far; the streams module completes the interface.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS
{
class IStreamWriter
{
public:
    virtual ~IStreamWriter() = default;
    // Writes one unsigned byte; returns the number of bytes written.
    virtual uint32_t Write(uint8_t value) = 0;
    // Writes a zero-terminated text without its terminator and without any length.
    virtual uint32_t WriteText(const char* text) = 0;
};
} // namespace OX_KERNEL_NS
