// Versioned blocks inside an object's custom data: layout, round trip, the
// wrong-version rule and damaged input.

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/RttiCommon.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// Keeps its state in two blocks: an outer one of version 2 that holds a
// number, a nested block of version 1 with the name, and a trailing byte.
class CBlockTestObject : public CRttiClass
{
    OX_RTTI_CLASS(CBlockTestObject, CRttiClass)
public:
    uint32_t m_Value = 0;
    std::string m_Label;

    bool HasCustomData(bool) const override { return true; }
    bool SaveCustomData(IStreamWriter& writer) override
    {
        const uint32_t outer = OpenCustomDataChunk(2, writer);
        uint32_t outerSize = writer.Write(m_Value);
        const uint32_t inner = OpenCustomDataChunk(1, writer);
        const uint32_t innerSize = writer.WriteCompactString(m_Label);
        if (!CloseCustomDataChunk(inner, innerSize, writer))
            return false;
        outerSize += 8 + innerSize + writer.Write(uint8_t(0x5A));
        return CloseCustomDataChunk(outer, outerSize, writer);
    }
    bool LoadCustomData(IStreamReader& reader, const SLoadContext&) override
    {
        const uint32_t outerSize = OpenCustomDataChunk(2, reader);
        if (outerSize == 0)
            return false;
        const uint32_t outerEnd = reader.GetStream()->Tell() + outerSize;
        if (reader.Read(m_Value) != 4 || OpenCustomDataChunk(1, reader, outerEnd) == 0)
            return false;
        uint8_t trailer = 0;
        return reader.ReadCompactString(m_Label) > 0 && reader.Read(trailer) == 1 && trailer == 0x5A;
    }
};

OX_RTTI_IMPLEMENT(CBlockTestObject, "CBlockTestObject", 0)

bool CBlockTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::shared_ptr<IStreamReader> CustomDataReaderOver(const std::vector<uint8_t>& bytes)
{
    auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, nullptr);
    return Util::CreateStreamReader(stream, false);
}

class CustomDataBlockTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }
};

TEST_F(CustomDataBlockTest, BlocksCarrySizeAndVersionAndRoundTripThroughAnObject)
{
    auto type = CBlockTestObject::GetStaticTypeInfo();
    auto source = std::static_pointer_cast<CBlockTestObject>(type->CreateInstance(VELL_GUID(), "a"));
    source->m_Value = 0x01020304;
    source->m_Label = "lamp";

    auto stream = Util::CreateMemoryStream();
    auto writer = Util::CreateStreamWriter(stream, false);
    ASSERT_TRUE(source->SaveCustomData(*writer));
    const std::vector<uint8_t> expected = {
        0x12, 0,    0,    0,    2,   0, 0, 0, // outer block: 18 data bytes, version 2
        0x04, 0x03, 0x02, 0x01,               // the number
        0x05, 0,    0,    0,    1,   0, 0, 0, // inner block: 5 data bytes, version 1
        0x04, 'l',  'a',  'm',  'p',          // the name
        0x5A,                                 // the trailing byte
    };
    ASSERT_EQ(std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize()), expected);

    // Through the object's own save and load as well.
    uint32_t written = 0;
    auto record = Util::CreateMemoryStream();
    ASSERT_TRUE(source->Save(*Util::CreateStreamWriter(record, false), written));
    auto target = std::static_pointer_cast<CBlockTestObject>(type->CreateInstance(VELL_GUID(), "b"));
    uint32_t read = 0;
    ASSERT_TRUE(
        target->Load(*CustomDataReaderOver({record->GetData(), record->GetData() + record->GetSize()}),
                     SLoadContext(), read));
    EXPECT_EQ(target->m_Value, 0x01020304u);
    EXPECT_EQ(target->m_Label, "lamp");
}

TEST_F(CustomDataBlockTest, ABlockOfAnotherVersionIsLeftWhereItIs)
{
    auto reader = CustomDataReaderOver({3, 0, 0, 0, 7, 0, 0, 0, 'a', 'b', 'c'});
    EXPECT_EQ(CRttiClass::OpenCustomDataChunk(2, *reader), 0u);
    EXPECT_EQ(reader->GetStream()->Tell(), 0u);
    // The reader can try the version it finds instead.
    EXPECT_EQ(CRttiClass::OpenCustomDataChunk(7, *reader), 3u);
    EXPECT_EQ(reader->GetStream()->Tell(), 8u);
}

TEST_F(CustomDataBlockTest, DamagedBlocksAreNotRead)
{
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t end;
        bool logged;
    } cases[] = {
        {"size past the data", {4, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 'c'}, UINT32_MAX, true},
        {"size near 4 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'a'}, UINT32_MAX, true},
        {"header cut short", {0, 0, 0, 0, 1, 0, 0}, UINT32_MAX, false},
        {"nested block past its parent", {3, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 'c', 'd'}, 10, true},
        {"parent ends inside the header", {0, 0, 0, 0, 1, 0, 0, 0}, 6, false},
    };
    for (const SCase& c : cases)
    {
        test::ScopedLogCapture log;
        auto reader = CustomDataReaderOver(c.bytes);
        EXPECT_EQ(CRttiClass::OpenCustomDataChunk(1, *reader, c.end), 0u) << c.what;
        EXPECT_EQ(reader->GetStream()->Tell(), 0u) << c.what;
        EXPECT_EQ(log.Entries().size(), c.logged ? 1u : 0u) << c.what;
    }
}

TEST_F(CustomDataBlockTest, ClosingChecksTheBytesWritten)
{
    test::ScopedLogCapture log;
    auto stream = Util::CreateMemoryStream();
    auto writer = Util::CreateStreamWriter(stream, false);
    writer->Write(uint8_t(0xEE)); // the block need not start at the stream's start
    const uint32_t position = CRttiClass::OpenCustomDataChunk(5, *writer);
    EXPECT_EQ(position, 1u);
    writer->Write(uint16_t(0xBEEF));
    EXPECT_FALSE(CRttiClass::CloseCustomDataChunk(position, 3, *writer));
    EXPECT_EQ(log.Count("ASSERTION FAILED: pos == chunkPosition"), 1u);
    // The placeholder stays: no size that disagrees with the data is written.
    EXPECT_EQ(stream->GetData()[1], 0u);

    EXPECT_TRUE(CRttiClass::CloseCustomDataChunk(position, 2, *writer));
    EXPECT_EQ(stream->GetData()[1], 2u);
    EXPECT_EQ(stream->GetData()[5], 5u);
}
} // namespace
} // namespace ox
