#pragma once

// The typed reader over one stream. Fixed-width values are moved as their
// little-endian bytes; on a short read the value is left untouched and the
// count of bytes that did come is returned.

#include "IO/IStreamReader.h"

namespace OX_KERNEL_NS
{
class BaseStreamReader : public IStreamReader
{
public:
    // Closes the stream when close-on-destroy was set.
    ~BaseStreamReader() override;

    std::shared_ptr<IStreamReader> GetSelf() override;
    std::shared_ptr<IStream> GetStream() override;
    // Closes the stream at once, whatever the close-on-destroy flag.
    void Close() override;
    uint32_t Read(std::string& text) override;
    uint32_t Read(VELL_GUID& guid) override;
    uint32_t Read(int8_t& value) override;
    uint32_t Read(int64_t& value) override;
    uint32_t Read(float& value) override;
    uint32_t Read(uint8_t& value) override;
    uint32_t Read(uint16_t& value) override;
    uint32_t Read(uint32_t& value) override;
    uint32_t Read(int32_t& value) override;
    uint32_t Read(bool& value) override;
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t ReadCompactString(std::string& text) override;
    std::string ReadToEnd() override;
    uint32_t Skip(uint32_t count) override;
    bool IsExhausted() override;

    // Binds the reader to its own shared pointer (kept weak) and to the stream;
    // false when either is empty.
    virtual bool Initialize(const std::shared_ptr<IStreamReader>& self,
                            const std::shared_ptr<IStream>& stream, bool closeOnDestroy);

protected:
    BaseStreamReader() = default;

    // Reads length bytes into text; returns the bytes obtained (the text keeps
    // what came when the stream ends early).
    uint32_t DoReadString(std::string& text, uint32_t length);

private:
    std::weak_ptr<IStreamReader> m_self;
    std::shared_ptr<IStream> m_stream;
    bool m_closeOnDestroy = false;
};
} // namespace OX_KERNEL_NS
