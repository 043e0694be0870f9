#include "IO/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes Contents(ox::IStream& stream)
{
    const uint8_t* data = stream.GetData();
    return data ? Bytes(data, data + stream.GetSize()) : Bytes();
}
} // namespace

TEST(MemoryStream, EmptyGrowableStreamGrowsOnWrite)
{
    auto stream = ox::Util::CreateMemoryStream();
    EXPECT_EQ(stream->GetData(), nullptr);
    EXPECT_FALSE(stream->CanRead());
    EXPECT_EQ(stream->ReadByte(), -1);
    EXPECT_TRUE(stream->IsEof());
    EXPECT_EQ(stream->GetName(), "");

    const uint8_t ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(stream->Write(ten, 10), 10u);
    EXPECT_EQ(stream->GetSize(), 10u);
    EXPECT_EQ(stream->Tell(), 10u);
    ASSERT_NE(stream->GetData(), nullptr);
    EXPECT_EQ(std::memcmp(stream->GetData(), ten, 10), 0);

    // Overwriting inside the content does not grow it.
    ASSERT_TRUE(stream->Seek(2, ox::STREAM_SEEK_BEGIN));
    EXPECT_EQ(stream->WriteByte(0xEE), 1);
    EXPECT_EQ(stream->GetSize(), 10u);
    EXPECT_EQ(stream->GetData()[2], 0xEE);
    EXPECT_EQ(stream->ReadByte(), 3);
}

TEST(MemoryStream, AnswersOfItsKind)
{
    auto stream = ox::Util::CreateMemoryStream("kind");
    ox::SStreamStat stat;
    EXPECT_EQ(stream->GetName(), "kind");
    EXPECT_TRUE(stream->CanWrite());
    EXPECT_TRUE(stream->IsSeekable());
    EXPECT_TRUE(stream->IsDirect());
    EXPECT_FALSE(stream->Stat(stat));
    EXPECT_FALSE(stream->HasFailed());
}

TEST(MemoryStream, ReadCopiesWhatRemains)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    auto stream = ox::Util::CreateMemoryStream(bytes, 5, false, false, nullptr);
    uint8_t out[8] = {};
    EXPECT_EQ(stream->Read(out, 3), 3u);
    EXPECT_EQ(stream->Read(out + 3, 8), 2u);
    EXPECT_EQ(stream->Read(out, 8), 0u);
    EXPECT_EQ(Bytes(out, out + 5), Bytes(bytes, bytes + 5));
    EXPECT_TRUE(stream->IsEof());
}

TEST(MemoryStream, CallersBufferIsUsedInPlaceAndNeverOutgrown)
{
    uint8_t buffer[6] = {'a', 'b', 'c', 'd', '#', '#'};
    auto stream = ox::Util::CreateMemoryStream(buffer, 4, true, false, "view");
    EXPECT_EQ(stream->GetData(), buffer);
    ASSERT_TRUE(stream->Seek(2, ox::STREAM_SEEK_BEGIN));
    EXPECT_EQ(stream->Write("12345", 5), 2u);
    EXPECT_EQ(stream->Tell(), 4u);
    EXPECT_EQ(stream->GetSize(), 4u);
    EXPECT_EQ(Bytes(buffer, buffer + 6), (Bytes{'a', 'b', '1', '2', '#', '#'}));
    EXPECT_EQ(stream->Write("x", 1), 0u);
    EXPECT_FALSE(stream->SetSize(2));
    EXPECT_FALSE(stream->SetSize(8));
    EXPECT_EQ(stream->GetSize(), 4u);

    // The caller's later changes show through.
    buffer[0] = 'Z';
    stream->Seek(0, ox::STREAM_SEEK_BEGIN);
    EXPECT_EQ(stream->ReadByte(), 'Z');
}

TEST(MemoryStream, CopiedDataBelongsToTheStream)
{
    uint8_t buffer[3] = {7, 8, 9};
    auto stream = ox::Util::CreateMemoryStream(buffer, 3, true, true, nullptr);
    EXPECT_NE(stream->GetData(), buffer);
    buffer[0] = 0;
    EXPECT_EQ(Contents(*stream), (Bytes{7, 8, 9}));
    stream->Seek(0, ox::STREAM_SEEK_END);
    EXPECT_EQ(stream->Write("x", 1), 1u); // a copy grows
    EXPECT_EQ(stream->GetSize(), 4u);
}

