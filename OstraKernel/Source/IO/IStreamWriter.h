#pragma once

// Typed writing to a stream: fixed-width values as their raw little-endian
// bytes, length-prefixed and compact-length strings. Each operation returns the
// number of stream bytes it produced.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
struct VELL_GUID;

class IStreamWriter : public NonCopyable
{
public:
    // Closes the stream when the writer was made with close-on-destroy.
    virtual ~IStreamWriter() = default;
    virtual std::shared_ptr<IStreamWriter> GetSelf() = 0;
    virtual std::shared_ptr<IStream> GetStream() = 0;
    virtual void Close() = 0;
    // A u32 byte count, then the bytes.
    virtual uint32_t Write(const std::string& text) = 0;
    // A literal would otherwise silently pick the bool overload.
    uint32_t Write(const char* text) = delete;
    // All 20 bytes: the 16 identity bytes and the fifth word.
    virtual uint32_t Write(const VELL_GUID& guid) = 0;
    virtual uint32_t Write(int8_t value) = 0;
    virtual uint32_t Write(int64_t value) = 0;
    virtual uint32_t Write(float value) = 0;
    virtual uint32_t Write(uint8_t value) = 0;
    virtual uint32_t Write(uint16_t value) = 0;
    virtual uint32_t Write(uint32_t value) = 0;
    virtual uint32_t Write(int32_t value) = 0;
    virtual uint32_t Write(bool value) = 0;
    virtual uint32_t Write(const void* source, uint32_t count) = 0;
    // A compact unsigned length in its shortest form, then the bytes.
    virtual uint32_t WriteCompactString(const std::string& text) = 0;
    // A zero-terminated text without its terminator and without any length.
    virtual uint32_t WriteText(const char* text) = 0;
    // The bytes of a text, without any length.
    virtual uint32_t WriteRaw(const std::string& text) = 0;
    // Writes at a position and returns to where the stream was.
    virtual uint32_t WriteAtPos(const void* source, uint32_t count, uint32_t position) = 0;
};
} // namespace OX_KERNEL_NS
