#pragma once

// The engine's hashes: SHA-1 (one call or streaming), 32-bit FNV-1a, and the
// seeded 32-bit and 64-bit xxHash hashers. The hashers are small values that
// each caller keeps on its own stack.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace OX_KERNEL_NS::Util
{
// SHA-1 of a buffer held completely in memory.
void HashBufferSHA1(uint8_t digest[20], const void* data, size_t length);

// SHA-1 fed piece by piece: Init, any number of Update calls, Final, then read
// the digest.
class Sha1
{
public:
    Sha1() { Init(); }

    void Init();
    void Update(const void* data, size_t length);
    // Pads the message and stores the digest in the object.
    void Final();
    // The stored digest as 40 upper-case hex digits.
    std::string GetHexDigest() const;
    // The 20 bytes stored by Final.
    const uint8_t* GetDigest() const { return m_digest; }

private:
    uint32_t m_countLow = 0;  // byte count, low 32 bits
    uint32_t m_countHigh = 0; // byte count, high 32 bits
    uint32_t m_state[5] = {};
    uint8_t m_block[64] = {};
    uint8_t m_digest[20] = {};
};

// Resets sha, feeds it the text's bytes (no terminator) and finishes it; the
// digest is then read from sha.
void HashStringSHA1(Sha1& sha, const std::string& text);

// 32-bit FNV-1a of a NUL-terminated text. Each character enters as a signed
// 8-bit value widened to 32 bits, so bytes from 0x80 up differ from the buffer
// form; stored A/B-test choices depend on exactly this.
uint32_t HashFNV1a(const char* text);
// Standard 32-bit FNV-1a of a buffer.
uint32_t HashFNV1a(const void* data, size_t length);

// Streaming xxHash64 with the engine-wide seed of Utilities/HashSeed.h: the
// identities of reflected members.
class Hash64
{
public:
    Hash64();
    void Update(const void* data, size_t length);
    // The hash of everything fed so far, also kept in the object.
    uint64_t Digest();

private:
    uint64_t m_digest = 0;
    // The library's streaming state, kept opaque so that users of this header
    // need not see the library.
    alignas(8) unsigned char m_state[88];
};

// Streaming xxHash32 with the seed 46947589; labels store this hash of their text.
class Hash32
{
public:
    static constexpr uint32_t kSeed = 46947589;

    Hash32() { Reset(); }
    void Reset();
    void Update(const void* data, size_t length);
    // The hash of everything fed so far, also kept in the object.
    uint32_t Digest();

private:
    uint32_t m_digest = 0;
    alignas(8) unsigned char m_state[48];
};
} // namespace OX_KERNEL_NS::Util
