#include "LogCapture.h"
#include "TextureFiles.h"

#include "Helpers/BlobAllocator.h"
#include "Helpers/GfxFile.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Etc1.h"
#include "LowLevel/OstraDXT.h"
#include "LowLevel/OstraTexture.h"
#include "LowLevel/PixelConversions.h"
#include "LowLevel/TextureLoader.h"
#include "LowLevel/VellPvr.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

template <size_t N>
std::vector<uint8_t> Convert(PixelConversion convert, uint32_t w, uint32_t h, const uint8_t (&src)[N])
{
    std::vector<uint8_t> out(size_t(w) * h * 4, 0xEE);
    convert(w, h, src, src + N, out.data(), out.data() + out.size());
    return out;
}

TEST(PixelConversionTest, Rgba4444ExpandsNibblesInEitherOrder)
{
    const uint8_t red[] = {0x0F, 0xF0}; // 0xF00F: red, alpha
    EXPECT_EQ(test::Word(Convert(&ConvertRGBA4444ToARGB8888, 1, 1, red).data()), 0xFFFF0000u);
    EXPECT_EQ(test::Word(Convert(&ConvertRGBA4444ToRGBA8888, 1, 1, red).data()), 0xFF0000FFu);
    const uint8_t mixed[] = {0x85, 0x3C}; // R 3, G C, B 8, A 5
    EXPECT_EQ(test::Word(Convert(&ConvertRGBA4444ToARGB8888, 1, 1, mixed).data()), 0x5533CC88u);
}

TEST(PixelConversionTest, RedBlueSwapWorksInPlace)
{
    std::vector<uint8_t> texels = {1, 2, 3, 4, 5, 6, 7, 8};
    SwapRedBlue8888(2, 1, texels.data(), texels.data() + 8, texels.data(), texels.data() + 8);
    EXPECT_EQ(texels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(PixelConversionTest, ShortRangesLeaveTheDestinationAlone)
{
    const uint8_t two[] = {1, 2};
    std::vector<uint8_t> out(16, 0xEE);
    ConvertByteToAlpha(2, 2, two, two + 2, out.data(), out.data() + 16);
    ConvertDXT1ToARGB8888(4, 1, two, two + 2, out.data(), out.data() + 16);
    ConvertETC1ToRGBA8888(4, 1, two, two + 2, out.data(), out.data() + 16);
    ConvertPVRTC4ToRGBA8888(2, 2, two, two + 2, out.data(), out.data() + 16);
    const uint8_t four[] = {1, 2, 3, 4};
    ConvertByteToAlpha(4, 1, four, four + 4, out.data(), out.data() + 15);
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0xEE));
}

TEST(DxtDecodeTest, Dxt1EqualColoursUseTheThreeColourMode)
{
    // Colours 0xF800 (red) twice; texel 0 index 3, texel 1 index 2.
    const uint8_t block[] = {0x00, 0xF8, 0x00, 0xF8, 0x0B, 0x00, 0x00, 0x00};
    const auto texels = Convert(&ConvertDXT1ToARGB8888, 4, 4, block);
    // Index 3 is black; it is transparent, as graphics hardware decodes it.
    EXPECT_EQ(test::Word(texels.data()), 0x00000000u);
    EXPECT_EQ(test::Word(texels.data() + 4), 0xFFFF0000u);
    EXPECT_EQ(test::Word(texels.data() + 8), 0xFFFF0000u); // index 0
}

TEST(DxtDecodeTest, Dxt1FourColourModeInterpolatesThirds)
{
    // c0 = white (0xFFFF) > c1 = black; texels 0..3 take indices 0, 1, 2, 3.
    const uint8_t block[] = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0x00, 0x00, 0x00};
    const auto texels = Convert(&ConvertDXT1ToRGBA8888, 4, 4, block);
    EXPECT_EQ(test::Word(texels.data()), 0xFFFFFFFFu);
    EXPECT_EQ(test::Word(texels.data() + 4), 0xFF000000u);
    EXPECT_EQ(test::Word(texels.data() + 8), 0xFFAAAAAAu);
    EXPECT_EQ(test::Word(texels.data() + 12), 0xFF555555u);
}

