#include "Utilities/BinaryEncoding.h"

#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Utilities/Log.h"
#include "Utilities/VarUInt.h"

namespace OX_KERNEL_NS::Util
{
namespace
{
constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";

// The value of a hex digit; anything else counts as 0.
uint8_t HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 0;
}

// The six bits of a base-64 character, or -1 outside the alphabet.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

void AppendHex(std::string& out, const uint8_t* bytes, size_t count, const char* digits)
{
    for (size_t i = 0; i < count; ++i)
    {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
}

// Shared by both forms of Base64Decode; Out is a container of bytes.
template <typename Out> Out DecodeBase64(const char* text, size_t size)
{
    using Byte = typename Out::value_type;
    Out out;
    OX_ASSERT((size % 4) == 0);
    if ((size % 4) != 0 || size == 0)
        return out;

    size_t padding = text[size - 1] == '=' ? 1 : 0;
    if (padding != 0 && text[size - 2] == '=')
        ++padding;
    out.reserve(size / 4 * 3 - padding);

    uint32_t bits = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const char c = text[i];
        if (c == '=')
        {
            // Only "xxx=" or "xx==" may end the text.
            const size_t following = size - i - 1;
            if (following == 0)
            {
                out.push_back(static_cast<Byte>(bits >> 10));
                out.push_back(static_cast<Byte>(bits >> 2));
            }
            else if (following == 1 && text[i + 1] == '=')
            {
                out.push_back(static_cast<Byte>(bits >> 4));
            }
            else
            {
                OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::Base64Decode"), 0, "Invalid Padding in Base 64!");
                return Out();
            }
            return out;
        }
        const int value = Base64Value(c);
        if (value < 0)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::Base64Decode"), 0, "Non-Valid Character in Base 64!");
            return Out();
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (i % 4 == 3)
        {
            out.push_back(static_cast<Byte>(bits >> 16));
            out.push_back(static_cast<Byte>(bits >> 8));
            out.push_back(static_cast<Byte>(bits));
            bits = 0;
        }
    }
    return out;
}
} // namespace

std::string ToHex(const void* bytes, size_t count)
{
    std::string out;
    out.reserve(count * 2);
    AppendHex(out, static_cast<const uint8_t*>(bytes), count, kUpperDigits);
    return out;
}

std::string ToHex(std::string_view bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

void ToHexPrefixed(std::string& out, const void* bytes, size_t count, bool prefixWithLeadingZero)
{
    out.assign(prefixWithLeadingZero ? "0x" : "x");
    out.reserve(out.size() + count * 2);
    AppendHex(out, static_cast<const uint8_t*>(bytes), count, kLowerDigits);
}

bool ParseHexBytes(std::string_view text, void* out, size_t outSize, bool prefixWithLeadingZero)
{
    if (text.size() < 2)
        return false;
    size_t position = 0;
    if (prefixWithLeadingZero)
    {
        if (text[0] != '0')
            return false;
        position = 1;
    }
    if (text[position] != 'x' && text[position] != 'X')
        return false;
    ++position;

    uint8_t* bytes = static_cast<uint8_t*>(out);
    size_t written = 0;
    for (; written < outSize && position + 1 < text.size(); position += 2)
        bytes[written++] = static_cast<uint8_t>(HexValue(text[position]) << 4 | HexValue(text[position + 1]));
    for (; written < outSize; ++written)
        bytes[written] = 0;
    return true;
}

std::string FromBase16(const char* text, size_t length)
{
    OX_ASSERT((length & 0x01) == 0);
    std::string out(length / 2, '\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
    return out;
}

std::vector<uint8_t> Base64Decode(const char* text, size_t size)
{
    return DecodeBase64<std::vector<uint8_t>>(text, size);
}

std::string Base64Decode(std::string_view text)
{
    return DecodeBase64<std::string>(text.data(), text.size());
}

// --- Compact unsigned integers ------------------------------------------------------

uint32_t EncodeVarUInt(uint32_t value, uint8_t out[5], uint32_t minimumBytes)
{
    // The length is chosen for the value with its low 7 * minimumBytes bits set,
    // so a writer can reserve a fixed width and patch the value in later.
    uint64_t chooser = value;
    if (minimumBytes > 1)
        chooser |= (uint64_t{1} << (7 * (minimumBytes < 5 ? minimumBytes : 5))) - 1;

    if (chooser < 0x80)
    {
        out[0] = static_cast<uint8_t>(value);
        return 1;
    }
    if (chooser <= 0x3FFF)
    {
        out[0] = static_cast<uint8_t>(0x80 | value >> 8);
        out[1] = static_cast<uint8_t>(value);
        return 2;
    }
    if (chooser <= 0x1FFFFF)
    {
        out[0] = static_cast<uint8_t>(0xC0 | value >> 16);
        out[1] = static_cast<uint8_t>(value >> 8);
        out[2] = static_cast<uint8_t>(value);
        return 3;
    }
    if (chooser <= 0x0FFFFFFF)
    {
        out[0] = static_cast<uint8_t>(0xE0 | value >> 24);
        out[1] = static_cast<uint8_t>(value >> 16);
        out[2] = static_cast<uint8_t>(value >> 8);
        out[3] = static_cast<uint8_t>(value);
        return 4;
    }
    out[0] = 0xF0;
    out[1] = static_cast<uint8_t>(value >> 24);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 8);
    out[4] = static_cast<uint8_t>(value);
    return 5;
}

uint32_t VarUIntLength(uint8_t firstByte)
{
    uint32_t length = 1;
    for (uint8_t mask = 0x80; length < 6 && (firstByte & mask) != 0; mask >>= 1)
        ++length;
    return length;
}

uint32_t DecodeVarUInt(uint32_t& value, uint32_t totalLength, const uint8_t* bytes)
{
    switch (totalLength)
    {
    case 1:
        value = bytes[0] & 0x7Fu;
        return 1;
    case 2:
        value = (bytes[0] & 0x3Fu) << 8 | bytes[1];
        return 2;
    case 3:
        value = (bytes[0] & 0x1Fu) << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
        return 3;
    case 4:
        value = (bytes[0] & 0x0Fu) << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
        return 4;
    case 5:
        value = uint32_t{bytes[1]} << 24 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 8 | bytes[4];
        return 5;
    default:
        value = 0;
        return 0;
    }
}

uint32_t ReadVarUInt(uint32_t& value, IStreamReader& reader)
{
    value = 0;
    uint8_t bytes[5] = {};
    if (reader.Read(bytes[0]) != 1)
        return 0;
    const uint32_t length = VarUIntLength(bytes[0]);
    if (length > 5)
        return 0;
    if (length > 1 && reader.Read(bytes + 1, length - 1) != length - 1)
        return 0;
    return DecodeVarUInt(value, length, bytes);
}

uint32_t WriteVarUInt(IStreamWriter& writer, uint32_t value, uint32_t minimumBytes)
{
    uint8_t bytes[5];
    const uint32_t length = EncodeVarUInt(value, bytes, minimumBytes);
    return writer.Write(static_cast<const void*>(bytes), length);
}
} // namespace OX_KERNEL_NS::Util
