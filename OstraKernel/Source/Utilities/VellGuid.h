#pragma once

// The identity of every object and every reflected member: 16 identity bytes
// (a GUID: one 32-bit part, two 16-bit parts and eight bytes), followed in
// memory by a fifth 32-bit word. Files store the 16 identity bytes or all 20
// as their formats say, field by field in little-endian order.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS
{
struct GUID
{
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};

struct VELL_GUID
{
    GUID m_guid;
    uint32_t m_word = 0;

    const GUID& GetInternalGUID() const { return m_guid; }
    GUID& GetInternalGUID() { return m_guid; }
};
} // namespace OX_KERNEL_NS
