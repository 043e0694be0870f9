#pragma once

// A stream that forwards to another one while masking reading, writing and
// seeking with flags of its own. A derived stream constructs it (all flags
// false) and then calls Initialize. The wrapper keeps the wrapped stream alive
// and never closes it on destruction; Close is forwarded.

#include "IO/BaseStream.h"

#include <memory>

namespace OX_KERNEL_NS
{
class BaseStreamWrapper : public BaseStream
{
public:
    // False when self or wrapped is empty; otherwise stores the wrapped stream
    // and the three flags.
    virtual bool Initialize(const std::shared_ptr<IStream>& self, const std::shared_ptr<IStream>& wrapped,
                            bool readable, bool writable, bool seekable);

    uint8_t* GetData() override;
    void Close() override;
    // 0 unless readable.
    uint32_t Read(void* destination, uint32_t count) override;
    // 0 unless writable.
    uint32_t Write(const void* source, uint32_t count) override;
    // -1 unless readable.
    int32_t ReadByte() override;
    // 0 unless writable.
    int32_t WriteByte(uint8_t byte) override;
    // False unless seekable.
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override;
    bool CanRead() override;
    bool CanWrite() override;
    bool IsSeekable() override;
    bool SetSize(uint32_t size) override;
    uint32_t GetSize() override;
    bool IsDirect() override;
    bool IsEof() override;
    const std::string& GetName() override;
    bool Stat(SStreamStat& stat) override;
    bool HasFailed() override;

protected:
    BaseStreamWrapper() = default;

    const std::shared_ptr<IStream>& GetWrappedStream() const { return m_wrapped; }

private:
    std::shared_ptr<IStream> m_wrapped;
    bool m_readable = false;
    bool m_writable = false;
    bool m_seekable = false;
};
} // namespace OX_KERNEL_NS
