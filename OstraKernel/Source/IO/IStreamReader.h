#pragma once

// Typed reading from a stream: fixed-width values as their raw little-endian
// bytes, length-prefixed and compact-length strings. Each operation returns the
// number of stream bytes it consumed.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
struct VELL_GUID;

class IStreamReader : public NonCopyable
{
public:
    // Closes the stream when the reader was made with close-on-destroy.
    virtual ~IStreamReader() = default;
    virtual std::shared_ptr<IStreamReader> GetSelf() = 0;
    virtual std::shared_ptr<IStream> GetStream() = 0;
    virtual void Close() = 0;
    // A u32 byte count, then the bytes.
    virtual uint32_t Read(std::string& text) = 0;
    // All 20 bytes: the 16 identity bytes and the fifth word.
    virtual uint32_t Read(VELL_GUID& guid) = 0;
    virtual uint32_t Read(int8_t& value) = 0;
    virtual uint32_t Read(int64_t& value) = 0;
    virtual uint32_t Read(float& value) = 0;
    virtual uint32_t Read(uint8_t& value) = 0;
    virtual uint32_t Read(uint16_t& value) = 0;
    virtual uint32_t Read(uint32_t& value) = 0;
    virtual uint32_t Read(int32_t& value) = 0;
    virtual uint32_t Read(bool& value) = 0;
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
    // A compact unsigned length, then the bytes.
    virtual uint32_t ReadCompactString(std::string& text) = 0;
    virtual std::string ReadToEnd() = 0;
    virtual uint32_t Skip(uint32_t count) = 0;
    // True when the stream can no longer be read.
    virtual bool IsExhausted() = 0;
};
} // namespace OX_KERNEL_NS
