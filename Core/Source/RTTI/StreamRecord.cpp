#include "RTTI/StreamRecord.h"

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>

namespace ox::rtti
{
namespace
{
// A body read from a stream of unknown size grows by this much at a time, so
// that a corrupt size cannot make us allocate more than the stream delivers.
constexpr uint32_t kCopyStep = 64 * 1024;

uint32_t LoadU16(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8);
}

uint32_t LoadU32(const uint8_t* bytes)
{
    return LoadU16(bytes) | (LoadU16(bytes + 2) << 16);
}

void StoreU16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void StoreU32(uint8_t* bytes, uint32_t value)
{
    StoreU16(bytes, static_cast<uint16_t>(value));
    StoreU16(bytes + 2, static_cast<uint16_t>(value >> 16));
}
} // namespace

uint32_t ReadFully(IStreamReader& reader, uint8_t* destination, uint32_t count)
{
    uint32_t total = 0;
    while (total < count)
    {
        const uint32_t got = reader.Read(destination + total, count - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

// --- CByteCursor -----------------------------------------------------------------------

bool CByteCursor::ReadU8(uint8_t& value)
{
    if (GetRemaining() < 1)
        return false;
    value = m_Data[m_Position++];
    return true;
}

bool CByteCursor::ReadU16(uint16_t& value)
{
    if (GetRemaining() < 2)
        return false;
    value = static_cast<uint16_t>(LoadU16(GetCurrent()));
    m_Position += 2;
    return true;
}

bool CByteCursor::ReadU32(uint32_t& value)
{
    if (GetRemaining() < 4)
        return false;
    value = LoadU32(GetCurrent());
    m_Position += 4;
    return true;
}

bool CByteCursor::ReadGuid(VELL_GUID& guid)
{
    if (GetRemaining() < 20)
        return false;
    const uint8_t* bytes = GetCurrent();
    guid.m_guid.Data1 = LoadU32(bytes);
    guid.m_guid.Data2 = static_cast<uint16_t>(LoadU16(bytes + 4));
    guid.m_guid.Data3 = static_cast<uint16_t>(LoadU16(bytes + 6));
    std::memcpy(guid.m_guid.Data4, bytes + 8, sizeof(guid.m_guid.Data4));
    guid.m_word = LoadU32(bytes + 16);
    m_Position += 20;
    return true;
}

bool CByteCursor::ReadString(std::string_view& text)
{
    if (GetRemaining() < 4)
        return false;
    const uint32_t length = LoadU32(GetCurrent());
    if (length > GetRemaining() - 4)
        return false;
    text = std::string_view(reinterpret_cast<const char*>(GetCurrent() + 4), length);
    m_Position += 4 + length;
    return true;
}

bool CByteCursor::Skip(uint32_t count)
{
    if (count > GetRemaining())
        return false;
    m_Position += count;
    return true;
}

bool CByteCursor::TakeRecord(SStreamRecordHeader& header, CByteCursor& body)
{
    if (GetRemaining() < kStreamRecordHeaderSize)
        return false;
    const uint8_t* bytes = GetCurrent();
    const uint32_t size = LoadU32(bytes + 2);
    if (size < kStreamRecordHeaderSize || size > GetRemaining())
        return false;
    header.m_Id = bytes[0];
    header.m_Version = bytes[1];
    header.m_Size = size;
    body = CByteCursor(bytes + kStreamRecordHeaderSize, size - kStreamRecordHeaderSize);
    m_Position += size;
    return true;
}

// --- CStreamRecordIn ----------------------------------------------------------------------

bool CStreamRecordIn::Read(IStreamReader& reader, const char* kind, uint32_t& consumed)
{
    static const char* const kFunction = "ox::rtti::CStreamRecordIn::Read";
    m_Header = SStreamRecordHeader();
    m_pBody = nullptr;
    m_Copy.clear();

    uint8_t bytes[kStreamRecordHeaderSize];
    consumed = ReadFully(reader, bytes, kStreamRecordHeaderSize);
    if (consumed < kStreamRecordHeaderSize)
    {
        OX_LOG_ERROR(kFunction, 0, "The %s record's header is cut off after %u bytes", kind, consumed);
        return false;
    }
    SStreamRecordHeader header;
    header.m_Id = bytes[0];
    header.m_Version = bytes[1];
    header.m_Size = LoadU32(bytes + 2);
    uint32_t body = 0;
    const bool read = ReadBody(reader, header, kind, body);
    consumed += body;
    return read;
}

bool CStreamRecordIn::ReadBody(IStreamReader& reader, const SStreamRecordHeader& header, const char* kind,
                               uint32_t& consumed)
{
    static const char* const kFunction = "ox::rtti::CStreamRecordIn::ReadBody";
    m_Header = SStreamRecordHeader();
    m_pBody = nullptr;
    m_Copy.clear();
    consumed = 0;
    const uint32_t size = header.m_Size;
    if (size < kStreamRecordHeaderSize)
    {
        OX_LOG_ERROR(kFunction, 0, "Corrupt %s record: size %u is smaller than its header", kind, size);
        return false;
    }
    const uint32_t bodySize = size - kStreamRecordHeaderSize;

    std::shared_ptr<IStream> stream = reader.GetStream();
    uint32_t available = UINT32_MAX;
    if (stream && stream->IsSeekable())
    {
        const uint32_t total = stream->GetSize();
        const uint32_t position = stream->Tell();
        available = position <= total ? total - position : 0;
    }
    if (bodySize > available)
    {
        OX_LOG_ERROR(kFunction, 0,
                     "The %s record of %u bytes runs past the end of the stream (%u bytes left)", kind, size,
                     available);
        return false;
    }

    // A memory stream's bytes are read in place.
    auto* memory = dynamic_cast<MemoryStream*>(stream.get());
    const uint8_t* data = memory ? memory->GetData() : nullptr;
    if (memory && (data != nullptr || bodySize == 0))
    {
        const uint32_t position = stream->Tell();
        if (bodySize > 0 && reader.Skip(bodySize) != bodySize)
        {
            OX_LOG_ERROR(kFunction, 0, "Can't move past the %s record of %u bytes", kind, size);
            return false;
        }
        consumed = bodySize;
        m_pBody = data ? data + position : nullptr;
    }
    else
    {
        while (m_Copy.size() < bodySize)
        {
            const uint32_t have = static_cast<uint32_t>(m_Copy.size());
            const uint32_t step = std::min(bodySize - have, kCopyStep);
            m_Copy.resize(have + step);
            const uint32_t got = ReadFully(reader, m_Copy.data() + have, step);
            consumed += got;
            if (got < step)
            {
                OX_LOG_ERROR(kFunction, 0, "The body of the %s record (%u bytes) is cut off after %u bytes",
                             kind, bodySize, consumed);
                m_Copy.clear();
                return false;
            }
        }
        m_pBody = m_Copy.data();
    }
    m_Header = header;
    return true;
}

std::shared_ptr<IStreamReader> CreateSpanReader(const uint8_t* data, uint32_t size)
{
    // A null pointer would make the factory allocate a buffer of its own.
    static const uint8_t s_Nothing = 0;
    auto stream =
        Util::CreateMemoryStream(data && size ? data : &s_Nothing, data ? size : 0, false, false, nullptr);
    return stream ? Util::CreateStreamReader(stream, false) : nullptr;
}

// --- CStreamRecordOut ---------------------------------------------------------------------

CStreamRecordOut::CStreamRecordOut(IStreamWriter& writer) : m_Writer(writer), m_Stream(writer.GetStream())
{
    if (!m_Stream || !m_Stream->IsSeekable())
    {
        OX_LOG_ERROR("ox::rtti::CStreamRecordOut", 0, "Records can only be written to a seekable stream");
        m_Failed = true;
    }
}

CStreamRecordOut::~CStreamRecordOut() = default;

uint32_t CStreamRecordOut::Tell() const
{
    return m_Stream ? m_Stream->Tell() : 0;
}

void CStreamRecordOut::Expect(uint32_t written, uint32_t wanted)
{
    if (written != wanted)
        m_Failed = true;
}

uint32_t CStreamRecordOut::BeginRecord(uint8_t id, uint8_t version)
{
    const uint32_t start = Tell();
    U8(id);
    U8(version);
    U32(0);
    return start;
}

uint32_t CStreamRecordOut::EndRecord(uint32_t start)
{
    const uint32_t end = Tell();
    if (m_Failed || end < start + kStreamRecordHeaderSize)
    {
        m_Failed = true;
        return 0;
    }
    PatchU32(start + 2, end - start);
    return end - start;
}

void CStreamRecordOut::U8(uint8_t value)
{
    if (!m_Failed)
        Expect(m_Writer.Write(value), 1);
}

void CStreamRecordOut::U16(uint16_t value)
{
    if (!m_Failed)
        Expect(m_Writer.Write(value), 2);
}

void CStreamRecordOut::U32(uint32_t value)
{
    if (!m_Failed)
        Expect(m_Writer.Write(value), 4);
}

void CStreamRecordOut::String(std::string_view text)
{
    if (text.size() > UINT32_MAX - 4)
        m_Failed = true;
    U32(static_cast<uint32_t>(text.size()));
    Bytes(text.data(), static_cast<uint32_t>(text.size()));
}

void CStreamRecordOut::Guid(const VELL_GUID& guid)
{
    if (!m_Failed)
        Expect(m_Writer.Write(guid), 20);
}

void CStreamRecordOut::Bytes(const void* data, uint32_t count)
{
    if (!m_Failed && count > 0)
        Expect(m_Writer.Write(data, count), count);
}

void CStreamRecordOut::PatchU16(uint32_t position, uint16_t value)
{
    uint8_t bytes[2];
    StoreU16(bytes, value);
    if (!m_Failed)
        Expect(m_Writer.WriteAtPos(bytes, sizeof(bytes), position), sizeof(bytes));
}

void CStreamRecordOut::PatchU32(uint32_t position, uint32_t value)
{
    uint8_t bytes[4];
    StoreU32(bytes, value);
    if (!m_Failed)
        Expect(m_Writer.WriteAtPos(bytes, sizeof(bytes), position), sizeof(bytes));
}
} // namespace ox::rtti
