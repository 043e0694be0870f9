#include "Utilities/Hashing.h"

#include "Utilities/BinaryEncoding.h"
#include "Utilities/HashSeed.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cstring>

namespace OX_KERNEL_NS::Util
{
namespace
{
constexpr uint32_t kSha1Initial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

constexpr uint32_t Rotl(uint32_t value, int bits)
{
    return value << bits | value >> (32 - bits);
}

uint32_t LoadBigEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void StoreBigEndian(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

// One SHA-1 compression of a 64-byte block into the chaining words.
void Sha1Compress(uint32_t state[5], const uint8_t block[64])
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = LoadBigEndian(block + 4 * i);
    for (int i = 16; i < 80; ++i)
        w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t next = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

// Pads the tail (fewer than 64 bytes) with 0x80, zeros and the message length in
// bits, and compresses the one or two blocks that gives.
void Sha1Finish(uint32_t state[5], const uint8_t* tail, size_t tailLength, uint64_t byteCount)
{
    uint8_t last[128] = {};
    if (tailLength != 0)
        std::memcpy(last, tail, tailLength);
    last[tailLength] = 0x80;
    const size_t lastLength = tailLength < 56 ? 64 : 128;
    const uint64_t bitCount = byteCount * 8;
    for (int i = 0; i < 8; ++i)
        last[lastLength - 1 - i] = static_cast<uint8_t>(bitCount >> (8 * i));
    Sha1Compress(state, last);
    if (lastLength == 128)
        Sha1Compress(state, last + 64);
}

void StoreDigest(uint8_t digest[20], const uint32_t state[5])
{
    for (int i = 0; i < 5; ++i)
        StoreBigEndian(digest + 4 * i, state[i]);
}

XXH64_state_t* State64(unsigned char* storage)
{
    return reinterpret_cast<XXH64_state_t*>(storage);
}

XXH32_state_t* State32(unsigned char* storage)
{
    return reinterpret_cast<XXH32_state_t*>(storage);
}
} // namespace

void HashBufferSHA1(uint8_t digest[20], const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t state[5];
    std::memcpy(state, kSha1Initial, sizeof(state));
    const size_t fullLength = length - length % 64;
    for (size_t offset = 0; offset < fullLength; offset += 64)
        Sha1Compress(state, bytes + offset);
    Sha1Finish(state, bytes + fullLength, length - fullLength, length);
    StoreDigest(digest, state);
}

void Sha1::Init()
{
    m_countLow = 0;
    m_countHigh = 0;
    std::memcpy(m_state, kSha1Initial, sizeof(m_state));
    std::memset(m_block, 0, sizeof(m_block));
}

void Sha1::Update(const void* data, size_t length)
{
    if (length == 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t used = m_countLow % 64;
    const uint64_t count = (uint64_t{m_countHigh} << 32 | m_countLow) + length;
    m_countLow = static_cast<uint32_t>(count);
    m_countHigh = static_cast<uint32_t>(count >> 32);

    if (used != 0)
    {
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(m_block + used, bytes, take);
        bytes += take;
        length -= take;
        used += take;
        if (used < 64)
            return;
        Sha1Compress(m_state, m_block);
    }
    for (; length >= 64; bytes += 64, length -= 64)
        Sha1Compress(m_state, bytes);
    if (length != 0)
        std::memcpy(m_block, bytes, length);
}

void Sha1::Final()
{
    const uint64_t count = uint64_t{m_countHigh} << 32 | m_countLow;
    Sha1Finish(m_state, m_block, m_countLow % 64, count);
    StoreDigest(m_digest, m_state);
}

std::string Sha1::GetHexDigest() const
{
    return ToHex(m_digest, sizeof(m_digest));
}

void HashStringSHA1(Sha1& sha, const std::string& text)
{
    sha.Init();
    sha.Update(text.data(), text.size());
    sha.Final();
}

uint32_t HashFNV1a(const char* text)
{
    uint32_t hash = 0x811C9DC5;
    for (; *text != '\0'; ++text)
    {
        // Sign extension is deliberate: stored values depend on it.
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
        hash *= 0x01000193;
    }
    return hash;
}

uint32_t HashFNV1a(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t hash = 0x811C9DC5;
    for (size_t i = 0; i < length; ++i)
    {
        hash ^= bytes[i];
        hash *= 0x01000193;
    }
    return hash;
}

Hash64::Hash64()
{
    static_assert(sizeof(XXH64_state_t) <= sizeof(m_state) && alignof(XXH64_state_t) <= 8);
    XXH64_reset(State64(m_state), kHash64Seed);
}

void Hash64::Update(const void* data, size_t length)
{
    XXH64_update(State64(m_state), data, length);
}

uint64_t Hash64::Digest()
{
    m_digest = XXH64_digest(State64(m_state));
    return m_digest;
}

void Hash32::Reset()
{
    static_assert(sizeof(XXH32_state_t) <= sizeof(m_state) && alignof(XXH32_state_t) <= 8);
    XXH32_reset(State32(m_state), kSeed);
}

void Hash32::Update(const void* data, size_t length)
{
    XXH32_update(State32(m_state), data, length);
}

uint32_t Hash32::Digest()
{
    m_digest = XXH32_digest(State32(m_state));
    return m_digest;
}
} // namespace OX_KERNEL_NS::Util
