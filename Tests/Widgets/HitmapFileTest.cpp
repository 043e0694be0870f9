// Reading one-bit BMP hit-map files back, and the cache that keeps them.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "ImageLoaders/ImageData.h"
#include "Objects/HitmapCache.h"
#include "Objects/HitmapImage.h"
#include "WidgetFakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ox;
namespace fs = std::filesystem;

namespace
{
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct SBmp
{
    int32_t m_Width = 8;
    int32_t m_Height = -2;
    uint32_t m_DataOffset = 62;
    uint32_t m_InfoSize = 40;
    uint16_t m_Planes = 1;
    uint16_t m_Bits = 1;
    uint32_t m_Compression = 0;
    uint32_t m_Palette0 = 0xFF000000; // black
    uint32_t m_Palette1 = 0xFFFFFFFF; // white
    std::vector<uint8_t> m_Rows;      // as stored, rows padded to 32 bits

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out{'B', 'M'};
        Put(out, 0, 4);
        Put(out, 0, 4);
        Put(out, m_DataOffset, 4);
        Put(out, m_InfoSize, 4);
        Put(out, static_cast<uint32_t>(m_Width), 4);
        Put(out, static_cast<uint32_t>(m_Height), 4);
        Put(out, m_Planes, 2);
        Put(out, m_Bits, 2);
        Put(out, m_Compression, 4);
        for (int i = 0; i < 5; ++i)
            Put(out, 0, 4);
        Put(out, m_Palette0, 4);
        Put(out, m_Palette1, 4);
        out.resize(m_DataOffset, 0);
        out.insert(out.end(), m_Rows.begin(), m_Rows.end());
        return out;
    }
};

std::string LoadError(const std::vector<uint8_t>& bytes)
{
    CHitmapImage map;
    std::string error;
    EXPECT_FALSE(map.LoadHitmap(bytes.data(), bytes.size(), &error));
    EXPECT_FALSE(map.HasData());
    return error;
}
} // namespace

TEST(HitmapFileTest, AWrittenMapReadsBackIdentical)
{
    // 33 by 3: two words a row; a diagonal of opaque pixels plus the last column.
    SImageData image = test::TransparentImage(33, 3);
    for (int y = 0; y < 3; ++y)
        for (int x : {y * 5, 32})
            image.m_Pixels[static_cast<size_t>((y * 33 + x) * 4)] = 255;
    const CHitmapImage written(image, 1, 1);
    const std::vector<uint8_t> bytes = written.ToBmp();

    CHitmapImage read;
    ASSERT_TRUE(read.LoadHitmap(bytes.data(), bytes.size()));
    ASSERT_EQ(read.GetWidth(), 33);
    ASSERT_EQ(read.GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 33; ++x)
            EXPECT_EQ(read.IsSet(x, y), written.IsSet(x, y)) << x << "," << y;
}

TEST(HitmapFileTest, RowOrderPaletteAndPaddingBits)
{
    SBmp bmp;
    bmp.m_Width = 33;
    bmp.m_Height = 2;                                    // bottom-up: the first stored row is the map's last
    bmp.m_Rows = {0x80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, //
                  0x01, 0, 0, 0, 0x00, 0x00, 0x00, 0x00};
    std::vector<uint8_t> bytes = bmp.Bytes();
    CHitmapImage map;
    ASSERT_TRUE(map.LoadHitmap(bytes.data(), bytes.size()));
    EXPECT_TRUE(map.IsSet(7, 0));
    EXPECT_FALSE(map.IsSet(0, 0));
    EXPECT_TRUE(map.IsSet(0, 1));
    EXPECT_TRUE(map.IsSet(32, 1)) << "the one pixel of the second word";
    EXPECT_EQ(map.GetWidth(), 33) << "the padding bits set in the file are not pixels";

    // White then black: the bits are inverted so that set stays the brighter colour.
    bmp.m_Palette0 = 0xFFFFFFFF;
    bmp.m_Palette1 = 0xFF000000;
    bytes = bmp.Bytes();
    ASSERT_TRUE(map.LoadHitmap(bytes.data(), bytes.size()));
    EXPECT_FALSE(map.IsSet(7, 0));
    EXPECT_TRUE(map.IsSet(0, 0));
    EXPECT_FALSE(map.IsSet(32, 1));
    EXPECT_TRUE(map.IsSet(32, 0));

    // Without a palette (data at 54) nothing is inverted.
    bmp.m_DataOffset = 54;
    bytes = bmp.Bytes();
    ASSERT_TRUE(map.LoadHitmap(bytes.data(), bytes.size()));
    EXPECT_TRUE(map.IsSet(7, 0));
}

