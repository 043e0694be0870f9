#include "LogCapture.h"
#include "TextureFiles.h"

#include "Helpers/BlobAllocator.h"
#include "LowLevel/OstraTexture.h"
#include "LowLevel/TextureLoader.h"
#include "Utilities/Lz4.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

constexpr uint32_t kNoDxtDevice = PF_RGBA_8888 | PF_ARGB_8888 | PF_R_8;
constexpr uint32_t kArgbOnlyDevice = PF_ARGB_8888;

class TextureLoaderTest : public ::testing::Test
{
protected:
    // Init from bytes; the loader keeps the stream.
    bool Init(const std::vector<uint8_t>& file, uint32_t supported, bool nonPow2 = true,
              const char* name = "tex")
    {
        return m_Loader.Init(test::MakeStream(file, name), name, supported, nonPow2);
    }
    bool Load(sTextureData& data, bool resize = false)
    {
        return m_Loader.LoadTextureData(data, &m_Allocator, resize, true);
    }

    BlobAllocator m_Pool;
    CommonHelpers::IBlobAlloc m_Allocator{&m_Pool};
    TextureLoader m_Loader;
};

std::vector<uint8_t> Argb(uint32_t width, uint32_t height, uint8_t value = 0x40)
{
    return std::vector<uint8_t>(size_t(width) * height * 4, value);
}

TEST_F(TextureLoaderTest, StexHeadersTable)
{
    struct SStexCase
    {
        const char* m_Name;
        std::vector<uint8_t> m_File;
        bool m_Recognised;
        const char* m_Message;
    };
    auto offByOne = test::MakeStex(4, 4, 1, 0, Argb(4, 4));
    test::PutLE32(offByOne, 8, uint32_t(offByOne.size() + 1));
    const SStexCase cases[] = {
        {"version 0", test::MakeStex(4, 4, 1, 0, Argb(4, 4), 0), true, nullptr},
        {"version 1", test::MakeStex(4, 4, 1, 0, Argb(4, 4), 1), true, nullptr},
        {"version 2", test::MakeStex(4, 4, 1, 0, Argb(4, 4), 2), false,
         "Can't load texture 'tex', only versions up to 1 are supported, file version is 2"},
        {"file size one off", offByOne, false, nullptr},
        {"level count 0", test::MakeStex(4, 4, 1, 0, Argb(4, 4), 1, 0), true, nullptr},
        {"level count 2", test::MakeStex(4, 4, 1, 0, Argb(4, 4), 1, 2), false, nullptr},
        {"unknown family", test::MakeStex(4, 4, 5, 0, Argb(4, 4)), false, nullptr},
        {"too large", test::MakeStex(16385, 4, 1, 0, Argb(4, 4)), false,
         "Can't load texture 'tex', its size 16385x4 is above 16384"},
    };
    for (const SStexCase& stexCase : cases)
    {
        ScopedLogCapture log;
        EXPECT_EQ(Init(stexCase.m_File, kAllPixelFormats), stexCase.m_Recognised) << stexCase.m_Name;
        if (stexCase.m_Message)
            EXPECT_EQ(log.Count(stexCase.m_Message), 1u) << stexCase.m_Name;
        else
            EXPECT_TRUE(log.Messages().empty()) << stexCase.m_Name;
        if (stexCase.m_Recognised)
        {
            sTextureData data;
            EXPECT_TRUE(Load(data)) << stexCase.m_Name;
            EXPECT_EQ(data.m_Blob.m_size, 64u) << stexCase.m_Name;
        }
    }
}

TEST_F(TextureLoaderTest, StexLevelSizesMustMatchTheSource)
{
    auto file = test::MakeStex(4, 4, 1, 0, Argb(4, 4));
    struct SLevelCase
    {
        const char* m_Name;
        uint32_t m_Stored;
        uint32_t m_Raw;
    };
    const SLevelCase cases[] = {{"stored differs from raw", 60, 64},
                                {"raw short of the source", 60, 60},
                                {"stored past the file", 64, 64}};
    for (const SLevelCase& levelCase : cases)
    {
        auto damaged = file;
        test::PutLE32(damaged, 28, levelCase.m_Stored);
        test::PutLE32(damaged, 32, levelCase.m_Raw);
        if (std::string(levelCase.m_Name) == "stored past the file")
        {
            damaged.resize(damaged.size() - 8);
            test::PutLE32(damaged, 8, uint32_t(damaged.size()));
        }
        ASSERT_TRUE(Init(damaged, kAllPixelFormats)) << levelCase.m_Name;
        ScopedLogCapture log;
        sTextureData data;
        EXPECT_FALSE(Load(data)) << levelCase.m_Name;
        EXPECT_EQ(log.Count("Can't load texture data for texture 'tex'"), 1u) << levelCase.m_Name;
    }
}

