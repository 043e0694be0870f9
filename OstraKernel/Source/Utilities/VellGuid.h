#pragma once

// The identity of every object and every reflected member: 16 identity bytes
// (a GUID: one 32-bit part, two 16-bit parts and eight bytes), followed in
// memory by a fifth 32-bit word, the counter of the hierarchy instance that
// made the object. Files store the 16 identity bytes or all 20 as their
// formats say, field by field in little-endian order.
//
// Two comparisons exist and are kept apart on purpose: tables of objects and
// members compare and hash the 16 identity bytes (SameIdentity), while field
// values compare the whole 20-byte record (SameRecord). There is deliberately
// no operator== so that every caller says which one it means.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace OX_KERNEL_NS
{
struct GUID
{
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    bool IsEmpty() const
    {
        return Data1 == 0 && Data2 == 0 && Data3 == 0 && Data4[0] == 0 && Data4[1] == 0 && Data4[2] == 0 &&
               Data4[3] == 0 && Data4[4] == 0 && Data4[5] == 0 && Data4[6] == 0 && Data4[7] == 0;
    }
};

inline bool SameIdentity(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

// Byte-wise order of the identity fields (Data1, Data2, Data3, Data4).
inline bool IdentityLess(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) < 0;
}

struct VELL_GUID
{
    GUID m_guid;
    uint32_t m_word = 0;

    const GUID& GetInternalGUID() const { return m_guid; }
    GUID& GetInternalGUID() { return m_guid; }
    // True when the 16 identity bytes are zero (the counter word is not looked at).
    bool IsEmpty() const { return m_guid.IsEmpty(); }
};

// The 16 identity bytes are equal; the counter word is ignored.
inline bool SameIdentity(const VELL_GUID& a, const VELL_GUID& b)
{
    return SameIdentity(a.m_guid, b.m_guid);
}

// All 20 bytes are equal, the counter word included.
inline bool SameRecord(const VELL_GUID& a, const VELL_GUID& b)
{
    return a.m_word == b.m_word && SameIdentity(a.m_guid, b.m_guid);
}

// Hash and ordering of the 16 identity bytes, for GUID-keyed tables.
struct VellGuidIdentityHash
{
    size_t operator()(const VELL_GUID& guid) const
    {
        uint64_t low = 0;
        std::memcpy(&low, guid.m_guid.Data4, sizeof(low));
        uint64_t high =
            (uint64_t(guid.m_guid.Data1) << 32) | (uint64_t(guid.m_guid.Data2) << 16) | guid.m_guid.Data3;
        return static_cast<size_t>(low ^ (high * 0x9E3779B97F4A7C15ull));
    }
};

struct VellGuidIdentityEqual
{
    bool operator()(const VELL_GUID& a, const VELL_GUID& b) const { return SameIdentity(a, b); }
};

struct VellGuidIdentityLess
{
    bool operator()(const VELL_GUID& a, const VELL_GUID& b) const { return IdentityLess(a.m_guid, b.m_guid); }
};
} // namespace OX_KERNEL_NS