TEST(HitmapFileTest, BadFilesGiveTheirMessage)
{
    SBmp good;
    good.m_Rows.assign(8, 0xFF);
    const std::vector<uint8_t> valid = good.Bytes();
    const auto with = [&good](auto change)
    {
        SBmp bmp = good;
        change(bmp);
        return bmp.Bytes();
    };
    const auto cut = [&valid](size_t size)
    { return std::vector<uint8_t>(valid.begin(), valid.begin() + size); };

    struct SCase
    {
        std::vector<uint8_t> m_Bytes;
        const char* m_Message;
    };
    std::vector<uint8_t> notBmp = valid;
    notBmp[0] = 'P';
    const SCase cases[] = {
        {{}, "Failed to read bitmap header"},
        {cut(13), "Failed to read bitmap header"},
        {notBmp, "Unrecognized bitmap file format"},
        {cut(17), "Failed to read bitmap info size"},
        {with([](SBmp& b) { b.m_InfoSize = 12; }), "OS/2 bitmaps are not supported"},
        {with([](SBmp& b) { b.m_InfoSize = 64; }), "OS/2 bitmaps are not supported"},
        {cut(53), "Failed to read bitmap info header"},
        {with([](SBmp& b) { b.m_Compression = 3; }), "Only raw RGB bitmaps are supported"},
        {with([](SBmp& b) { b.m_Planes = 2; }), "Only one color plane is supported"},
        {with([](SBmp& b) { b.m_Bits = 8; }), "Only bit fields are supported (1 bit per pixel)"},
        {with([](SBmp& b) { b.m_DataOffset = 66; }), "Unknown palette type"},
        {with([](SBmp& b) { b.m_Width = 0; }), "Hitmap with zero size"},
        {with([](SBmp& b) { b.m_Height = 0; }), "Hitmap with zero size"},
        {with([](SBmp& b) { b.m_Width = -5; }), "Hitmap with zero size"},
        {cut(valid.size() - 1), "Failed to read bitmap data"},
        // Huge sizes the file does not hold are refused before anything is allocated.
        {with([](SBmp& b) { b.m_Width = INT32_MAX; }), "Failed to read bitmap data"},
        {with([](SBmp& b) { b.m_Height = INT32_MIN; }), "Failed to read bitmap data"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(LoadError(c.m_Bytes), c.m_Message) << c.m_Message << " " << c.m_Bytes.size();

    CHitmapImage map;
    ASSERT_TRUE(map.LoadHitmap(valid.data(), valid.size()));
    const std::vector<uint8_t> bad = cut(20);
    EXPECT_FALSE(map.LoadHitmap(bad.data(), bad.size()));
    EXPECT_FALSE(map.HasData()) << "a failed load leaves no data of the earlier one";
}

TEST(HitmapFileTest, TheCacheKeepsOnlyLoadedMaps)
{
    char pattern[] = "/tmp/ox-hitmap-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    auto config = std::make_shared<CConfig>("ox-hitmap-test-without-config-file");
    config->SetString("FileSystem.RootPaths", root.string());
    SFileSystemServices services;
    services.m_Config = config;
    services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
    CFileSystem fileSystem(std::move(services));
    ASSERT_TRUE(fileSystem.Initialize(false, false));

    CHitmapCache cache;
    EXPECT_EQ(cache.Acquire(fileSystem, "door_hitmap.bmp"), nullptr);

    SBmp bmp;
    bmp.m_Rows.assign(8, 0x0F);
    const std::vector<uint8_t> bytes = bmp.Bytes();
    std::ofstream(root / "door_hitmap.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(root / "broken_hitmap.bmp") << "BM";
    fileSystem.RefreshMap();

    const std::shared_ptr<CHitmapImage> map = cache.Acquire(fileSystem, "door_hitmap.bmp");
    ASSERT_NE(map, nullptr) << "a missing file is not remembered";
    EXPECT_TRUE(map->IsSet(4, 1));
    EXPECT_FALSE(map->IsSet(3, 1));
    EXPECT_EQ(cache.Acquire(fileSystem, "broken_hitmap.bmp"), nullptr);

    fs::remove(root / "door_hitmap.bmp");
    fileSystem.RefreshMap();
    EXPECT_EQ(cache.Acquire(fileSystem, "door_hitmap.bmp"), map) << "a loaded file is read once";

    std::error_code ignored;
    fs::remove_all(root, ignored);
}
