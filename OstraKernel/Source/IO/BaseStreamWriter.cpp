#include "IO/BaseStreamWriter.h"

#include "IO/BaseStream.h"
#include "IO/IStream.h"
#include "Utilities/Log.h"
#include "Utilities/VarUInt.h"
#include "Utilities/VellGuid.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace OX_KERNEL_NS
{
namespace
{
template <typename T> void StoreLittleEndian(uint8_t* bytes, T value)
{
    using U = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, float>, uint32_t, T>>;
    const U bits = std::bit_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <typename T> uint32_t WriteValue(IStream* stream, T value)
{
    if (stream == nullptr)
        return 0;
    uint8_t bytes[sizeof(T)];
    StoreLittleEndian(bytes, value);
    return stream->Write(bytes, sizeof(T));
}

constexpr bool FitsU32(size_t size)
{
    return size <= std::numeric_limits<uint32_t>::max();
}
} // namespace

BaseStreamWriter::~BaseStreamWriter()
{
    if (m_closeOnDestroy && m_stream)
        m_stream->Close();
}

bool BaseStreamWriter::Initialize(const std::shared_ptr<IStreamWriter>& self,
                                  const std::shared_ptr<IStream>& stream, bool closeOnDestroy)
{
    if (!self || !stream)
        return false;
    m_self = self;
    m_stream = stream;
    m_closeOnDestroy = closeOnDestroy;
    return true;
}

std::shared_ptr<IStreamWriter> BaseStreamWriter::GetSelf()
{
    return m_self.lock();
}

std::shared_ptr<IStream> BaseStreamWriter::GetStream()
{
    return m_stream;
}

void BaseStreamWriter::Close()
{
    if (m_stream)
        m_stream->Close();
}

uint32_t BaseStreamWriter::Write(const std::string& text)
{
    if (!m_stream)
        return 0;
    // A text longer than a 32-bit count can say is refused before any byte.
    const uint32_t took =
        FitsU32(text.size()) ? WriteValue(m_stream.get(), static_cast<uint32_t>(text.size())) : 0;
    if (took < sizeof(uint32_t))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamWriter::Write"), 0,
                     "Failed to write string length to %s stream.", m_stream->GetName().c_str());
        return took;
    }
    const uint32_t count = static_cast<uint32_t>(text.size());
    const uint32_t written = count != 0 ? m_stream->Write(text.data(), count) : 0;
    if (written < count)
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamWriter::Write"), 0,
                     "Failed to write string to %s stream.", m_stream->GetName().c_str());
    return written + sizeof(uint32_t);
}

uint32_t BaseStreamWriter::Write(const VELL_GUID& guid)
{
    if (!m_stream)
        return 0;
    uint8_t bytes[20];
    const GUID& id = guid.GetInternalGUID();
    StoreLittleEndian(bytes, id.Data1);
    StoreLittleEndian(bytes + 4, id.Data2);
    StoreLittleEndian(bytes + 6, id.Data3);
    std::copy(id.Data4, id.Data4 + 8, bytes + 8);
    StoreLittleEndian(bytes + 16, guid.m_word);
    return m_stream->Write(bytes, sizeof(bytes));
}

uint32_t BaseStreamWriter::Write(int8_t value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(int64_t value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(float value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(uint8_t value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(uint16_t value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(uint32_t value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(int32_t value)
{
    return WriteValue(m_stream.get(), value);
}

uint32_t BaseStreamWriter::Write(bool value)
{
    return WriteValue(m_stream.get(), static_cast<uint8_t>(value ? 1 : 0));
}

uint32_t BaseStreamWriter::Write(const void* source, uint32_t count)
{
    return m_stream ? m_stream->Write(source, count) : 0;
}

uint32_t BaseStreamWriter::WriteCompactString(const std::string& text)
{
    if (!m_stream || !FitsU32(text.size()))
        return 0;
    const uint32_t count = static_cast<uint32_t>(text.size());
    uint8_t prefix[5];
    const uint32_t prefixLength = Util::EncodeVarUInt(count, prefix, 0);
    uint32_t written = m_stream->Write(prefix, prefixLength);
    if (count != 0)
        written += m_stream->Write(text.data(), count);
    return written;
}

uint32_t BaseStreamWriter::WriteText(const char* text)
{
    if (!m_stream || text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    if (length == 0 || !FitsU32(length))
        return 0;
    return m_stream->Write(text, static_cast<uint32_t>(length));
}

uint32_t BaseStreamWriter::WriteRaw(const std::string& text)
{
    if (!m_stream || text.empty() || !FitsU32(text.size()))
        return 0;
    return m_stream->Write(text.data(), static_cast<uint32_t>(text.size()));
}

uint32_t BaseStreamWriter::WriteAtPos(const void* source, uint32_t count, uint32_t position)
{
    if (!m_stream)
        return 0;
    if (!m_stream->IsSeekable())
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamWriter::WriteAtPos"), 0,
                     "%s: Failed to write at position. Stream is not seekable.", m_stream->GetName().c_str());
        return 0;
    }
    const uint32_t previous = m_stream->Tell();
    if (!Internal::SeekRelative(*m_stream, int64_t(position) - int64_t(previous)))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamWriter::WriteAtPos"), 0,
                     "%s: Failed to write at position. Seek failed.", m_stream->GetName().c_str());
        return 0;
    }
    const uint32_t written = m_stream->Write(source, count);
    if (!Internal::SeekRelative(*m_stream, int64_t(previous) - int64_t(m_stream->Tell())))
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStreamWriter::WriteAtPos"), 0,
                     "%s: Failed to restore previous write position.", m_stream->GetName().c_str());
    return written;
}
} // namespace OX_KERNEL_NS
