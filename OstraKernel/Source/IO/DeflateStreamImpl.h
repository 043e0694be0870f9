#pragma once

// Kernel-internal: the inflating engine shared by the deflate and gzip streams,
// and the stream template both build on. Not for use outside the kernel's
// sources (it brings in zlib).

#include "IO/IStream.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS::Internal
{
// Zlib-wrapped deflate data (header and Adler-32 trailer, checked by zlib).
inline constexpr int kZlibWindowBits = 15;
// Raw deflate data: no header, no trailer.
inline constexpr int kRawWindowBits = -15;

// Inflates a source through one 4096-byte input buffer and one 4096-byte
// output buffer, handing the output out without further copies. Holds zlib's
// stream record, which points back at itself: an Inflater never moves.
class Inflater
{
public:
    static constexpr uint32_t kBufferSize = 4096;

    Inflater() = default;
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // function: the qualified name under which failures are logged.
    // checkGzipTrailer: the data is followed by a CRC-32 and size trailer.
    // False when zlib cannot start; the source is then not kept.
    bool Start(const std::shared_ptr<IStream>& source, bool leaveOpen, int windowBits, bool checkGzipTrailer,
               const char* function);

    uint32_t Read(void* destination, uint32_t count);
    bool IsEof() const { return m_finished; }
    bool HasFailed() const { return m_failed; }
    // Ends reading for good; closes the source unless leave-open was given.
    void Close();
    const std::string& GetSourceName() const;

private:
    // Inflates until some output is produced, the data ends or a failure
    // stops it; leaves the produced bytes pending.
    void Refill();
    void CheckGzipTrailer();
    // Marks the stream failed; logs only the first failure.
    void Fail(const char* reason);

    std::shared_ptr<IStream> m_source;
    const char* m_function = "";
    bool m_leaveOpen = false;
    bool m_started = false;
    bool m_closed = false;
    bool m_finished = false;
    bool m_failed = false;
    bool m_streamEnd = false;
    bool m_checkGzipTrailer = false;
    uint32_t m_crc = 0;
    uint32_t m_readMark = 0;
    uint32_t m_pending = 0;
    z_stream m_zlib{};
    std::array<uint8_t, kBufferSize> m_input{};
    std::array<uint8_t, kBufferSize> m_output{};
};

// The stream operations of an inflating stream over its Inflater; Interface is
// the public class (DeflateStream or GZipStream).
template <class Interface> class InflatingStream : public Interface
{
public:
    uint8_t* GetData() override { return nullptr; }
    void Close() override { m_inflater.Close(); }
    uint32_t Read(void* destination, uint32_t count) override { return m_inflater.Read(destination, count); }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    int32_t WriteByte(uint8_t) override { return 0; }
    bool Seek(int32_t, int) override { return false; }
    uint32_t Tell() override { return 0; }
    // A read can succeed only until the data has ended.
    bool CanRead() override { return !m_inflater.IsEof(); }
    bool CanWrite() override { return false; }
    bool IsSeekable() override { return false; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return 0; }
    bool IsDirect() override { return false; }
    bool IsEof() override { return m_inflater.IsEof(); }
    const std::string& GetName() override { return m_inflater.GetSourceName(); }
    bool Stat(SStreamStat&) override { return false; }
    bool HasFailed() override { return m_inflater.HasFailed(); }

protected:
    Inflater m_inflater;
};

// A deflate stream over raw deflate data whatever the instance: ZIP entries.
std::shared_ptr<IStream> CreateRawDeflateStream(const std::shared_ptr<IStream>& source, bool leaveOpen);
} // namespace OX_KERNEL_NS::Internal
