// The binary chunked object format: golden bytes, round trips, old data and
// corrupt input.

#include "AllTypesObject.h"
#include "FunctionInfo/Trigger.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/TriggerDefImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace ox
{
// Two versions of one class: the second lost "Gone", gained "Added" and
// retyped "Retyped". Their names have the same length, so a test can rename
// the class in a saved dictionary.
class CChunkSchemaV1 : public CRttiClass
{
    OX_RTTI_CLASS(CChunkSchemaV1, CRttiClass)
public:
    int m_Kept = 0;
    int m_Gone = 0;
    int m_Retyped = 0;
    std::string m_Text;
    int m_Calls = 0;
    void Poke() { ++m_Calls; }
};

class CChunkSchemaV2 : public CRttiClass
{
    OX_RTTI_CLASS(CChunkSchemaV2, CRttiClass)
public:
    int m_Kept = 0;
    float m_Retyped = 0.5f;
    int m_Added = 11;
    std::string m_Text;
};

// Writes custom data of its own.
class CChunkCustom : public CRttiClass
{
    OX_RTTI_CLASS(CChunkCustom, CRttiClass)
public:
    uint32_t m_Secret = 0;
    bool HasCustomData(bool) const override { return m_Secret != 0; }
    bool SaveCustomData(IStreamWriter& writer) override { return writer.Write(m_Secret) == 4; }
    bool LoadCustomData(IStreamReader& reader, const SLoadContext&) override
    {
        return reader.Read(m_Secret) == 4;
    }
};

OX_RTTI_IMPLEMENT(CChunkSchemaV1, "CChunkSchemaV1", 0)
OX_RTTI_IMPLEMENT(CChunkSchemaV2, "CChunkSchemaV2", 0)
OX_RTTI_IMPLEMENT(CChunkCustom, "CChunkCustom", 0)

bool CChunkSchemaV1::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV1, m_Kept, "", "Kept"));
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV1, m_Gone, "", "Gone"));
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV1, m_Retyped, "", "Retyped"));
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV1, m_Text, "", "Text"));
    type->AddFunction(MakeFunctionDef("Poke", &CChunkSchemaV1::Poke, FF_CONSOLE));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPoke"));
    return true;
}

bool CChunkSchemaV2::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV2, m_Kept, "", "Kept"));
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV2, m_Retyped, "", "Retyped"));
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV2, m_Added, "", "Added"));
    type->AddField(OX_RTTI_FIELD(type, CChunkSchemaV2, m_Text, "", "Text"));
    return true;
}

bool CChunkCustom::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::vector<uint8_t> Bytes(const std::shared_ptr<MemoryStream>& stream)
{
    return std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize());
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class ChunkFormatTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }

    template <class T> std::shared_ptr<T> Create(uint32_t id = 0)
    {
        VELL_GUID guid;
        guid.m_guid.Data1 = id;
        guid.m_guid.Data2 = 0xC4;
        auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(guid, ""));
        if (id != 0)
            ObjectTable::Register(*object);
        return object;
    }

    // Saves the objects, each as one class chunk inside a save-game chunk.
    std::vector<uint8_t> Save(const std::vector<CRttiClass*>& objects, bool* closed = nullptr)
    {
        auto stream = Util::CreateMemoryStream();
        CGameSaver saver;
        EXPECT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
        saver.BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
        for (CRttiClass* object : objects)
            EXPECT_TRUE(object->Save(saver));
        saver.EndChunk();
        const bool ok = saver.CloseSave();
        if (closed)
            *closed = ok;
        else
            EXPECT_TRUE(ok);
        return Bytes(stream);
    }

    // Loads the class chunks back into the objects; false when any load failed.
    bool Load(const std::vector<uint8_t>& bytes, const std::vector<CRttiClass*>& objects)
    {
        auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, nullptr);
        CGameLoader loader;
        if (!loader.InitLoader(Util::CreateStreamReader(stream, false)))
            return false;
        uint8_t version = 0;
        if (!loader.OpenChunk(SAVEGAME_CHUNK_ID, version))
            return false;
        SLoadContext context;
        for (CRttiClass* object : objects)
        {
            if (!object->Load(loader, context))
                return false;
        }
        return loader.EndChunk() && !loader.HasFailed();
    }
};