TEST(DxtDecodeTest, Dxt5SixAlphaModeEndsWithZeroAndFull)
{
    // a0 = 10, a1 = 200; texel 0 index 6, texel 1 index 7, texel 2 index 2.
    const uint8_t block[16] = {10, 200, 6 | 7 << 3 | (2 & 3) << 6, 2 >> 2};
    const auto texels = Convert(&ConvertDXT5ToARGB8888, 4, 4, block);
    EXPECT_EQ(texels[3], 0);
    EXPECT_EQ(texels[7], 255);
    EXPECT_EQ(texels[11], (4 * 10 + 1 * 200) / 5);
}

TEST(DxtDecodeTest, Dxt3TakesFourBitAlpha)
{
    uint8_t block[16] = {0x1F, 0x00};
    const auto texels = Convert(&ConvertDXT3ToARGB8888, 4, 4, block);
    EXPECT_EQ(texels[3], 0xFF);
    EXPECT_EQ(texels[7], 0x11);
    EXPECT_EQ(texels[11], 0);
}

TEST(DxtDecodeTest, PartialBlocksKeepOnlyTheirImageTexelsAndWarn)
{
    const uint8_t block[] = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ScopedLogCapture log;
    const auto texels = Convert(&ConvertDXT1ToARGB8888, 2, 2, block);
    EXPECT_EQ(texels.size(), 16u);
    EXPECT_EQ(test::Word(texels.data() + 12), 0xFFFFFFFFu);
    EXPECT_EQ(log.Count("ooooooo dupa !"), 1u);
}

TEST(Etc1DecodeTest, BlocksWorkedOutByHand)
{
    // Block 0, individual mode, flip 0, tables 0: sub-blocks 0x88 and 0x44 grey.
    //   (0, 0): index 3 (-8) -> 0x80; (1, 0): index 0 (+2) -> 0x8A; (3, 1): index 1 (+8) -> 0x4C.
    // Block 1, differential mode, flip 1, tables 1 and 0: base 16/16/16 (132),
    //   deltas -1/0/+3 for the lower half: (4, 0) -> 132 + 5; (4, 3) -> (123, 132, 156) + 2.
    const uint8_t blocks[] = {0x84, 0x84, 0x84, 0x00, 0x00, 0x01, 0x20, 0x01,
                              0x87, 0x80, 0x83, 0x23, 0x00, 0x00, 0x00, 0x00};
    const auto texels = Convert(&ConvertETC1ToRGBA8888, 8, 4, blocks);
    auto texel = [&texels](int x, int y) { return test::Word(texels.data() + (y * 8 + x) * 4); };
    EXPECT_EQ(texel(0, 0), 0xFF808080u);
    EXPECT_EQ(texel(1, 0), 0xFF8A8A8Au);
    EXPECT_EQ(texel(3, 1), 0xFF4C4C4Cu);
    EXPECT_EQ(texel(2, 0), 0xFF464646u);
    EXPECT_EQ(texel(4, 0), 0xFF898989u);
    EXPECT_EQ(texel(4, 3), 0xFF9E867Du);

    const auto argb = Convert(&ConvertETC1ToARGB8888, 8, 4, blocks);
    EXPECT_EQ(test::Word(argb.data() + (3 * 8 + 4) * 4), 0xFF7D869Eu);
}

TEST(PvrtcDecodeTest, OneColourDecodesToThatColour)
{
    // Colour A and B both opaque (31, 16, 17) with any modulation.
    const uint8_t block[8] = {0xAA, 0x5A, 0xF0, 0x0F, 0x10, 0xFE, 0x11, 0xFE};
    for (bool twoBit : {false, true})
    {
        const uint32_t width = twoBit ? 16 : 8;
        std::vector<uint8_t> data;
        for (int i = 0; i < 4; ++i)
            data.insert(data.end(), block, block + 8);
        std::vector<uint8_t> out(width * 8 * 4);
        ASSERT_TRUE(DecompressPVRTC(data.data(), data.size(), twoBit, width, 8, !twoBit, out.data()));
        for (size_t i = 0; i < out.size(); i += 4)
            ASSERT_EQ(test::Word(out.data() + i), 0xFF8C84FFu) << "two-bit " << twoBit << " texel " << i / 4;
    }
    std::vector<uint8_t> out(12 * 8 * 4);
    EXPECT_FALSE(DecompressPVRTC(block, 8, false, 12, 8, true, out.data()));
    EXPECT_FALSE(DecompressPVRTC(block, 8, false, 8, 8, true, out.data())); // needs 32 bytes
}