TEST(MemoryStream, SizedStreamsHoldZeroBytes)
{
    auto sized = ox::Util::CreateMemoryStream(6, false, "sized");
    auto fromNull = ox::Util::CreateMemoryStream(nullptr, 6, true, false, nullptr);
    for (auto& stream : {sized, fromNull})
    {
        EXPECT_EQ(Contents(*stream), Bytes(6, 0));
        EXPECT_EQ(stream->Tell(), 0u);
        EXPECT_TRUE(stream->SetSize(8)); // growable
        EXPECT_EQ(Contents(*stream), Bytes(8, 0));
    }
    EXPECT_FALSE(sized->CanWrite());
    EXPECT_TRUE(fromNull->CanWrite());
}

TEST(MemoryStream, ReadOnlyStreamRefusesEveryWrite)
{
    const uint8_t constant[4] = {1, 2, 3, 4};
    auto view = ox::Util::CreateMemoryStream(constant, 4, false, false, nullptr);
    auto copy = ox::Util::CreateMemoryStream(constant, 4, false, true, nullptr);
    auto empty = ox::Util::CreateMemoryStream(0, false, nullptr);
    for (auto& stream : {view, copy, empty})
    {
        const uint32_t size = stream->GetSize();
        const Bytes before = Contents(*stream);
        EXPECT_FALSE(stream->CanWrite());
        EXPECT_EQ(stream->Write("zz", 2), 0u);
        EXPECT_EQ(stream->WriteByte(9), 0);
        EXPECT_EQ(stream->Tell(), 0u);
        EXPECT_EQ(stream->GetSize(), size);
        EXPECT_EQ(Contents(*stream), before);
    }
    EXPECT_EQ(Bytes(constant, constant + 4), (Bytes{1, 2, 3, 4}));
}

TEST(MemoryStream, SetSizeCutsAndPullsThePositionBack)
{
    auto stream = ox::Util::CreateMemoryStream(nullptr, 10, true, false, nullptr);
    stream->GetData()[2] = 5;
    ASSERT_TRUE(stream->Seek(8, ox::STREAM_SEEK_BEGIN));
    EXPECT_TRUE(stream->SetSize(3));
    EXPECT_EQ(stream->GetSize(), 3u);
    EXPECT_EQ(stream->Tell(), 3u);
    EXPECT_EQ(Contents(*stream), (Bytes{0, 0, 5}));
    EXPECT_TRUE(stream->SetSize(0));
    EXPECT_EQ(stream->GetData(), nullptr);
    EXPECT_EQ(stream->Tell(), 0u);
}

TEST(MemoryStream, SeekTargets)
{
    struct Case
    {
        int32_t offset;
        int origin;
        bool accepted;
        uint32_t position; // afterwards, starting from 4 in a stream of 10
    };
    const Case cases[] = {
        {0, ox::STREAM_SEEK_BEGIN, true, 0},
        {10, ox::STREAM_SEEK_BEGIN, true, 10},
        {11, ox::STREAM_SEEK_BEGIN, false, 4},
        {-1, ox::STREAM_SEEK_BEGIN, false, 4},
        {3, ox::STREAM_SEEK_CURRENT, true, 7},
        {-4, ox::STREAM_SEEK_CURRENT, true, 0},
        {-5, ox::STREAM_SEEK_CURRENT, false, 4},
        {7, ox::STREAM_SEEK_CURRENT, false, 4},
        {0, ox::STREAM_SEEK_END, true, 10},
        {-10, ox::STREAM_SEEK_END, true, 0},
        {-11, ox::STREAM_SEEK_END, false, 4},
        {1, ox::STREAM_SEEK_END, false, 4},
        {INT32_MIN, ox::STREAM_SEEK_END, false, 4},
        {INT32_MAX, ox::STREAM_SEEK_CURRENT, false, 4},
        {0, 3, false, 4},
        {0, -1, false, 4},
    };
    for (const Case& c : cases)
    {
        auto stream = ox::Util::CreateMemoryStream(10, true, nullptr);
        ASSERT_TRUE(stream->Seek(4, ox::STREAM_SEEK_BEGIN));
        EXPECT_EQ(stream->Seek(c.offset, c.origin), c.accepted) << c.offset << " from " << c.origin;
        EXPECT_EQ(stream->Tell(), c.position) << c.offset << " from " << c.origin;
    }
}

TEST(MemoryStream, WritingItsOwnBytesWhileGrowing)
{
    // The source lies in the storage that the write reallocates.
    auto stream = ox::Util::CreateMemoryStream();
    Bytes expected;
    for (uint8_t i = 0; i < 100; ++i)
    {
        stream->WriteByte(i);
        expected.push_back(i);
    }
    for (int round = 0; round < 5; ++round)
    {
        const uint32_t size = stream->GetSize();
        EXPECT_EQ(stream->Write(stream->GetData(), size), size);
        expected.insert(expected.end(), expected.begin(), expected.end());
    }
    EXPECT_EQ(Contents(*stream), expected);
}