TEST_F(TextureLoaderTest, CompressedStexLevelsUnpackAndBadBlocksFail)
{
    std::vector<uint8_t> dds = test::MakeDds(8, 8, kFourCC_DXT1, std::vector<uint8_t>(32, 0x11));
    std::vector<uint8_t> stex;
    ASSERT_TRUE(DDSToStex(test::MakeStream(dds), 1, stex));
    ASSERT_TRUE(Init(stex, kAllPixelFormats));
    sTextureData data;
    ASSERT_TRUE(Load(data));
    EXPECT_EQ(data.m_Blob.m_size, 32u);
    EXPECT_EQ(data.m_Blob.m_data[31], 0x11);

    stex[stex.size() - 1] ^= 0xFF; // the last literal of the block
    stex[36] = 0xF0;               // a token that promises more than follows
    ASSERT_TRUE(Init(stex, kAllPixelFormats));
    ScopedLogCapture log;
    EXPECT_FALSE(Load(data));
    EXPECT_EQ(log.Count("Decompress fail for 'tex'"), 1u);
}

TEST_F(TextureLoaderTest, SmallDxt1IsOneBlockAndConvertsWithAWarning)
{
    ScopedLogCapture log;
    ASSERT_TRUE(Init(test::MakeStex(3, 3, 2, kFourCC_DXT1, std::vector<uint8_t>(8, 0)), kNoDxtDevice));
    EXPECT_EQ(log.Count("DXT1 texture format is not supported on this GPU - converting 'tex' to RGBA_8888!"),
              1u);
    EXPECT_EQ(m_Loader.GetLevel().m_SrcWidth, 4u);
    EXPECT_EQ(m_Loader.GetLevel().m_SrcHeight, 4u);
    EXPECT_EQ(m_Loader.GetDestinationFormat(), uint32_t(PF_RGBA_8888));
    sTextureData data;
    ASSERT_TRUE(Load(data));
    EXPECT_EQ(data.m_Format, uint32_t(PF_RGBA_8888));
    EXPECT_EQ(data.m_Blob.m_size, 64u);
    EXPECT_EQ(data.m_Pitch, 16u);
}

TEST_F(TextureLoaderTest, NonPowerOfTwoTexturesGrowOrAreRefused)
{
    ASSERT_TRUE(Init(test::MakeStex(100, 50, 1, 0, Argb(100, 50, 0xAB)), kAllPixelFormats, false));
    EXPECT_EQ(m_Loader.GetLevel().m_DstWidth, 128u);
    EXPECT_EQ(m_Loader.GetLevel().m_DstHeight, 64u);
    sTextureData data;
    ASSERT_TRUE(Load(data, true));
    EXPECT_EQ(data.m_Width, 128u);
    EXPECT_EQ(data.m_Height, 64u);
    EXPECT_EQ(data.m_Pitch, 512u);
    ASSERT_EQ(data.m_Blob.m_size, 128u * 64 * 4);
    const uint8_t* pixels = data.m_Blob.m_data;
    EXPECT_EQ(pixels[0], 0xAB);
    EXPECT_EQ(pixels[49 * 512 + 399], 0xAB); // last texel of the last copied row
    EXPECT_EQ(pixels[49 * 512 + 400], 0);    // padding to the right
    EXPECT_EQ(pixels[50 * 512], 0);          // padding below
    EXPECT_EQ(pixels[63 * 512 + 511], 0);

    ScopedLogCapture log;
    EXPECT_FALSE(Init(test::MakeStex(100, 50, 2, kFourCC_DXT5, std::vector<uint8_t>(25 * 13 * 16)),
                      kAllPixelFormats, false));
    EXPECT_EQ(
        log.Count("Can't resize compressed data format DXT5 for texture 'tex' to power of 2 in runtime"), 1u);
}

TEST_F(TextureLoaderTest, OnlyMipLevelZeroExists)
{
    ASSERT_TRUE(Init(test::MakeStex(4, 4, 1, 0, Argb(4, 4)), kAllPixelFormats));
    EXPECT_TRUE(m_Loader.SetTextureMipMapLevel(0, true));
    ScopedLogCapture log;
    EXPECT_FALSE(m_Loader.SetTextureMipMapLevel(1, true));
    EXPECT_EQ(log.Count("Can't select mip map level 1 for texture 'tex'"), 1u);
}

