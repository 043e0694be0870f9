#pragma once

// The typed writer over one stream. Fixed-width values are moved as their
// little-endian bytes; each operation returns the bytes the stream took.

#include "IO/IStreamWriter.h"

namespace OX_KERNEL_NS
{
class BaseStreamWriter : public IStreamWriter
{
public:
    // Closes the stream when close-on-destroy was set.
    ~BaseStreamWriter() override;

    using IStreamWriter::Write;

    std::shared_ptr<IStreamWriter> GetSelf() override;
    std::shared_ptr<IStream> GetStream() override;
    // Closes the stream at once, whatever the close-on-destroy flag.
    void Close() override;
    uint32_t Write(const std::string& text) override;
    uint32_t Write(const VELL_GUID& guid) override;
    uint32_t Write(int8_t value) override;
    uint32_t Write(int64_t value) override;
    uint32_t Write(float value) override;
    uint32_t Write(uint8_t value) override;
    uint32_t Write(uint16_t value) override;
    uint32_t Write(uint32_t value) override;
    uint32_t Write(int32_t value) override;
    uint32_t Write(bool value) override;
    uint32_t Write(const void* source, uint32_t count) override;
    uint32_t WriteCompactString(const std::string& text) override;
    uint32_t WriteText(const char* text) override;
    uint32_t WriteRaw(const std::string& text) override;
    uint32_t WriteAtPos(const void* source, uint32_t count, uint32_t position) override;

    // Binds the writer to its own shared pointer (kept weak) and to the stream;
    // false when either is empty.
    virtual bool Initialize(const std::shared_ptr<IStreamWriter>& self,
                            const std::shared_ptr<IStream>& stream, bool closeOnDestroy);

protected:
    BaseStreamWriter() = default;

private:
    std::weak_ptr<IStreamWriter> m_self;
    std::shared_ptr<IStream> m_stream;
    bool m_closeOnDestroy = false;
};
} // namespace OX_KERNEL_NS
