#include "Utilities/BinaryEncoding.h"

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "Utilities/VarUInt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> BytesOfText(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Encode(uint32_t value, uint32_t minimumBytes)
{
    uint8_t out[5] = {};
    const uint32_t length = ox::Util::EncodeVarUInt(value, out, minimumBytes);
    return std::vector<uint8_t>(out, out + length);
}
} // namespace

// --- Hexadecimal and base 16 ---------------------------------------------------------

TEST(Hex, UpperCaseAndPrefixedForms)
{
    const uint8_t bytes[] = {0x0A, 0xFF, 0x00, 0x5C};
    EXPECT_EQ(ox::Util::ToHex(bytes, sizeof(bytes)), "0AFF005C");
    EXPECT_EQ(ox::Util::ToHex(std::string_view("\x01\xab", 2)), "01AB");
    EXPECT_EQ(ox::Util::ToHex(bytes, 0), "");

    std::string out = "previous content";
    ox::Util::ToHexPrefixed(out, bytes, 2, true);
    EXPECT_EQ(out, "0x0aff");
    ox::Util::ToHexPrefixed(out, bytes, 2, false);
    EXPECT_EQ(out, "x0aff");
    ox::Util::ToHexPrefixed(out, bytes, 0, true);
    EXPECT_EQ(out, "0x");
}

