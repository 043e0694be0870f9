#pragma once

// The ".vlq" data package file format, fixed once for the creator, the loader
// and the package file streams. Every value here is part of the format: a
// package written with other values cannot be read back, so none may change.
//
// Layout (all integers little-endian):
//   header  268 bytes: "vlq\0", "1.0\0", u32 entry count, 256-byte description
//   entries 264 bytes each: 256-byte NUL-terminated path, u32 offset, u32 size
//           count > 0: the indexed layout, count entries right after the header
//           count = 0: the sequential layout, each entry followed by its data
//   data    the files' bytes, each at its entry's absolute offset
//   trailer 8 bytes: u32 check value, u32 start position of the check, or the
//           pair kNoCheckValue, kNoCheckStart for a package without a check
//
// A scrambled package stores the header, the entries and the data through the
// byte-wise scramble below; the trailer is never scrambled, and the check value
// covers the bytes as stored (scrambled or not).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ox::Vlq
{
inline constexpr const char* kExtension = ".vlq";

inline constexpr char kMagic[4] = {'v', 'l', 'q', '\0'};
inline constexpr char kVersion[4] = {'1', '.', '0', '\0'};
inline constexpr const char* kDescription = "Paczka danych VELL";

inline constexpr uint32_t kHeaderSize = 268;
inline constexpr uint32_t kDescriptionSize = 256;
inline constexpr uint32_t kEntrySize = 264;
inline constexpr uint32_t kEntryPathSize = 256;
// The longest entry path: the field keeps its terminating NUL.
inline constexpr uint32_t kMaxEntryPathLength = kEntryPathSize - 1;
inline constexpr uint32_t kTrailerSize = 8;

inline constexpr uint32_t kNoCheckValue = 0xFACEFEED;
inline constexpr uint32_t kNoCheckStart = 0xDEADBEEF;

// The check value: a 32-bit state that starts from kCheckSeed and takes each
// byte in turn together with the next byte of kCheckKey, walked cyclically
// from the stored start position (a stored position above kMaxCheckStart
// counts as kMaxCheckStart). Every step is a bijection of the state, so one
// changed byte always changes the result.
inline constexpr uint32_t kCheckSeed = 0x52ADE52F;
inline constexpr uint32_t kCheckKeyCount = 20;
inline constexpr uint32_t kMaxCheckStart = kCheckKeyCount - 1;
inline constexpr uint8_t kCheckKey[kCheckKeyCount] = {0x2D, 0x59, 0xD0, 0x22, 0x9E, 0x9F, 0x30,
                                                      0xBA, 0xFD, 0x88, 0xDC, 0xD8, 0x8E, 0x58,
                                                      0x4E, 0x09, 0xD9, 0x3C, 0xF9, 0xC5};
inline constexpr uint32_t kCheckRotation = 5;
inline constexpr uint32_t kCheckMultiplier = 0x2C1B3C6D; // odd: a bijection modulo 2^32

// Scrambling XORs every byte with this key; it is its own inverse.
inline constexpr uint8_t kScrambleKey = 0xA7;

// Scrambles or unscrambles bytes in place (the transform is its own inverse).
void Scramble(uint8_t* bytes, size_t count);

// The running check value of a package.
class CPackageCheck
{
public:
    // A start above kMaxCheckStart counts as kMaxCheckStart.
    explicit CPackageCheck(uint32_t start);

    void Update(const uint8_t* bytes, size_t count);
    uint32_t GetValue() const { return m_State; }
    uint32_t GetStart() const { return m_Start; }

private:
    uint32_t m_State = kCheckSeed;
    uint32_t m_Start = 0;
    uint32_t m_KeyIndex = 0;
};

// One entry as it lies in the file.
struct SPackageEntry
{
    std::string m_Path;
    uint32_t m_Offset = 0;
    uint32_t m_Size = 0;
};

// The 268 header bytes (not scrambled) with the format's magic, version and
// description.
void EncodeHeader(uint8_t (&out)[kHeaderSize], uint32_t entryCount);
// False when the bytes do not begin with the magic and version.
bool DecodeHeader(const uint8_t (&bytes)[kHeaderSize], uint32_t& entryCount);

// The 264 entry bytes (not scrambled); the path must be at most
// kMaxEntryPathLength bytes without NUL (the caller checks).
void EncodeEntry(uint8_t (&out)[kEntrySize], std::string_view path, uint32_t offset, uint32_t size);
// False when the path field holds no terminating NUL.
bool DecodeEntry(const uint8_t (&bytes)[kEntrySize], SPackageEntry& entry);

// Little-endian u32 at bytes[0..3].
uint32_t ReadU32(const uint8_t* bytes);
void WriteU32(uint8_t* bytes, uint32_t value);
} // namespace ox::Vlq