TEST(PvrtcDecodeTest, PunchThroughModulationClearsAlpha)
{
    // Colour word with the mode bit; every texel's modulation value is 2.
    const uint8_t block[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0x11, 0xFE, 0x11, 0xFE};
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i)
        data.insert(data.end(), block, block + 8);
    std::vector<uint8_t> out(8 * 8 * 4, 0xEE);
    ASSERT_TRUE(DecompressPVRTC(data.data(), data.size(), false, 8, 8, true, out.data()));
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[0], 0xFF);
}

class StexWriterTest : public ::testing::Test
{
protected:
    BlobAllocator m_Pool;
    CommonHelpers::IBlobAlloc m_Allocator{&m_Pool};
};

TEST_F(StexWriterTest, CompressedDxt1DdsKeepsItsRawSize)
{
    std::vector<uint8_t> level(2048);
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = uint8_t(i % 7);
    std::vector<uint8_t> stex;
    ASSERT_TRUE(DDSToStex(test::MakeStream(test::MakeDds(64, 64, kFourCC_DXT1, level)), 1, stex));
    EXPECT_EQ(test::Word(stex.data() + 8), stex.size());
    EXPECT_EQ(test::Word(stex.data() + 32), 2048u);
    EXPECT_LT(test::Word(stex.data() + 28), 2048u);
    EXPECT_EQ(stex[20], 1);
    EXPECT_EQ(stex[21], 2);

    TextureLoader loader;
    ASSERT_TRUE(loader.Init(test::MakeStream(stex), "dxt", kAllPixelFormats, true));
    sTextureData data;
    ASSERT_TRUE(loader.LoadTextureData(data, &m_Allocator, false, true));
    EXPECT_EQ(std::vector<uint8_t>(data.m_Blob.m_data, data.m_Blob.m_data + data.m_Blob.m_size), level);
}

