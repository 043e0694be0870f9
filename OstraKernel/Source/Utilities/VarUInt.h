#pragma once

// The compact unsigned integer: 1 to 5 bytes, most significant first; the count
// of leading one bits of the first byte gives the number of bytes that follow.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS
{
class IStreamReader;
class IStreamWriter;

namespace Util
{
// Writes the value into out (5 bytes) using at least minimumBytes bytes (0 or
// 1 give the shortest form); returns the number of bytes written.
uint32_t EncodeVarUInt(uint32_t value, uint8_t out[5], uint32_t minimumBytes);
// The total length 1..5 announced by a first byte; 6 marks an invalid one.
uint32_t VarUIntLength(uint8_t firstByte);
// Decodes totalLength bytes; returns the bytes used, 0 for an invalid length.
uint32_t DecodeVarUInt(uint32_t& value, uint32_t totalLength, const uint8_t* bytes);
// Returns the bytes read, 0 when invalid or cut short (value 0 then).
uint32_t ReadVarUInt(uint32_t& value, IStreamReader& reader);
uint32_t WriteVarUInt(IStreamWriter& writer, uint32_t value, uint32_t minimumBytes);
} // namespace Util
} // namespace OX_KERNEL_NS
