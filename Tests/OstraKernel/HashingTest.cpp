#include "Utilities/Hashing.h"

#include "Utilities/BinaryEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string BufferDigest(const std::string& data)
{
    uint8_t digest[20];
    ox::Util::HashBufferSHA1(digest, data.data(), data.size());
    return ox::Util::ToHex(digest, sizeof(digest));
}

// Feeds data in pieces of the given sizes (cycled) and returns the hex digest.
std::string StreamedDigest(const std::string& data, const std::vector<size_t>& pieces)
{
    ox::Util::Sha1 sha;
    size_t offset = 0;
    for (size_t i = 0; offset < data.size(); ++i)
    {
        const size_t take = std::min(pieces[i % pieces.size()], data.size() - offset);
        sha.Update(data.data() + offset, take);
        offset += take;
    }
    sha.Final();
    return sha.GetHexDigest();
}
} // namespace

TEST(Sha1, KnownDigestsAroundThePaddingBoundaries)
{
    struct Case
    {
        std::string data;
        const char* digest;
    };
    // 55 bytes still fit the length into the last block; 56..63 need a second one.
    const Case cases[] = {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(55, 'a'), "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
        {std::string(56, 'a'), "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
        {std::string(63, 'a'), "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},
        {std::string(64, 'a'), "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
        {std::string(119, 'a'), "EE971065AAA017E0632A8CA6C77BB3BF8B1DFC56"},
        {std::string(120, 'a'), "F34C1488385346A55709BA056DDD08280DD4C6D6"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(BufferDigest(c.data), c.digest);
        EXPECT_EQ(StreamedDigest(c.data, {c.data.size() + 1}), c.digest);
        // Pieces that straddle, fill and skip whole blocks.
        EXPECT_EQ(StreamedDigest(c.data, {1, 63, 64, 7, 200}), c.digest);
    }
}

TEST(Sha1, StreamedAndBufferFormsAgreeForEveryTailLength)
{
    std::string data;
    for (int i = 0; i < 300; ++i)
        data.push_back(static_cast<char>(i * 37 + 11));
    for (size_t length = 0; length <= data.size(); ++length)
    {
        const std::string prefix = data.substr(0, length);
        EXPECT_EQ(StreamedDigest(prefix, {13, 51}), BufferDigest(prefix)) << length;
    }
}

TEST(Sha1, DigestBytesMatchTheHexForm)
{
    ox::Util::Sha1 sha;
    sha.Update("abc", 3);
    sha.Final();
    const uint8_t expected[20] = {0xA9, 0x99, 0x3E, 0x36, 0x47, 0x06, 0x81, 0x6A, 0xBA, 0x3E,
                                  0x25, 0x71, 0x78, 0x50, 0xC2, 0x6C, 0x9C, 0xD0, 0xD8, 0x9D};
    EXPECT_EQ(std::vector<uint8_t>(sha.GetDigest(), sha.GetDigest() + 20),
              std::vector<uint8_t>(expected, expected + 20));
}

TEST(Sha1, HashStringStartsOverOnAUsedObject)
{
    ox::Util::Sha1 used;
    used.Update("something long enough to leave a partial block behind", 53);
    used.Final();
    used.Update("more", 4);

    ox::Util::HashStringSHA1(used, "");
    EXPECT_EQ(used.GetHexDigest(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    ox::Util::HashStringSHA1(used, std::string("a\0b", 3));
    EXPECT_EQ(used.GetHexDigest(), BufferDigest(std::string("a\0b", 3)));
}

TEST(HashFNV1a, TextAndBufferForms)
{
    struct Case
    {
        std::string text;
        uint32_t textForm;
        uint32_t bufferForm;
    };
    // Bytes from 0x80 up enter the text form sign-extended; stored A/B-test
    // choices depend on that, so it must not be "fixed".
    const Case cases[] = {
        {"", 0x811C9DC5, 0x811C9DC5},       {"a", 0xE40C292C, 0xE40C292C},
        {"foobar", 0xBF9CF968, 0xBF9CF968}, {"caf\xC3\xA9", 0x7572C049, 0xA82B5049},
        {"\xFF", 0xF9F3A14E, 0x7A0B824E},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ox::Util::HashFNV1a(c.text.c_str()), c.textForm);
        EXPECT_EQ(ox::Util::HashFNV1a(c.text.data(), c.text.size()), c.bufferForm);
    }
    // The text form stops at the terminator.
    EXPECT_EQ(ox::Util::HashFNV1a("ab\0cd"), ox::Util::HashFNV1a("ab"));
}

// The values are pinned: labels store Hash32 values and saved data stores
// Hash64 member identities, so a changed seed or algorithm breaks old files.
TEST(XxHash, Hash32IsSeededAndStreams)
{
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    ox::Util::Hash32 hash;
    EXPECT_EQ(hash.Digest(), 0xF6114164u);
    hash.Update(fox.data(), 10);
    hash.Update(fox.data() + 10, fox.size() - 10);
    EXPECT_EQ(hash.Digest(), 0xEF3041D2u);
    // Digest does not disturb the state; Reset starts over with the same seed.
    EXPECT_EQ(hash.Digest(), 0xEF3041D2u);
    hash.Reset();
    hash.Update(fox.data(), fox.size());
    EXPECT_EQ(hash.Digest(), 0xEF3041D2u);
}

TEST(XxHash, Hash64UsesTheEngineSeed)
{
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(ox::Util::Hash64().Digest(), 0x1206BC856F31B2C6ull);

    ox::Util::Hash64 whole;
    whole.Update(fox.data(), fox.size());
    EXPECT_EQ(whole.Digest(), 0x2FF43146B8962002ull);

    // A member identity: kind, declaring class and member name, no terminators.
    ox::Util::Hash64 member;
    for (const char* piece : {"CFieldDescriptor", "CObject", "m_name"})
        member.Update(piece, std::char_traits<char>::length(piece));
    EXPECT_EQ(member.Digest(), 0xF32D227649425AA9ull);
}