TEST(Hex, ParseHexBytes)
{
    struct Case
    {
        const char* text;
        bool leadingZero;
        bool ok;
        std::vector<uint8_t> bytes; // the 4-byte buffer afterwards
    };
    const std::vector<uint8_t> untouched = {0xEE, 0xEE, 0xEE, 0xEE};
    const Case cases[] = {
        {"0x0aFF", true, true, {0x0A, 0xFF, 0, 0}},
        {"0X0102030405", true, true, {1, 2, 3, 4}}, // stops when the buffer is full
        {"x0102", false, true, {1, 2, 0, 0}},
        {"X1", false, true, {0, 0, 0, 0}},          // an incomplete pair is dropped
        {"0x12z4", true, true, {0x12, 0x04, 0, 0}}, // a non-digit counts as 0
        {"0x", true, true, {0, 0, 0, 0}},
        {"x0102", true, false, untouched},
        {"0x0102", false, false, untouched},
        {"0y01", true, false, untouched},
        {"x", false, false, untouched}, // fewer than two characters
        {"", false, false, untouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> buffer = untouched;
        EXPECT_EQ(ox::Util::ParseHexBytes(c.text, buffer.data(), buffer.size(), c.leadingZero), c.ok);
        EXPECT_EQ(buffer, c.bytes);
    }
}

TEST(Hex, FromBase16)
{
    EXPECT_EQ(ox::Util::FromBase16("4d61Ff00", 8), std::string("Ma\xFF\0", 4));
    EXPECT_EQ(ox::Util::FromBase16("g1", 2), "\x01");

    // An odd length is reported and its last character dropped; the character
    // after the given length is never looked at.
    ox::test::ScopedLogCapture log;
    EXPECT_EQ(ox::Util::FromBase16("4d6", 3), "M");
    EXPECT_EQ(log.Count("ASSERTION FAILED: (length & 0x01) == 0"), 1u);
}

// --- Base 64 -----------------------------------------------------------------------------

TEST(Base64, Decodes)
{
    struct Case
    {
        std::string_view text;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTWFu", "ManMan"},
        {"TWFuTQ==", "ManM"},
        {"AP8A/+7d", std::string_view("\x00\xFF\x00\xFF\xEE\xDD", 6)},
        {"YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXpBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWjAxMjM0NTY3ODkrLw==",
         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ox::Util::Base64Decode(c.text.data(), c.text.size()), BytesOfText(c.bytes));
        EXPECT_EQ(ox::Util::Base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, RejectsBadInputWithItsMessage)
{
    struct Case
    {
        std::string_view text;
        const char* message;
    };
    const Case cases[] = {
        {"T=Q=", "Invalid Padding in Base 64!"},
        {"TQ=A", "Invalid Padding in Base 64!"},
        {"TWE=TWFu", "Invalid Padding in Base 64!"},
        {"====", "Invalid Padding in Base 64!"},
        {"TW-u", "Non-Valid Character in Base 64!"},
        {"TW_u", "Non-Valid Character in Base 64!"},
        {"TW u", "Non-Valid Character in Base 64!"},
        {std::string_view("TW\0u", 4), "Non-Valid Character in Base 64!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ox::test::ScopedLogCapture log;
        EXPECT_TRUE(ox::Util::Base64Decode(c.text.data(), c.text.size()).empty());
        EXPECT_TRUE(ox::Util::Base64Decode(c.text).empty());
        ASSERT_EQ(log.Count(c.message), 2u);
        EXPECT_EQ(log.Find(c.message)->function, "ox::Util::Base64Decode");
        EXPECT_EQ(log.Find(c.message)->letter, 'e');
    }
}

TEST(Base64, SizeNotAMultipleOfFourGivesNothing)
{
    // The text's storage ends exactly at the size, so a read past it would
    // show under the address sanitizer.
    for (std::string_view text : {"T", "TWF", "TWFuT", "TWFu="})
    {
        SCOPED_TRACE(text);
        ox::test::ScopedLogCapture log;
        const std::vector<char> exact(text.begin(), text.end());
        EXPECT_TRUE(ox::Util::Base64Decode(exact.data(), exact.size()).empty());
        EXPECT_EQ(log.Count("ASSERTION FAILED: (size % 4) == 0"), 1u);
    }
}

// --- Compact unsigned integers -------------------------------------------------------

TEST(VarUInt, EncodesTheDocumentedBytes)
{
    struct Case
    {
        uint32_t value;
        uint32_t minimumBytes;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, 0, {0x00}},
        {0x7F, 0, {0x7F}},
        {0x80, 0, {0x80, 0x80}},
        {0x3FFF, 0, {0xBF, 0xFF}},
        {0x4000, 0, {0xC0, 0x40, 0x00}},
        {0x1FFFFF, 0, {0xDF, 0xFF, 0xFF}},
        {0x200000, 0, {0xE0, 0x20, 0x00, 0x00}},
        {0x0FFFFFFF, 0, {0xEF, 0xFF, 0xFF, 0xFF}},
        {0x10000000, 0, {0xF0, 0x10, 0x00, 0x00, 0x00}},
        {0xFFFFFFFF, 0, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {5, 1, {0x05}},
        {5, 2, {0x80, 0x05}},
        {5, 3, {0xC0, 0x00, 0x05}},
        {5, 4, {0xE0, 0x00, 0x00, 0x05}},
        {5, 5, {0xF0, 0x00, 0x00, 0x00, 0x05}},
        {5, 9, {0xF0, 0x00, 0x00, 0x00, 0x05}},
        {0x4000, 2, {0xC0, 0x40, 0x00}}, // the minimum never cuts a value short
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.value << " min " << c.minimumBytes);
        EXPECT_EQ(Encode(c.value, c.minimumBytes), c.bytes);
    }
}

TEST(VarUInt, LengthsAndDecodingRoundTrip)
{
    const uint8_t firsts[] = {0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xF7, 0xF8, 0xFF};
    const uint32_t lengths[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (size_t i = 0; i < std::size(firsts); ++i)
        EXPECT_EQ(ox::Util::VarUIntLength(firsts[i]), lengths[i]) << int(firsts[i]);

    for (uint32_t value : {0u, 1u, 0x7Fu, 0x80u, 0x3FFFu, 0x4000u, 0x1FFFFFu, 0x200000u, 0x0FFFFFFFu,
                           0x10000000u, 0xFFFFFFFFu})
    {
        for (uint32_t minimumBytes = 0; minimumBytes <= 5; ++minimumBytes)
        {
            const std::vector<uint8_t> bytes = Encode(value, minimumBytes);
            ASSERT_EQ(ox::Util::VarUIntLength(bytes[0]), bytes.size());
            uint32_t decoded = 12345;
            EXPECT_EQ(ox::Util::DecodeVarUInt(decoded, uint32_t(bytes.size()), bytes.data()), bytes.size());
            EXPECT_EQ(decoded, value);
        }
    }
    // Five-byte values ignore the low bits of the first byte.
    const uint8_t dirty[] = {0xF7, 0x00, 0x00, 0x01, 0x00};
    uint32_t value = 0;
    EXPECT_EQ(ox::Util::DecodeVarUInt(value, 5, dirty), 5u);
    EXPECT_EQ(value, 0x100u);
    for (uint32_t invalid : {0u, 6u})
    {
        value = 7;
        EXPECT_EQ(ox::Util::DecodeVarUInt(value, invalid, dirty), 0u);
        EXPECT_EQ(value, 0u);
    }
}

TEST(VarUInt, ThroughTypedStreams)
{
    auto stream = ox::Util::CreateMemoryStream("varuint");
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    ASSERT_TRUE(writer);
    EXPECT_EQ(ox::Util::WriteVarUInt(*writer, 0x4000, 0), 3u);
    EXPECT_EQ(ox::Util::WriteVarUInt(*writer, 5, 4), 4u);
    EXPECT_EQ(ox::Util::WriteVarUInt(*writer, 0xFFFFFFFF, 0), 5u);
    const uint8_t tail[] = {0xF8, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x01};
    stream->Write(tail, sizeof(tail));
    ASSERT_TRUE(stream->Seek(0, ox::STREAM_SEEK_BEGIN));

    auto reader = ox::Util::CreateStreamReader(stream, false);
    ASSERT_TRUE(reader);
    struct Expected
    {
        uint32_t bytesRead;
        uint32_t value;
    };
    // 0xF8 is invalid; then a four-byte value cut off by the end of the stream.
    const Expected expected[] = {{3, 0x4000}, {4, 5}, {5, 0xFFFFFFFF}, {0, 0}};
    for (const Expected& e : expected)
    {
        uint32_t value = 99;
        EXPECT_EQ(ox::Util::ReadVarUInt(value, *reader), e.bytesRead);
        EXPECT_EQ(value, e.value);
    }
    ASSERT_TRUE(stream->Seek(4, ox::STREAM_SEEK_CURRENT)); // to the cut-off value
    uint32_t value = 99;
    EXPECT_EQ(ox::Util::ReadVarUInt(value, *reader), 0u);
    EXPECT_EQ(value, 0u);
}