TEST_F(TextureLoaderTest, DdsTable)
{
    const uint32_t argbMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    const uint32_t rgbaMasks[4] = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
    const uint32_t otherMasks[4] = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    struct SDdsCase
    {
        const char* m_Name;
        std::vector<uint8_t> m_File;
        bool m_Recognised;
        uint32_t m_Format;
    };
    const std::vector<uint8_t> block(8, 0);
    const SDdsCase cases[] = {
        {"DXT1", test::MakeDds(4, 4, kFourCC_DXT1, block), true, PF_DXT1},
        {"ARGB masks", test::MakeDds(2, 2, 0, Argb(2, 2), argbMasks), true, PF_ARGB_8888},
        {"RGBA masks", test::MakeDds(2, 2, 0, Argb(2, 2), rgbaMasks), true, PF_RGBA_8888},
        {"other masks", test::MakeDds(2, 2, 0, Argb(2, 2), otherMasks), false, 0},
        {"mip-map count 0", test::MakeDds(4, 4, kFourCC_DXT1, block, nullptr, 0, true), true, PF_DXT1},
        {"mip-map count 1 is one level", test::MakeDds(4, 4, kFourCC_DXT1, block, nullptr, 1, true), true,
         PF_DXT1},
        {"mip maps", test::MakeDds(4, 4, kFourCC_DXT1, block, nullptr, 2, true), false, 0},
        {"declared size differs", test::MakeDds(8, 4, kFourCC_DXT1, block), false, 0},
        {"unaligned compressed size", test::MakeDds(6, 6, kFourCC_DXT1, std::vector<uint8_t>(32)), false, 0},
    };
    for (const SDdsCase& ddsCase : cases)
    {
        EXPECT_EQ(Init(ddsCase.m_File, kAllPixelFormats), ddsCase.m_Recognised) << ddsCase.m_Name;
        if (!ddsCase.m_Recognised)
            continue;
        EXPECT_EQ(m_Loader.GetSourceFormat(), ddsCase.m_Format) << ddsCase.m_Name;
        sTextureData data;
        EXPECT_TRUE(Load(data)) << ddsCase.m_Name;
    }
}

TEST_F(TextureLoaderTest, ShortDdsPayloadFailsTheLoad)
{
    auto file = test::MakeDds(8, 8, kFourCC_DXT5, std::vector<uint8_t>(64));
    file.resize(file.size() - 1);
    ASSERT_TRUE(Init(file, kAllPixelFormats));
    sTextureData data;
    ScopedLogCapture log;
    EXPECT_FALSE(Load(data));
    EXPECT_EQ(log.Count("Can't load texture data for texture 'tex'"), 1u);
}

TEST_F(TextureLoaderTest, PvrAndPkmFiles)
{
    // RGB 555 (type 20) is read as code 4, which this system takes for RGB_565.
    ASSERT_TRUE(Init(test::MakePvr(16, 8, 20, 16, std::vector<uint8_t>(16 * 8 * 2)), kAllPixelFormats));
    EXPECT_EQ(m_Loader.GetSourceFormat(), uint32_t(PF_RGB_565));
    // A PVRTC file always yields the RGB form in the loader.
    ASSERT_TRUE(Init(test::MakePvr(8, 8, 25, 4, std::vector<uint8_t>(32)), kAllPixelFormats));
    EXPECT_EQ(m_Loader.GetSourceFormat(), uint32_t(PF_PVRTC_4_RGB));
    ASSERT_TRUE(Init(test::MakePkm(8, 4, std::vector<uint8_t>(16)), kAllPixelFormats));
    EXPECT_EQ(m_Loader.GetSourceFormat(), uint32_t(PF_ETC1_RGB8));
    sTextureData data;
    EXPECT_TRUE(Load(data));
    EXPECT_EQ(data.m_Blob.m_size, 16u);
}

TEST_F(TextureLoaderTest, PvrtcOfOtherSizesIsRefusedWhenItMustBeDecoded)
{
    const auto file =
        test::MakeStex(12, 8, 3, 9, std::vector<uint8_t>(CalculateDataSize(PF_PVRTC_4_RGB, 12, 8)));
    ScopedLogCapture log;
    EXPECT_FALSE(Init(file, kNoDxtDevice));
    EXPECT_EQ(log.Count("Can't convert PVRTC_4_RGB format to supported one for 'tex'"), 1u);
    EXPECT_TRUE(Init(file, kAllPixelFormats)); // the device takes it as it is
}