TEST_F(ChunkFormatTest, EmptySaveIsTheHeaderAndFourEmptyTables)
{
    auto stream = Util::CreateMemoryStream();
    CGameSaver saver;
    ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
    EXPECT_FALSE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
    ASSERT_TRUE(saver.CloseSave());
    const std::vector<uint8_t> bytes = Bytes(stream);
    ASSERT_EQ(bytes.size(), 12u + 4 * 8);
    EXPECT_EQ(Word(bytes, 0), 0x12345678u);
    EXPECT_EQ(Word(bytes, 4), 12u);
    EXPECT_EQ(Word(bytes, 8), uint32_t(bytes.size()));
    for (size_t table = 0; table < 4; ++table)
    {
        EXPECT_EQ(Word(bytes, 12 + 8 * table), 0u);
        EXPECT_GT(Word(bytes, 16 + 8 * table), 0u);
    }
    auto input = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, nullptr);
    CGameLoader loader;
    EXPECT_TRUE(loader.InitLoader(Util::CreateStreamReader(input, false)));
}

TEST_F(ChunkFormatTest, AllDefaultObjectAndFieldRecordWidths)
{
    auto object = Create<CChunkSchemaV1>();
    std::vector<uint8_t> bytes = Save({object.get()});
    // Save-game chunk header (4), then the class chunk: 4-byte header, field
    // count 0, trigger word 0, no custom data.
    ASSERT_GE(bytes.size(), 12u + 4 + 7);
    EXPECT_EQ(bytes[16], 0x24); // id 4, version 2, large
    EXPECT_EQ(bytes[17], 7);
    EXPECT_EQ(bytes[20], 0);
    EXPECT_EQ(bytes[21], 0);
    EXPECT_EQ(bytes[22], 0);

    // A string field's size always takes the three bytes of its largest size.
    object->m_Text = "ab";
    bytes = Save({object.get()});
    const uint8_t record[] = {0xC0, 0x00, 0x03, 0x02, 'a', 'b'};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(record), std::end(record)), bytes.end());
}

TEST_F(ChunkFormatTest, SmallChunksHoldAtMost0xFFFFBytes)
{
    for (uint32_t total : {0xFFFFu, 0x10000u})
    {
        auto stream = Util::CreateMemoryStream();
        CGameSaver saver;
        ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
        saver.BeginChunk(SAVEGAME_CHUNK_ID, 0, true);
        const std::vector<uint8_t> payload(total - 3, 0xAB);
        saver.SaveBytes(payload.data(), uint32_t(payload.size()));
        saver.EndChunk();
        test::ScopedLogCapture capture;
        EXPECT_EQ(saver.CloseSave(), total == 0xFFFF) << total;
    }
}

// A chunk begun small that outgrows 0xFFFF bytes ends as the same bytes as
// one begun large, whether its content still lies in the saver's buffer or
// has partly been written out to the stream.
TEST_F(ChunkFormatTest, AnOutgrownSmallChunkEqualsALargeOne)
{
    for (uint32_t innerChunks : {2u, 8u})
    {
        std::vector<uint8_t> saved[2];
        for (int large = 0; large < 2; ++large)
        {
            auto stream = Util::CreateMemoryStream();
            CGameSaver saver;
            ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
            if (large)
                saver.BeginChunk(SAVEGAME_CHUNK_ID, 1, false);
            else
                saver.BeginChunkSmallIfFits(SAVEGAME_CHUNK_ID, 1);
            for (uint32_t i = 0; i < innerChunks; ++i)
            {
                saver.BeginChunk(FIELD_CHUNK_ID, 0, false);
                const std::vector<uint8_t> payload(50000, uint8_t(i + 1));
                saver.SaveBytes(payload.data(), uint32_t(payload.size()));
                saver.EndChunk();
            }
            saver.EndChunk();
            ASSERT_TRUE(saver.CloseSave());
            saved[large] = Bytes(stream);
        }
        ASSERT_EQ(saved[0].size(), 12u + 4 + innerChunks * (4 + 50000) + 4 * 8) << innerChunks;
        EXPECT_EQ(saved[0][12], 0x18) << innerChunks; // id 8, version 1, large
        EXPECT_TRUE(saved[0] == saved[1]) << innerChunks;
    }
}

