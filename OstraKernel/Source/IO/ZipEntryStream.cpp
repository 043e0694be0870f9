#include "IO/ZipEntryStream.h"

#include "IO/SeekTarget.h"
#include "Utilities/Log.h"

#include <zlib.h>

#include <algorithm>

namespace OX_KERNEL_NS::Internal
{
namespace
{
class ZipEntryStream final : public BaseStream
{
public:
    ZipEntryStream(const std::shared_ptr<IStream>& raw, SZipEntryCheck check)
        : m_raw(raw), m_check(std::move(check)), m_crc(static_cast<uint32_t>(crc32(0, nullptr, 0)))
    {
    }

    // The bytes in memory are offered only once they have been checked.
    uint8_t* GetData() override { return m_verified ? m_raw->GetData() : nullptr; }
    void Close() override { m_raw->Close(); }

    uint32_t Read(void* destination, uint32_t count) override
    {
        if (destination == nullptr || count == 0 || m_failed)
            return 0;
        if (m_verified)
            return m_raw->Read(destination, count);
        return ReadChecked(static_cast<uint8_t*>(destination), count);
    }

    uint32_t Write(const void*, uint32_t) override { return 0; }
    int32_t WriteByte(uint8_t) override { return 0; }

    bool Seek(int32_t offset, int origin) override
    {
        if (m_failed || !m_raw->IsSeekable())
            return false;
        uint32_t target = 0;
        if (!ResolveSeekTarget(offset, origin, Tell(), m_check.size, target))
            return false;
        if (!m_verified && !VerifyRest())
            return false;
        return SeekAbsolute(*m_raw, target);
    }

    uint32_t Tell() override { return m_verified && m_raw->IsSeekable() ? m_raw->Tell() : m_delivered; }
    bool CanRead() override { return !IsEof(); }
    bool CanWrite() override { return false; }
    bool IsSeekable() override { return !m_failed && m_raw->IsSeekable(); }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return m_check.size; }
    bool IsDirect() override { return m_raw->IsDirect(); }
    bool IsEof() override { return m_failed || Tell() >= m_check.size; }
    const std::string& GetName() override { return m_raw->GetName(); }
    // Where the bytes lie in a file is not told: reading them there would
    // bypass the check.
    bool Stat(SStreamStat&) override { return false; }
    bool HasFailed() override { return m_failed; }

private:
    uint32_t ReadChecked(uint8_t* destination, uint32_t count)
    {
        // Never more than the recorded size: a damaged or hostile entry cannot
        // hand out more than it claims.
        count = std::min(count, m_check.size - m_delivered);
        const uint32_t got = count == 0 ? 0 : m_raw->Read(destination, count);
        m_crc = static_cast<uint32_t>(crc32(m_crc, destination, got));
        m_delivered += got;
        if (m_raw->HasFailed())
            Fail("its data is damaged or cut short");
        else if (m_delivered == m_check.size)
            Finish();
        else if (got == 0)
            Fail("its data is shorter than its recorded size");
        // The read that meets the damage hands out nothing, so that a caller
        // who only counts bytes sees the data end short.
        return m_failed ? 0 : got;
    }

    // All recorded bytes were read: the data must end here and match its CRC-32.
    void Finish()
    {
        uint8_t extra = 0;
        if (m_raw->Read(&extra, 1) != 0)
            Fail("its data is longer than its recorded size");
        else if (m_raw->HasFailed())
            Fail("its data is damaged or cut short");
        else if (m_crc != m_check.crc32)
            Fail("its data does not match its CRC-32");
        else
            m_verified = true;
    }

    // Reads the unread rest of the entry through the check.
    bool VerifyRest()
    {
        uint8_t buffer[4096];
        while (!m_verified && !m_failed)
            ReadChecked(buffer, sizeof(buffer));
        return m_verified;
    }

    void Fail(const char* reason)
    {
        if (m_failed)
            return;
        m_failed = true;
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("ZipEntryStream::Read"), 0,
                     "Failed to read %s from ZIP archive %s: %s.", m_check.entryName.c_str(),
                     m_check.archiveName.c_str(), reason);
    }

    std::shared_ptr<IStream> m_raw;
    SZipEntryCheck m_check;
    uint32_t m_crc;
    uint32_t m_delivered = 0;
    bool m_verified = false;
    bool m_failed = false;
};
} // namespace

std::shared_ptr<IStream> CreateZipEntryStream(const std::shared_ptr<IStream>& raw, SZipEntryCheck check)
{
    if (!raw)
        return nullptr;
    return std::make_shared<ZipEntryStream>(raw, std::move(check));
}
} // namespace OX_KERNEL_NS::Internal
