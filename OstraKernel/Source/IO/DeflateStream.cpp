#include "IO/DeflateStream.h"
#include "IO/BaseStream.h"
#include "Utilities/BinaryEncoding.h"

#include "IO/DeflateStreamImpl.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>

namespace OX_KERNEL_NS
{
namespace Internal
{
namespace
{
const std::string kNoName;
} // namespace

Inflater::~Inflater()
{
    if (m_started)
        inflateEnd(&m_zlib);
    if (m_source && !m_closed && !m_leaveOpen)
        m_source->Close();
}

bool Inflater::Start(const std::shared_ptr<IStream>& source, bool leaveOpen, int windowBits,
                     bool checkGzipTrailer, const char* function)
{
    if (!source || m_started)
        return false;
    m_zlib = z_stream{};
    if (inflateInit2(&m_zlib, windowBits) != Z_OK)
        return false;
    m_started = true;
    m_source = source;
    m_leaveOpen = leaveOpen;
    m_checkGzipTrailer = checkGzipTrailer;
    m_function = function;
    m_crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    return true;
}

uint32_t Inflater::Read(void* destination, uint32_t count)
{
    if (destination == nullptr)
        return 0;
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t total = 0;
    while (count != 0 && !m_finished)
    {
        if (m_pending == 0)
        {
            Refill();
            if (m_pending == 0)
            {
                m_finished = true;
                break;
            }
        }
        const uint32_t n = std::min(count, m_pending);
        std::memcpy(out + total, m_output.data() + m_readMark, n);
        m_readMark += n;
        m_pending -= n;
        total += n;
        count -= n;
    }
    // Once the data has ended and its last byte is handed out, the stream
    // answers IsEof at once instead of after one more empty read.
    if (m_pending == 0 && (m_streamEnd || m_failed))
        m_finished = true;
    return total;
}

void Inflater::Refill()
{
    m_pending = 0;
    m_readMark = 0;
    if (!m_started || m_closed || m_streamEnd || m_failed)
        return;
    m_zlib.next_out = m_output.data();
    m_zlib.avail_out = kBufferSize;
    while (m_zlib.avail_out == kBufferSize)
    {
        if (m_zlib.avail_in == 0)
        {
            const uint32_t got = m_source->Read(m_input.data(), kBufferSize);
            if (got == 0)
            {
                Fail(m_source->HasFailed() ? "its source failed"
                                           : "the data ends before the end of the compressed stream");
                break;
            }
            m_zlib.next_in = m_input.data();
            m_zlib.avail_in = got;
        }
        const int result = inflate(&m_zlib, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
        {
            m_streamEnd = true;
            break;
        }
        // Z_BUF_ERROR with the input used up only asks for more input.
        if (result == Z_OK || (result == Z_BUF_ERROR && m_zlib.avail_in == 0))
            continue;
        if (result == Z_NEED_DICT)
            Fail("the data needs a preset dictionary");
        else if (result == Z_MEM_ERROR)
            Fail("out of memory");
        else
            Fail(m_zlib.msg != nullptr ? m_zlib.msg : "the compressed data is damaged");
        break;
    }
    m_pending = kBufferSize - m_zlib.avail_out;
    if (m_checkGzipTrailer)
    {
        m_crc = static_cast<uint32_t>(crc32(m_crc, m_output.data(), m_pending));
        if (m_streamEnd)
            CheckGzipTrailer();
    }
}

void Inflater::CheckGzipTrailer()
{
    // The trailer follows the deflate data: part of it may already sit in the
    // input buffer, the rest is still in the source.
    uint8_t trailer[8];
    uint32_t have = std::min<uint32_t>(m_zlib.avail_in, sizeof(trailer));
    std::memcpy(trailer, m_zlib.next_in, have);
    m_zlib.next_in += have;
    m_zlib.avail_in -= have;
    have += Internal::ReadFully(*m_source, trailer + have, sizeof(trailer) - have);
    if (have < sizeof(trailer))
        Fail("the member's CRC-32 and size trailer is missing");
    else if (Util::LoadLittleEndian32(trailer) != m_crc)
        Fail("the data does not match the member's CRC-32");
    else if (Util::LoadLittleEndian32(trailer + 4) != static_cast<uint32_t>(m_zlib.total_out))
        Fail("the data does not match the member's recorded size");
}

void Inflater::Fail(const char* reason)
{
    if (m_failed)
        return;
    m_failed = true;
    OX_LOG_ERROR(m_function, 0, "Failed to inflate %s stream: %s.", GetSourceName().c_str(), reason);
}

void Inflater::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_finished = true;
    m_pending = 0;
    if (m_started)
    {
        inflateEnd(&m_zlib);
        m_started = false;
    }
    if (m_source && !m_leaveOpen)
        m_source->Close();
}

const std::string& Inflater::GetSourceName() const
{
    return m_source ? m_source->GetName() : kNoName;
}

namespace
{
class DeflateStreamImpl final : public InflatingStream<DeflateStream>
{
public:
    bool Start(const std::shared_ptr<IStream>& source, bool leaveOpen, int windowBits)
    {
        return m_inflater.Start(source, leaveOpen, windowBits, false,
                                OX_KERNEL_QUALIFIED("DeflateStream::Read"));
    }
};

std::shared_ptr<DeflateStreamImpl> CreateDeflateStreamImpl(const std::shared_ptr<IStream>& source,
                                                           bool leaveOpen, int windowBits)
{
    if (!source)
        return nullptr;
    auto stream = std::make_shared<DeflateStreamImpl>();
    if (!stream->Start(source, leaveOpen, windowBits))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CreateDeflateStream"), 0,
                     "Failed to start inflating %s stream.", source->GetName().c_str());
        return nullptr;
    }
    return stream;
}
} // namespace

std::shared_ptr<IStream> CreateRawDeflateStream(const std::shared_ptr<IStream>& source, bool leaveOpen)
{
    return CreateDeflateStreamImpl(source, leaveOpen, kRawWindowBits);
}
} // namespace Internal

namespace Util
{
std::shared_ptr<DeflateStream> CreateDeflateStream(const std::shared_ptr<IStream>& source, bool leaveOpen)
{
    // The private instance's users hand it raw deflate data.
    return Internal::CreateDeflateStreamImpl(
        source, leaveOpen, OX_KERNEL_PRIVATE ? Internal::kRawWindowBits : Internal::kZlibWindowBits);
}
} // namespace Util
} // namespace OX_KERNEL_NS
