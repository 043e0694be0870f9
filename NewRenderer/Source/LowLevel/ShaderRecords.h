#pragma once

// Readers of the precompiled shader records: a state shader (description and
// shader pair) or a custom shader (name and shader pair), each packed with LZ4
// (or run-length packed) and tagged with the renderer kind it belongs to.
// Every reader checks each length, count and offset and refuses what does not
// fit; a record of another renderer's kind is refused.

#include "LowLevel/RendererTypes.h"
#include "LowLevel/StateShader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class IBufferReader;

namespace CommonHelpers
{
// The most bytes a record may unpack to.
inline constexpr uint32_t kMaxShaderRecordPayload = 16u << 20;

// One compiled shader: its tag, byte code and constant reflection.
struct sShaderRecord
{
    char m_Tag[9] = {};
    std::vector<uint8_t> m_ByteCode;
    uint32_t m_ConstantCount = 0;
    uint16_t m_Registers[6] = {};     // first and count of float, integer, boolean registers
    std::vector<uint8_t> m_Constants; // 28 bytes each
    std::vector<char> m_Names;
    std::vector<uint8_t> m_Defaults;
};

struct sStateShaderRecord
{
    eRendererType m_Type = eRendererType::RT_NULL;
    sShaderStateDesc m_Desc;
    sShaderRecord m_Vertex;
    sShaderRecord m_Pixel;
};

struct sCustomShaderRecord
{
    eRendererType m_Type = eRendererType::RT_NULL;
    std::string m_Name;
    sShaderRecord m_Vertex;
    sShaderRecord m_Pixel;
};

// A shader record; expectedTag ("D3D9_VS1", "D3D9_PS1") or null for any tag
// of 8 characters beginning with "D3D9".
bool ReadShaderRecord(IBufferReader& reader, const char* expectedTag, sShaderRecord& out);
// A state description record (tag 0x58ADE701 from version 3, or the older
// tag 76); the result has version 5 and a fresh hash.
bool ReadStateDescription(IBufferReader& reader, sShaderStateDesc& out);
bool ReadStateShaderRecord(const void* data, uint32_t size, eRendererType ownType, sStateShaderRecord& out);
bool ReadCustomShaderRecord(const void* data, uint32_t size, eRendererType ownType, sCustomShaderRecord& out);
} // namespace CommonHelpers
} // namespace ox