// In memory a field reads its own record and nothing after it: a string
// whose length runs past its record is cut off (the target keeps its value)
// and the load goes on after the record.
TEST_F(ChunkFormatTest, AFieldReadsNothingPastItsRecord)
{
    auto source = Create<CChunkSchemaV1>();
    source->m_Kept = 5;
    source->m_Text = "ab";
    std::vector<uint8_t> bytes = Save({source.get()});
    const uint8_t record[] = {0xC0, 0x00, 0x03, 0x02, 'a', 'b'};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(record), std::end(record));
    ASSERT_NE(at, bytes.end());
    at[3] = 0x03; // the text claims one byte more than its record holds

    auto target = Create<CChunkSchemaV1>();
    target->m_Text = "kept";
    test::ScopedLogCapture capture;
    EXPECT_TRUE(Load(bytes, {target.get()}));
    EXPECT_EQ(target->m_Text, "kept");
    EXPECT_EQ(target->m_Kept, 5);
}

TEST_F(ChunkFormatTest, EveryFieldTypeRoundTrips)
{
    auto source = Create<CFieldTestAll>();
    FillAllTypes(*source);
    auto target = Create<CFieldTestAll>();
    ASSERT_TRUE(Load(Save({source.get()}), {target.get()}));
    for (const auto& field : CFieldTestAll::GetStaticTypeInfo()->GetStoredFields())
    {
        EXPECT_TRUE(field->IsValueEqual(source.get(), target.get())) << field->GetFullName();
    }
    // The object's bool-fields word travels beside the fields.
    EXPECT_EQ(target->GetBoolFields(), 0u);
    source->BoolFields() = 0x5;
    ASSERT_TRUE(Load(Save({source.get()}), {target.get()}));
    EXPECT_EQ(target->GetBoolFields(), 0x5u);
}

