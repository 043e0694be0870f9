#include "IO/BaseStreamReader.h"

#include "IO/BaseStream.h"
#include "IO/IStream.h"
#include "Utilities/Log.h"
#include "Utilities/VarUInt.h"
#include "Utilities/VellGuid.h"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace OX_KERNEL_NS
{
namespace
{
constexpr uint32_t kStringChunk = 1024;
constexpr uint32_t kSkipChunk = 4096;
// What a string may reserve up front on a stream whose size is unknown; a
// longer string grows as its bytes come.
constexpr uint32_t kUnknownSizeReserve = 64 * 1024;

template <typename T> T LoadLittleEndian(const uint8_t* bytes)
{
    using U = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, float>, uint32_t, T>>;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<U>(value | (static_cast<U>(bytes[i]) << (8 * i)));
    return std::bit_cast<T>(value);
}

template <typename T> uint32_t ReadValue(IStream* stream, T& value)
{
    if (stream == nullptr)
        return 0;
    uint8_t bytes[sizeof(T)];
    const uint32_t got = Internal::ReadFully(*stream, bytes, sizeof(T));
    if (got == sizeof(T))
        value = LoadLittleEndian<T>(bytes);
    return got;
}
} // namespace

BaseStreamReader::~BaseStreamReader()
{
    if (m_closeOnDestroy && m_stream)
        m_stream->Close();
}

bool BaseStreamReader::Initialize(const std::shared_ptr<IStreamReader>& self,
                                  const std::shared_ptr<IStream>& stream, bool closeOnDestroy)
{
    if (!self || !stream)
        return false;
    m_self = self;
    m_stream = stream;
    m_closeOnDestroy = closeOnDestroy;
    return true;
}

std::shared_ptr<IStreamReader> BaseStreamReader::GetSelf()
{
    return m_self.lock();
}

std::shared_ptr<IStream> BaseStreamReader::GetStream()
{
    return m_stream;
}

void BaseStreamReader::Close()
{
    if (m_stream)
        m_stream->Close();
}

uint32_t BaseStreamReader::Read(std::string& text)
{
    uint32_t length = 0;
    const uint32_t got = ReadValue(m_stream.get(), length);
    if (got < sizeof(length))
    {
        text.clear();
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamReader::Read"), 0,
                     "Failed to read string length from %s stream.",
                     m_stream ? m_stream->GetName().c_str() : "");
        return got;
    }
    return sizeof(length) + DoReadString(text, length);
}

uint32_t BaseStreamReader::DoReadString(std::string& text, uint32_t length)
{
    text.clear();
    if (!m_stream)
        return 0;
    // The length comes from the data and may be corrupt: reserve no more than
    // the stream can still deliver.
    uint32_t reserve = kUnknownSizeReserve;
    if (m_stream->IsSeekable())
    {
        const uint32_t size = m_stream->GetSize();
        const uint32_t position = m_stream->Tell();
        reserve = size > position ? size - position : 0;
    }
    text.reserve(std::min(length, reserve));

    char buffer[kStringChunk];
    uint32_t remaining = length;
    while (remaining != 0)
    {
        const uint32_t got = m_stream->Read(buffer, std::min(remaining, kStringChunk));
        if (got == 0)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamReader::DoReadString"), 0,
                         "Failed to read string from %s stream.", m_stream->GetName().c_str());
            return length - remaining;
        }
        text.append(buffer, got);
        remaining -= got;
    }
    return length;
}

uint32_t BaseStreamReader::Read(VELL_GUID& guid)
{
    if (!m_stream)
        return 0;
    uint8_t bytes[20];
    const uint32_t got = Internal::ReadFully(*m_stream, bytes, sizeof(bytes));
    if (got < sizeof(bytes))
        return got;
    GUID& id = guid.GetInternalGUID();
    id.Data1 = LoadLittleEndian<uint32_t>(bytes);
    id.Data2 = LoadLittleEndian<uint16_t>(bytes + 4);
    id.Data3 = LoadLittleEndian<uint16_t>(bytes + 6);
    std::copy(bytes + 8, bytes + 16, id.Data4);
    guid.m_word = LoadLittleEndian<uint32_t>(bytes + 16);
    return got;
}

uint32_t BaseStreamReader::Read(int8_t& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(int64_t& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(float& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(uint8_t& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(uint16_t& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(uint32_t& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(int32_t& value)
{
    return ReadValue(m_stream.get(), value);
}

uint32_t BaseStreamReader::Read(bool& value)
{
    uint8_t byte = 0;
    const uint32_t got = ReadValue(m_stream.get(), byte);
    if (got == 1)
        value = byte != 0;
    return got;
}

uint32_t BaseStreamReader::Read(void* destination, uint32_t count)
{
    return m_stream ? m_stream->Read(destination, count) : 0;
}

uint32_t BaseStreamReader::ReadCompactString(std::string& text)
{
    text.clear();
    if (!m_stream)
        return 0;
    // A first byte with five or more leading one bits announces six bytes in
    // all; such a prefix decodes to length 0.
    uint8_t prefix[6] = {};
    if (Internal::ReadFully(*m_stream, prefix, 1) != 1)
        return 0;
    const uint32_t total = std::min<uint32_t>(Util::VarUIntLength(prefix[0]), sizeof(prefix));
    const uint32_t further = Internal::ReadFully(*m_stream, prefix + 1, total - 1);
    if (further < total - 1)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamReader::ReadCompactString"), 0,
                     "Failed to read string length from %s stream.", m_stream->GetName().c_str());
        return 1 + further;
    }
    uint32_t length = 0;
    if (Util::DecodeVarUInt(length, total, prefix) == 0)
        length = 0;
    return total + DoReadString(text, length);
}

std::string BaseStreamReader::ReadToEnd()
{
    std::string text;
    if (!m_stream)
        return text;
    char buffer[kStringChunk];
    for (;;)
    {
        const uint32_t got = m_stream->Read(buffer, kStringChunk);
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    return text;
}

uint32_t BaseStreamReader::Skip(uint32_t count)
{
    if (!m_stream)
        return 0;
    if (m_stream->IsSeekable())
        return Internal::SeekRelative(*m_stream, count) ? count : 0;

    uint8_t buffer[kSkipChunk];
    uint32_t skipped = 0;
    while (skipped < count)
    {
        const uint32_t got = m_stream->Read(buffer, std::min(count - skipped, kSkipChunk));
        if (got == 0)
            break;
        skipped += got;
    }
    return skipped;
}

bool BaseStreamReader::IsExhausted()
{
    return !m_stream || !m_stream->CanRead();
}
} // namespace OX_KERNEL_NS
