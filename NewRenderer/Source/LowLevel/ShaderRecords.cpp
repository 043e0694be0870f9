#include "LowLevel/ShaderRecords.h"

#include "LowLevel/BufferReader.h"

#include "Utilities/Log.h"
#include "Utilities/Lz4.h"

#include <cstring>

namespace ox::CommonHelpers
{
namespace
{
constexpr uint32_t kDescriptionTag = 0x58ADE701u;
constexpr uint32_t kOldDescriptionTag = 76;
constexpr uint32_t kConstantRecordSize = 28;
constexpr uint8_t kPackFormat = 2;

struct sKind
{
    const char* m_Tag;
    eRendererType m_Type;
    bool m_RunLength;
};

const sKind kStateKinds[] = {{"CSD3D9V1", eRendererType::RT_DIRECT3D9, false},
                             {"CSDX11V2", eRendererType::RT_DIRECT3D11, false},
                             {"scdx11sd", eRendererType::RT_DIRECT3D11, false},
                             {"scdx10sd", eRendererType::RT_DIRECT3D11, true},
                             {"CSGNMXV1", eRendererType::RT_GNMX, false}};
const sKind kCustomKinds[] = {{"CCD3D9V1", eRendererType::RT_DIRECT3D9, false},
                              {"CCDX11V2", eRendererType::RT_DIRECT3D11, false},
                              {"CCGNMXV1", eRendererType::RT_GNMX, false}};

bool Refuse(const char* function, const char* reason)
{
    OX_LOG_ERROR(function, 0, "Shader record refused: %s", reason);
    return false;
}

template <size_t N> const sKind* FindKind(const sKind (&kinds)[N], const char* tag)
{
    for (const sKind& kind : kinds)
        if (std::memcmp(kind.m_Tag, tag, 8) == 0)
            return &kind;
    return nullptr;
}

// A byte b >= 192 repeats the next byte (b & 63) + 1 times; others stand for
// themselves. A run byte without a byte after it ends the data.
bool UnpackRunLength(IBufferReader& reader, std::vector<uint8_t>& out)
{
    out.clear();
    uint8_t byte = 0;
    while (reader.GetRemaining() > 0 && reader.Read(byte))
    {
        if (byte < 192)
        {
            out.push_back(byte);
        }
        else
        {
            uint8_t value = 0;
            if (!reader.Read(value))
                break;
            out.insert(out.end(), size_t(byte & 63) + 1, value);
        }
        if (out.size() > kMaxShaderRecordPayload)
            return false;
    }
    return true;
}

bool UnpackLz4(IBufferReader& reader, std::vector<uint8_t>& out, const char* function)
{
    uint8_t format = 0;
    uint32_t unpacked = 0;
    uint32_t packed = 0;
    if (!reader.Read(format) || format != kPackFormat)
        return Refuse(function, "wrong format byte");
    if (!reader.Read(unpacked) || !reader.Read(packed))
        return Refuse(function, "short header");
    if (packed > reader.GetRemaining())
        return Refuse(function, "packed size beyond the record");
    if (unpacked == 0 || unpacked > kMaxShaderRecordPayload)
        return Refuse(function, "unpacked size out of range");
    out.assign(unpacked, 0);
    if (Util::DecompressLZ4Block(reader.GetCursor(), out.data(), packed, unpacked) != int32_t(packed))
        return Refuse(function, "packed data does not match its sizes");
    return reader.Skip(packed);
}

// Reads the kind and unpacks the payload.
template <size_t N>
bool ReadEnvelope(const void* data, uint32_t size, eRendererType ownType, const sKind (&kinds)[N],
                  std::vector<uint8_t>& payload, eRendererType& type, const char* function)
{
    CBufferReader reader(data, size);
    char tag[8];
    if (!reader.ReadBytes(tag, 8))
        return Refuse(function, "no kind");
    const sKind* kind = FindKind(kinds, tag);
    if (!kind)
        return Refuse(function, "unknown kind");
    if (kind->m_Type != ownType)
        return Refuse(function, "kind of another renderer");
    type = kind->m_Type;
    if (kind->m_RunLength)
        return UnpackRunLength(reader, payload) || Refuse(function, "run-length data too large");
    return UnpackLz4(reader, payload, function);
}
} // namespace

bool ReadShaderRecord(IBufferReader& reader, const char* expectedTag, sShaderRecord& out)
{
    const char* const kFunction = "CommonHelpers::ReadShaderRecord";
    out = sShaderRecord();
    if (!reader.ReadBytes(out.m_Tag, 8))
        return Refuse(kFunction, "no shader tag");
    if (std::memchr(out.m_Tag, 0, 8) || std::memcmp(out.m_Tag, "D3D9", 4) != 0 ||
        (expectedTag && std::memcmp(out.m_Tag, expectedTag, 8) != 0))
        return Refuse(kFunction, "wrong shader tag");
    uint32_t codeSize = 0;
    if (!reader.Read(codeSize) || codeSize > reader.GetRemaining())
        return Refuse(kFunction, "byte code beyond the record");
    out.m_ByteCode.resize(codeSize);
    if (codeSize && !reader.ReadBytes(out.m_ByteCode.data(), codeSize))
        return false;

    char magic[8];
    uint32_t version = 0;
    uint32_t namesSize = 0;
    uint32_t defaultsSize = 0;
    if (!reader.ReadBytes(magic, 8) || std::memcmp(magic, "D3D9SRD1", 8) != 0)
        return Refuse(kFunction, "wrong reflection magic");
    if (!reader.Read(version) || version != 2)
        return Refuse(kFunction, "wrong reflection version");
    if (!reader.Read(out.m_ConstantCount) || !reader.Read(namesSize) || !reader.Read(defaultsSize))
        return Refuse(kFunction, "short reflection");
    for (uint16_t& value : out.m_Registers)
        if (!reader.Read(value))
            return Refuse(kFunction, "short reflection");
    const uint64_t needed = uint64_t(out.m_ConstantCount) * kConstantRecordSize + namesSize + defaultsSize;
    if (needed > reader.GetRemaining())
        return Refuse(kFunction, "reflection beyond the record");
    out.m_Constants.resize(size_t(out.m_ConstantCount) * kConstantRecordSize);
    out.m_Names.resize(namesSize);
    out.m_Defaults.resize(defaultsSize);
    if ((!out.m_Constants.empty() &&
         !reader.ReadBytes(out.m_Constants.data(), uint32_t(out.m_Constants.size()))) ||
        (namesSize && !reader.ReadBytes(out.m_Names.data(), namesSize)) ||
        (defaultsSize && !reader.ReadBytes(out.m_Defaults.data(), defaultsSize)))
        return Refuse(kFunction, "short reflection");
    if (namesSize && out.m_Names.back() != 0)
        return Refuse(kFunction, "unterminated names");
    // Every offset and link of a constant must land inside its buffer.
    for (uint32_t i = 0; i < out.m_ConstantCount; ++i)
    {
        CBufferReader constant(out.m_Constants.data() + size_t(i) * kConstantRecordSize, kConstantRecordSize);
        uint32_t nameOffset = 0;
        uint8_t registerSet = 0;
        uint8_t variableType = 0;
        uint16_t links[3] = {};
        uint32_t defaultOffset = 0;
        uint16_t registerIndex = 0;
        uint16_t registerCount = 0;
        uint8_t rows = 0;
        uint8_t columns = 0;
        uint16_t elements = 0;
        uint16_t members = 0;
        uint16_t bytes = 0;
        constant.Read(nameOffset);
        constant.Read(registerSet);
        constant.Read(variableType);
        for (uint16_t& link : links)
            constant.Read(link);
        constant.Read(defaultOffset);
        constant.Read(registerIndex);
        constant.Read(registerCount);
        constant.Read(rows);
        constant.Read(columns);
        constant.Read(elements);
        constant.Read(members);
        constant.Read(bytes);
        if (nameOffset >= namesSize)
            return Refuse(kFunction, "constant name outside the names");
        for (uint16_t link : links)
            if (link != 0xFFFF && link >= out.m_ConstantCount)
                return Refuse(kFunction, "constant link outside the constants");
        if (defaultOffset != 0xFFFFFFFFu && uint64_t(defaultOffset) + bytes > defaultsSize)
            return Refuse(kFunction, "default value outside the defaults");
    }
    return true;
}

bool ReadStateDescription(IBufferReader& reader, sShaderStateDesc& out)
{
    const char* const kFunction = "CommonHelpers::ReadStateDescription";
    out = sShaderStateDesc();
    uint32_t tag = 0;
    if (!reader.Read(tag))
        return Refuse(kFunction, "no description tag");
    uint8_t* const arrays[9] = {out.m_ColorOp,  out.m_ColorArgA, out.m_ColorArgB,
                                out.m_AlphaOp,  out.m_AlphaArgA, out.m_AlphaArgB,
                                out.m_TexCoord, out.m_Enabled,   out.m_Format};
    if (tag == kDescriptionTag)
    {
        uint8_t version = 0;
        if (!reader.Read(version) || version < 3)
            return Refuse(kFunction, "description version below 3");
        for (uint8_t* array : arrays)
            if (!reader.ReadBytes(array, 8))
                return Refuse(kFunction, "short description");
        if (version >= 5 && !reader.ReadBytes(out.m_Flags, 8))
            return Refuse(kFunction, "short description");
        if (!reader.Read(out.m_Reserved))
            return Refuse(kFunction, "short description");
        if (version >= 4 && !reader.Read(out.m_GammaCorrection))
            return Refuse(kFunction, "short description");
    }
    else if (tag == kOldDescriptionTag)
    {
        uint32_t unusedHash = 0;
        for (uint8_t* array : arrays)
            if (!reader.ReadBytes(array, 8))
                return Refuse(kFunction, "short description");
        if (!reader.Read(unusedHash))
            return Refuse(kFunction, "short description");
    }
    else
    {
        return Refuse(kFunction, "unknown description tag");
    }
    out.m_Version = 5;
    out.ComputeHash();
    return true;
}

bool ReadStateShaderRecord(const void* data, uint32_t size, eRendererType ownType, sStateShaderRecord& out)
{
    std::vector<uint8_t> payload;
    if (!ReadEnvelope(data, size, ownType, kStateKinds, payload, out.m_Type,
                      "CommonHelpers::ReadStateShaderRecord"))
        return false;
    CBufferReader reader(payload.data(), uint32_t(payload.size()));
    if (!ReadStateDescription(reader, out.m_Desc))
        return false;
    if (out.m_Type != eRendererType::RT_DIRECT3D9)
        return true; // the shader records of other kinds are their renderers' own
    return ReadShaderRecord(reader, "D3D9_VS1", out.m_Vertex) &&
           ReadShaderRecord(reader, "D3D9_PS1", out.m_Pixel);
}

bool ReadCustomShaderRecord(const void* data, uint32_t size, eRendererType ownType, sCustomShaderRecord& out)
{
    std::vector<uint8_t> payload;
    if (!ReadEnvelope(data, size, ownType, kCustomKinds, payload, out.m_Type,
                      "CommonHelpers::ReadCustomShaderRecord"))
        return false;
    CBufferReader reader(payload.data(), uint32_t(payload.size()));
    uint32_t length = 0;
    if (!reader.Read(length) || length > reader.GetRemaining())
        return Refuse("CommonHelpers::ReadCustomShaderRecord", "name beyond the record");
    out.m_Name.resize(length);
    if (length && !reader.ReadBytes(out.m_Name.data(), length))
        return false;
    if (out.m_Type != eRendererType::RT_DIRECT3D9)
        return true;
    return ReadShaderRecord(reader, "D3D9_VS1", out.m_Vertex) &&
           ReadShaderRecord(reader, "D3D9_PS1", out.m_Pixel);
}
} // namespace ox::CommonHelpers