TEST_F(ChunkFormatTest, TriggerConnectionsRoundTrip)
{
    auto source = Create<CChunkSchemaV1>(9001);
    auto target = Create<CChunkSchemaV1>(9002);
    ASSERT_TRUE(source->ConnectTriggerTo("OnPoke", target, "Poke"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnPoke", target, "Poke"));
    ASSERT_TRUE(source->ConnectUniqueTriggerTo("OnPoke", target, "Poke"));
    auto loaded = Create<CChunkSchemaV1>();
    ASSERT_TRUE(Load(Save({source.get()}), {loaded.get()}));
    ASSERT_EQ(loaded->GetTriggersCount(), 1u);
    EXPECT_EQ(loaded->GetTriggerAt(0)->GetConnectionCount(), 2u);
    EXPECT_EQ(loaded->FireTrigger("OnPoke"), TR_CALLED);
    EXPECT_EQ(target->m_Calls, 2);
    ObjectTable::Unregister(*source);
    ObjectTable::Unregister(*target);
}

TEST_F(ChunkFormatTest, MembersOfAnotherClassAreSkippedAndTheRestLoads)
{
    // A hand-made class chunk for a CChunkSchemaV2 object whose dictionary
    // names a field and a trigger of CChunkSchemaV1. V1's "Retyped" lies
    // where V2 keeps m_Added: applied, it would overwrite it.
    auto v1 = Create<CChunkSchemaV1>();
    v1->m_Retyped = 7;
    auto v2 = Create<CChunkSchemaV2>();
    v2->m_Kept = 5;
    v2->m_Text = "after";
    const std::shared_ptr<CClassTypeInfo> v1Type = CChunkSchemaV1::GetStaticTypeInfo();
    const std::shared_ptr<CClassTypeInfo> v2Type = CChunkSchemaV2::GetStaticTypeInfo();
    auto stream = Util::CreateMemoryStream();
    CGameSaver saver;
    ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
    saver.BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
    saver.BeginChunk(TYPEINFO_CHUNK_ID, 2, false);
    saver.SaveMultibyteUint32(3); // fields
    saver.SaveMultibyteUint32(2); // one trigger record, no bool-fields word
    saver.SaveFieldRecord(*v2Type->FindMemberByName("", "Kept"), v2.get());
    saver.SaveFieldRecord(*v1Type->FindMemberByName("", "Retyped"), v1.get());
    saver.SaveFieldRecord(*v2Type->FindMemberByName("", "Text"), v2.get());
    saver.SaveTriggerDef(*v1Type->FindTriggerDef("OnPoke"));
    saver.SaveMultibyteUint32(1);
    saver.SaveUint8(0);
    saver.SaveGUID(VELL_GUID());
    saver.SaveFunctionDef(*v1Type->FindFunction("Poke"));
    saver.SaveUint8(0); // no custom data
    saver.EndChunk();
    saver.EndChunk();
    ASSERT_TRUE(saver.CloseSave());

    auto loaded = Create<CChunkSchemaV2>();
    test::ScopedLogCapture capture;
    ASSERT_TRUE(Load(Bytes(stream), {loaded.get()}));
    EXPECT_EQ(loaded->m_Kept, 5);
    EXPECT_EQ(loaded->m_Added, 11) << "the foreign field was applied";
    EXPECT_EQ(loaded->m_Text, "after");
    EXPECT_EQ(loaded->GetTriggersCount(), 0u);
    EXPECT_EQ(
        capture.Count("Field Retyped of class CChunkSchemaV1 is not a member of CChunkSchemaV2 - skipped"),
        1u);
    EXPECT_EQ(capture.Count("Trigger CChunkSchemaV2::OnPoke not found during load"), 1u);
}

TEST_F(ChunkFormatTest, AConnectionToALiveTargetOfAnotherClassStaysEmpty)
{
    auto source = Create<CChunkSchemaV1>(9011);
    auto target = Create<CChunkSchemaV1>(9012);
    ASSERT_TRUE(source->ConnectTriggerTo("OnPoke", target, "Poke"));
    const std::vector<uint8_t> bytes = Save({source.get()});
    // The target's GUID now belongs to an object without the function.
    ObjectTable::Unregister(*target);
    auto stranger = Create<CChunkSchemaV2>(9012);
    auto loaded = Create<CChunkSchemaV1>();
    test::ScopedLogCapture capture;
    ASSERT_TRUE(Load(bytes, {loaded.get()}));
    ASSERT_EQ(loaded->GetTriggersCount(), 1u);
    ASSERT_EQ(loaded->GetTriggerAt(0)->GetConnectionCount(), 1u);
    EXPECT_TRUE(loaded->GetTriggerAt(0)->GetConnection(0)->IsEmpty());
    EXPECT_EQ(
        capture.Count("Function Poke of class CChunkSchemaV1 can't be called on CChunkSchemaV2 - skipped"),
        1u);
    ObjectTable::Unregister(*source);
    ObjectTable::Unregister(*stranger);
}

TEST_F(ChunkFormatTest, CustomDataRoundTrips)
{
    auto source = Create<CChunkCustom>();
    source->m_Secret = 0xDEADBEEF;
    auto target = Create<CChunkCustom>();
    ASSERT_TRUE(Load(Save({source.get()}), {target.get()}));
    EXPECT_EQ(target->m_Secret, 0xDEADBEEFu);
}

TEST_F(ChunkFormatTest, OldDataLoadsAcrossRemovedAddedAndRetypedFields)
{
    auto old = Create<CChunkSchemaV1>();
    old->m_Kept = 5;
    old->m_Gone = 6;
    old->m_Retyped = 7;
    old->m_Text = "kept";
    std::vector<uint8_t> bytes = Save({old.get()});
    // Rename the class in the dictionary: the file now describes V2 data.
    const std::string from = "CChunkSchemaV1";
    auto at = std::search(bytes.begin() + Word(bytes, 4), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    at[from.size() - 1] = '2';
    auto loaded = Create<CChunkSchemaV2>();
    test::ScopedLogCapture capture;
    ASSERT_TRUE(Load(bytes, {loaded.get()}));
    EXPECT_EQ(loaded->m_Kept, 5);
    EXPECT_EQ(loaded->m_Text, "kept");
    EXPECT_EQ(loaded->m_Added, 11);
    EXPECT_EQ(loaded->m_Retyped, 0.5f);
    // The saved type code (int) first, then the current one (float).
    EXPECT_EQ(
        capture.Count("Field Retyped for class CChunkSchemaV2 can't be loaded - incompatible types 7!=9"),
        1u);
}

TEST_F(ChunkFormatTest, CorruptFilesFailCleanly)
{
    auto source = Create<CFieldTestAll>();
    FillAllTypes(*source);
    const std::vector<uint8_t> bytes = Save({source.get()});
    test::ScopedLogCapture quiet;
    // Truncated at every offset: never a crash, never a success.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        auto target = Create<CFieldTestAll>();
        EXPECT_FALSE(Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), {target.get()}))
            << length;
    }
    // Every byte flipped: it may load or fail, but never crash or over-read.
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        std::vector<uint8_t> flipped = bytes;
        flipped[i] ^= 0xFF;
        auto target = Create<CFieldTestAll>();
        Load(flipped, {target.get()});
    }
}
} // namespace
} // namespace ox