TEST_F(TextureLoaderTest, ByteFormatsWidenToAlphaWithWhiteColour)
{
    for (uint32_t internalFormat : {uint32_t(IF_A8)})
    {
        const uint8_t texels[4] = {0, 0x10, 0x80, 0xFF};
        sTextureDesc desc{texels, 4, internalFormat, 0, 2, 2};
        ASSERT_TRUE(m_Loader.InitLoaderFromCreateArgs(desc, "alpha", kArgbOnlyDevice, true));
        sTextureData data;
        ASSERT_TRUE(Load(data));
        EXPECT_EQ(data.m_Format, uint32_t(PF_ARGB_8888));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(test::Word(data.m_Blob.m_data + 4 * i), uint32_t(texels[i]) << 24 | 0xFFFFFF);
    }
    // Intensity from a PVR file (code 6).
    ASSERT_TRUE(Init(test::MakeStex(2, 1, 3, 6, {0x33, 0xCC}), kArgbOnlyDevice));
    sTextureData data;
    ASSERT_TRUE(Load(data));
    EXPECT_EQ(test::Word(data.m_Blob.m_data + 4), 0xCCFFFFFFu);
}

TEST_F(TextureLoaderTest, DescriptionsMustHoldTheirWholeLevel)
{
    const std::vector<uint8_t> eight(8, 0);
    sTextureDesc desc{eight.data(), 8, IF_DXT1, 0, 6, 6};
    ScopedLogCapture log;
    EXPECT_FALSE(m_Loader.InitLoaderFromCreateArgs(desc, "short", kAllPixelFormats, true));
    EXPECT_EQ(log.Count("Can't create texture 'short' from 8 bytes of data, 32 are needed"), 1u);

    desc.m_Data = nullptr;
    EXPECT_FALSE(m_Loader.InitLoaderFromCreateArgs(desc, "none", kAllPixelFormats, true));
    EXPECT_EQ(log.Count("Can't create compressed texture without data !"), 1u);

    desc = {nullptr, 0, IF_A8R8G8B8, 0, 4, 4};
    EXPECT_TRUE(m_Loader.InitLoaderFromCreateArgs(desc, "empty", kAllPixelFormats, true));
    EXPECT_FALSE(m_Loader.HasData());
    desc.m_InternalFormat = 1;
    EXPECT_FALSE(m_Loader.InitLoaderFromCreateArgs(desc, "unused format", kAllPixelFormats, true));
}

TEST_F(TextureLoaderTest, SizeProbesLeaveTheStreamWhereItWas)
{
    auto stex = test::MakeStream(test::MakeStex(7, 9, 1, 0, Argb(7, 9)));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(GetSTEXSize(stex, width, height));
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 9u);
    EXPECT_EQ(stex->Tell(), 0u);

    auto pkm = test::MakeStream(test::MakePkm(8, 4, std::vector<uint8_t>(16)));
    uint32_t dataSize = 0, position = 0;
    ASSERT_TRUE(GetPKMInfo(pkm, &width, &height, nullptr, nullptr, &dataSize, &position));
    EXPECT_EQ(dataSize, 16u);
    EXPECT_EQ(position, 16u);
    EXPECT_EQ(pkm->Tell(), 0u);
    EXPECT_FALSE(GetImageSize(pkm, width, height));
}

TEST(CopyRowsTest, RefusesPitchesThatDoNotFit)
{
    BlobAllocator pool;
    CommonHelpers::IBlobAlloc allocator(&pool);
    sTextureData data;
    ASSERT_TRUE(data.m_Blob.Reset(16, &allocator));
    data.m_Pitch = 8;
    std::vector<uint8_t> destination(32);
    EXPECT_FALSE(CopyRows(data, destination.data(), destination.data() + 32, 4));
    EXPECT_FALSE(CopyRows(data, destination.data(), destination.data() + 8, 8));
    EXPECT_FALSE(CopyRows(data, destination.data(), destination.data() + 31, 16));
    EXPECT_TRUE(CopyRows(data, destination.data(), destination.data() + 32, 16));
}
} // namespace

namespace
{
TEST_F(TextureLoaderTest, OrdinaryImagesDecodeToRgba)
{
    std::FILE* file = std::fopen(OX_RENDERER_IMAGE_FIXTURE, "rb");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);

    ASSERT_TRUE(Init(bytes, kAllPixelFormats, true, "grey.jpg"));
    EXPECT_EQ(m_Loader.GetSourceFormat(), uint32_t(PF_RGBA_8888));
    sTextureData data;
    ASSERT_TRUE(Load(data));
    ASSERT_EQ(data.m_Blob.m_size, m_Loader.GetImageWidth() * m_Loader.GetImageHeight() * 4);
    EXPECT_EQ(data.m_Blob.m_data[3], 255);
    EXPECT_EQ(data.m_Blob.m_data[0], data.m_Blob.m_data[1]); // grey
}
} // namespace
