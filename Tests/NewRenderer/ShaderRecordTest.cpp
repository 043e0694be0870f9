#include "LowLevel/ShaderRecords.h"

#include "Utilities/Lz4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ox;
using namespace ox::CommonHelpers;

namespace
{
using Bytes = std::vector<uint8_t>;

void Put(Bytes& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
void Put32(Bytes& out, uint32_t value)
{
    Put(out, &value, 4);
}
void Put16(Bytes& out, uint16_t value)
{
    Put(out, &value, 2);
}

Bytes Description(uint32_t tag = 0x58ADE701u, uint8_t version = 5, uint8_t flag = 0)
{
    Bytes out;
    Put32(out, tag);
    if (tag == 76)
    {
        out.resize(out.size() + 72, 1);
        Put32(out, 0x12345678u);
        return out;
    }
    out.push_back(version);
    out.resize(out.size() + 72, 1);
    if (version >= 5)
        out.resize(out.size() + 8, flag);
    out.push_back(0);
    if (version >= 4)
        out.push_back(1);
    return out;
}

Bytes Shader(const char* tag, uint32_t nameOffset = 0)
{
    Bytes out;
    Put(out, tag, 8);
    Put32(out, 4);
    Put32(out, 0xDEADBEEFu);
    Put(out, "D3D9SRD1", 8);
    const char names[] = "World";
    Put32(out, 2);
    Put32(out, 1);
    Put32(out, sizeof(names));
    Put32(out, 16);
    for (uint16_t value : {0, 4, 0, 0, 0, 0})
        Put16(out, value);
    Put32(out, nameOffset);
    out.push_back(2);
    out.push_back(3);
    for (int i = 0; i < 3; ++i)
        Put16(out, 0xFFFF);
    Put32(out, 0);
    Put16(out, 0);
    Put16(out, 4);
    out.push_back(4);
    out.push_back(4);
    Put16(out, 1);
    Put16(out, 0);
    Put16(out, 16);
    Put(out, names, sizeof(names));
    out.resize(out.size() + 16, 0);
    return out;
}

Bytes Envelope(const char* kind, const Bytes& payload, uint8_t format = 2, int packedDelta = 0)
{
    Bytes packed(Util::LZ4CompressBound(uint32_t(payload.size())));
    const int32_t size = Util::CompressLZ4Block(payload.data(), packed.data(), uint32_t(payload.size()),
                                                uint32_t(packed.size()));
    packed.resize(size_t(size));
    Bytes out;
    Put(out, kind, 8);
    out.push_back(format);
    Put32(out, uint32_t(payload.size()));
    Put32(out, uint32_t(int(packed.size()) + packedDelta));
    Put(out, packed.data(), packed.size());
    return out;
}

Bytes StatePayload(const Bytes& description, const char* vertexTag = "D3D9_VS1")
{
    Bytes payload = description;
    const Bytes vertex = Shader(vertexTag);
    const Bytes pixel = Shader("D3D9_PS1");
    payload.insert(payload.end(), vertex.begin(), vertex.end());
    payload.insert(payload.end(), pixel.begin(), pixel.end());
    return payload;
}
} // namespace

TEST(ShaderRecord, StateRecordOfTheOwnKindIsRead)
{
    const Bytes record = Envelope("CSD3D9V1", StatePayload(Description()));
    sStateShaderRecord out;
    ASSERT_TRUE(
        ReadStateShaderRecord(record.data(), uint32_t(record.size()), eRendererType::RT_DIRECT3D9, out));
    EXPECT_EQ(out.m_Desc.m_Version, 5);
    EXPECT_EQ(out.m_Desc.m_GammaCorrection, 1);
    EXPECT_EQ(out.m_Desc.m_ColorOp[0], 1);
    sShaderStateDesc copy = out.m_Desc;
    copy.ComputeHash();
    EXPECT_EQ(copy.m_Hash, out.m_Desc.m_Hash);
    EXPECT_STREQ(out.m_Vertex.m_Tag, "D3D9_VS1");
    EXPECT_EQ(out.m_Pixel.m_ByteCode.size(), 4u);
    EXPECT_EQ(out.m_Pixel.m_ConstantCount, 1u);

    const Bytes old = Envelope("CSD3D9V1", StatePayload(Description(76)));
    EXPECT_TRUE(ReadStateShaderRecord(old.data(), uint32_t(old.size()), eRendererType::RT_DIRECT3D9, out));
    EXPECT_EQ(out.m_Desc.m_GammaCorrection, 0);
}

TEST(ShaderRecord, DamagedOrForeignRecordsAreRefused)
{
    struct sCase
    {
        const char* m_What;
        Bytes m_Record;
        eRendererType m_Own;
    } cases[] = {
        {"another renderer's kind", Envelope("CSD3D9V1", StatePayload(Description())),
         eRendererType::RT_OPENGL},
        {"unknown kind", Envelope("CSXXXXV1", StatePayload(Description())), eRendererType::RT_DIRECT3D9},
        {"format byte", Envelope("CSD3D9V1", StatePayload(Description()), 3), eRendererType::RT_DIRECT3D9},
        {"packed size", Envelope("CSD3D9V1", StatePayload(Description()), 2, -1),
         eRendererType::RT_DIRECT3D9},
        {"packed size past the end", Envelope("CSD3D9V1", StatePayload(Description()), 2, 1),
         eRendererType::RT_DIRECT3D9},
        {"description version 2", Envelope("CSD3D9V1", StatePayload(Description(0x58ADE701u, 2))),
         eRendererType::RT_DIRECT3D9},
        {"description tag", Envelope("CSD3D9V1", StatePayload(Description(77))), eRendererType::RT_DIRECT3D9},
        {"shader tag", Envelope("CSD3D9V1", StatePayload(Description(), "D3D9_PS1")),
         eRendererType::RT_DIRECT3D9},
        {"short record", Bytes{'C', 'S', 'D', '3'}, eRendererType::RT_DIRECT3D9},
    };
    for (const sCase& c : cases)
    {
        sStateShaderRecord out;
        EXPECT_FALSE(ReadStateShaderRecord(c.m_Record.data(), uint32_t(c.m_Record.size()), c.m_Own, out))
            << c.m_What;
    }
}

TEST(ShaderRecord, ShaderRecordOffsetsMustStayInside)
{
    Bytes payload = Description();
    const Bytes vertex = Shader("D3D9_VS1", 6); // past the 6-byte names buffer
    payload.insert(payload.end(), vertex.begin(), vertex.end());
    const Bytes record = Envelope("CSD3D9V1", payload);
    sStateShaderRecord out;
    EXPECT_FALSE(
        ReadStateShaderRecord(record.data(), uint32_t(record.size()), eRendererType::RT_DIRECT3D9, out));
}

TEST(ShaderRecord, CustomRecordCarriesItsName)
{
    Bytes payload;
    Put32(payload, 8);
    Put(payload, "Skeletal", 8);
    const Bytes pair = StatePayload({});
    payload.insert(payload.end(), pair.begin(), pair.end());
    const Bytes record = Envelope("CCD3D9V1", payload);
    sCustomShaderRecord out;
    ASSERT_TRUE(
        ReadCustomShaderRecord(record.data(), uint32_t(record.size()), eRendererType::RT_DIRECT3D9, out));
    EXPECT_EQ(out.m_Name, "Skeletal");
    EXPECT_FALSE(
        ReadCustomShaderRecord(record.data(), uint32_t(record.size()), eRendererType::RT_OPENGL, out));
}

TEST(ShaderRecord, RunLengthKindUnpacksRuns)
{
    const Bytes description = Description();
    Bytes record;
    Put(record, "scdx10sd", 8);
    for (uint8_t byte : description)
    {
        if (byte >= 192)
            record.push_back(192);
        record.push_back(byte);
    }
    record.push_back(195); // a run byte with nothing after it ends the data
    sStateShaderRecord out;
    ASSERT_TRUE(
        ReadStateShaderRecord(record.data(), uint32_t(record.size()), eRendererType::RT_DIRECT3D11, out));
    EXPECT_EQ(out.m_Desc.m_ColorOp[3], 1);
}