TEST_F(StexWriterTest, DdsWriterRefusals)
{
    const uint32_t rgbaMasks[4] = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
    const uint32_t argbMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    std::vector<uint8_t> stex;
    {
        ScopedLogCapture log;
        EXPECT_FALSE(DDSToStex(test::MakeStream(test::MakeDds(2, 2, 0, std::vector<uint8_t>(16), rgbaMasks)),
                               0, stex));
        EXPECT_FALSE(
            DDSToStex(test::MakeStream(test::MakeDds(4, 4, 0x30315844, std::vector<uint8_t>(16))), 0, stex));
        EXPECT_EQ(log.Count("Unsupported DDS format"), 2u);
    }
    ScopedLogCapture log;
    const std::vector<uint8_t> block(8);
    // The mip-map count includes the top level: 1 is a single level.
    EXPECT_TRUE(
        DDSToStex(test::MakeStream(test::MakeDds(4, 4, kFourCC_DXT1, block, nullptr, 1, true)), 0, stex));
    EXPECT_FALSE(
        DDSToStex(test::MakeStream(test::MakeDds(4, 4, kFourCC_DXT1, block, nullptr, 2, true)), 0, stex));
    // A short level fails instead of writing what was not read.
    EXPECT_FALSE(
        DDSToStex(test::MakeStream(test::MakeDds(4, 4, kFourCC_DXT1, std::vector<uint8_t>(7))), 0, stex));
    // Partial blocks count whole: a 6x6 DXT1 level holds four blocks.
    EXPECT_TRUE(
        DDSToStex(test::MakeStream(test::MakeDds(6, 6, kFourCC_DXT1, std::vector<uint8_t>(32))), 0, stex));
    EXPECT_EQ(test::Word(stex.data() + 32), 32u);
    EXPECT_TRUE(
        DDSToStex(test::MakeStream(test::MakeDds(2, 2, 0, std::vector<uint8_t>(16), argbMasks)), 0, stex));
    EXPECT_EQ(test::Word(stex.data() + 24), kFourCC_ARGB);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(StexWriterTest, PvrAndPkmWritersAndTheirLoads)
{
    std::vector<uint8_t> stex;
    const auto pvr = test::MakePvr(16, 8, 25, 4, std::vector<uint8_t>(64, 0x21), 0xFF);
    ASSERT_TRUE(ConvertToStex(test::MakeStream(pvr), 0, stex));
    EXPECT_EQ(stex[21], 3);
    EXPECT_EQ(test::Word(stex.data() + 24), 9u | 0x80000000u);
    TextureLoader loader;
    ASSERT_TRUE(loader.Init(test::MakeStream(stex), "pvr", kAllPixelFormats, true));
    EXPECT_EQ(loader.GetSourceFormat(), uint32_t(PF_PVRTC_4_RGBA));

    EXPECT_FALSE(PVRToStex(test::MakeStream(test::MakePvr(8, 8, 25, 4, std::vector<uint8_t>(32))), 0, stex));

    const auto pkm = test::MakePkm(8, 4, std::vector<uint8_t>(16, 0x42));
    ASSERT_TRUE(ConvertToStex(test::MakeStream(pkm), 1, stex));
    EXPECT_EQ(stex[21], 4);
    ASSERT_TRUE(loader.Init(test::MakeStream(stex), "etc", kAllPixelFormats, true));
    sTextureData data;
    ASSERT_TRUE(loader.LoadTextureData(data, &m_Allocator, false, true));
    EXPECT_EQ(std::vector<uint8_t>(data.m_Blob.m_data, data.m_Blob.m_data + 16),
              std::vector<uint8_t>(16, 0x42));

    EXPECT_FALSE(ConvertToStex(test::MakeStream(std::vector<uint8_t>(200, 0)), 0, stex));
}

TEST(PvrInfoTest, HeaderRulesAndTheirMessages)
{
    struct SPvrCase
    {
        const char* m_Name;
        std::vector<uint8_t> m_File;
        const char* m_Message;
    };
    auto badSize = test::MakePvr(16, 8, 20, 16, {});
    test::PutLE32(badSize, 0, 50);
    auto surfaces = test::MakePvr(16, 8, 20, 16, {});
    test::PutLE32(surfaces, 48, 2);
    auto twiddled = test::MakePvr(16, 8, 20, 16, {});
    test::PutLE32(twiddled, 16, 20 | 0x200);
    const SPvrCase cases[] = {
        {"header size", badSize, "Not a valid PVR."},
        {"surfaces", surfaces, "PVR: Unsupported number of surfaces."},
        {"twiddled", twiddled, "Texture should be untwiddled."},
        {"pixel type", test::MakePvr(16, 8, 30, 16, {}), "Unknown pixel format."},
    };
    for (const SPvrCase& pvrCase : cases)
    {
        auto stream = test::MakeStream(pvrCase.m_File);
        ScopedLogCapture log;
        EXPECT_FALSE(
            GetPVRInfoImpl(*stream, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, true))
            << pvrCase.m_Name;
        EXPECT_EQ(log.Count(pvrCase.m_Message), 1u) << pvrCase.m_Name;
        EXPECT_EQ(stream->Tell(), 0u) << pvrCase.m_Name;
    }
    uint32_t dataSize = 0;
    auto stream = test::MakeStream(test::MakePvr(4, 4, 24, 2, {}));
    ASSERT_TRUE(GetPVRInfoImpl(*stream, nullptr, nullptr, nullptr, nullptr, &dataSize, nullptr, true, true));
    EXPECT_EQ(dataSize, 16u * 8 * 2 / 8);
}
} // namespace

TEST(RendererStexConversion, TheRendererConvertsATextureFileItOpens)
{
    const std::vector<uint8_t> dds = test::MakeDds(4, 4, kFourCC_DXT1, std::vector<uint8_t>(8, 0x11));
    SetGfxFileOpener([&dds](const char* name, bool) -> std::shared_ptr<IStream>
                     { return std::string(name) == "tex.dds" ? test::MakeStream(dds) : nullptr; });
    CGfxRenderer renderer;
    std::vector<uint8_t> fromRenderer, direct;
    EXPECT_TRUE(renderer.ConvertToStex("tex.dds", false, fromRenderer));
    ASSERT_TRUE(DDSToStex(test::MakeStream(dds), 0, direct));
    EXPECT_EQ(fromRenderer, direct);
    EXPECT_FALSE(renderer.ConvertToStex("missing.dds", false, fromRenderer));
    SetGfxFileOpener(nullptr);
}
