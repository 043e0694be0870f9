#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageDensity.h"
#include "ImageLoaders/ImageLoaders.h"
#include "ImageTestFiles.h"
#include "LogCapture.h"
#include "Utilities/ImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ox;
using ox::test::Bytes;
using ox::test::PutLe16;
using ox::test::PutLe32;
using ox::test::ReaderOver;

namespace
{
// --- Bitmap files --------------------------------------------------------------

struct SBmp
{
    int32_t m_Width = 1;
    int32_t m_Height = 1;
    uint16_t m_Bits = 24;
    uint32_t m_Compression = 0;
    uint32_t m_InfoSize = 40;
    uint32_t m_ColoursUsed = 0;
    Bytes m_Palette;    // 4 bytes per entry, written as given
    Bytes m_Pixels;     // the rows as stored, padding included
    uint32_t m_Gap = 0; // bytes between the palette and the pixels, named by the data offset
};

Bytes MakeBmp(const SBmp& bmp)
{
    Bytes file(14 + std::max<uint32_t>(bmp.m_InfoSize, 40), 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file, 0 + 14, bmp.m_InfoSize);
    PutLe32(file, 4 + 14, uint32_t(bmp.m_Width));
    PutLe32(file, 8 + 14, uint32_t(bmp.m_Height));
    PutLe16(file, 12 + 14, 1);
    PutLe16(file, 14 + 14, bmp.m_Bits);
    PutLe32(file, 16 + 14, bmp.m_Compression);
    PutLe32(file, 32 + 14, bmp.m_ColoursUsed);
    file.insert(file.end(), bmp.m_Palette.begin(), bmp.m_Palette.end());
    file.insert(file.end(), bmp.m_Gap, 0xEE);
    PutLe32(file, 10, uint32_t(file.size()));
    PutLe32(file, 2, uint32_t(file.size() + bmp.m_Pixels.size()));
    file.insert(file.end(), bmp.m_Pixels.begin(), bmp.m_Pixels.end());
    return file;
}

Bytes FullPalette(uint8_t blue, uint8_t green, uint8_t red)
{
    Bytes palette(1024, 0);
    palette[0] = blue;
    palette[1] = green;
    palette[2] = red;
    return palette;
}

TEST(BitmapLoaderTest, DecodesToTopDownRgb)
{
    struct SCase
    {
        const char* m_Name;
        SBmp m_Bmp;
        int32_t m_Height;
        Bytes m_Expected;
    };
    SBmp onePixel; // row size 3, stride 4
    onePixel.m_Pixels = {10, 20, 30, 0};
    SBmp noPadding; // 4 x 2, rows of 12 bytes, bottom row first
    noPadding.m_Width = 4;
    noPadding.m_Height = 2;
    for (uint8_t value = 0; value < 24; ++value)
        noPadding.m_Pixels.push_back(value);
    SBmp padded = noPadding; // 2 x 2, rows of 6 bytes padded to 8
    padded.m_Width = 2;
    padded.m_Pixels = {1, 2, 3, 4, 5, 6, 0xAA, 0xAA, 7, 8, 9, 10, 11, 12, 0xBB, 0xBB};
    SBmp topDown = padded;
    topDown.m_Height = -2;
    SBmp palettised; // 3 x 1, 8 bits, row padded to 4
    palettised.m_Width = 3;
    palettised.m_Bits = 8;
    palettised.m_Palette = FullPalette(1, 2, 3);
    palettised.m_Pixels = {0, 0, 0, 0x55};
    SBmp shortPalette = palettised; // two entries; index 1 from the second
    shortPalette.m_ColoursUsed = 2;
    shortPalette.m_Palette = {1, 2, 3, 0, 40, 50, 60, 0};
    shortPalette.m_Pixels = {1, 0, 1, 0};
    SBmp largeHeader = onePixel; // a V5 information header and a gap before the pixels
    largeHeader.m_InfoSize = 124;
    largeHeader.m_Gap = 6;

    const SCase cases[] = {
        {"one pixel", onePixel, 1, {30, 20, 10}},
        {"no padding", noPadding, 2, {14, 13, 12, 17, 16, 15, 20, 19, 18, 23, 22, 21,
                                      2,  1,  0,  5,  4,  3,  8,  7,  6,  11, 10, 9}},
        {"padding", padded, 2, {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {"top down", topDown, 2, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"palette", palettised, 1, {3, 2, 1, 3, 2, 1, 3, 2, 1}},
        {"short palette", shortPalette, 1, {60, 50, 40, 3, 2, 1, 60, 50, 40}},
        {"large header", largeHeader, 1, {30, 20, 10}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        const auto image = Bitmap::Load(ReaderOver(MakeBmp(test.m_Bmp)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Width, test.m_Bmp.m_Width);
        EXPECT_EQ(image->m_Height, test.m_Height);
        EXPECT_EQ(image->m_PixelSize, 24);
        EXPECT_EQ(image->m_LevelCount, 1);
        EXPECT_EQ(image->m_Format, "RGB");
        EXPECT_EQ(image->m_DataSize, test.m_Expected.size());
        EXPECT_EQ(image->m_Pixels, test.m_Expected);
    }
}

// Expects one error of the BMP loader with that message and no image.
void ExpectRefused(const Bytes& file, const std::string& message)
{
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(Bitmap::Load(ReaderOver(file)));
    const auto entry = log.Find(message);
    ASSERT_TRUE(entry) << message;
    EXPECT_EQ(entry->letter, 'e');
    EXPECT_EQ(entry->function, "ox::Bitmap::Load");
    EXPECT_EQ(entry->verbosity, 3);
}

TEST(BitmapLoaderTest, RefusesCompressionsItCannotDecode)
{
    const struct
    {
        uint16_t m_Bits;
        uint32_t m_Compression;
        const char* m_Message;
    } cases[] = {
        {24, 1, "Bitmap loading failed. Unsupported compression RLE8 (1) at 24 bits per pixel!"},
        {8, 2, "Bitmap loading failed. Unsupported compression RLE4 (2) at 8 bits per pixel!"},
        {4, 2, "Bitmap loading failed. Icorrect file format (BPP < 8)!"},
        {24, 3, "Bitmap loading failed. Unsupported compression BITFIELDS (3) at 24 bits per pixel!"},
        {24, 4, "Bitmap loading failed. Unsupported compression JPEG (4) at 24 bits per pixel!"},
        {8, 5, "Bitmap loading failed. Unsupported compression PNG (5) at 8 bits per pixel!"},
        {24, 6, "Bitmap loading failed. Unsupported compression Unknown (6) at 24 bits per pixel!"},
        {24, 0xFFFFFFFF,
         "Bitmap loading failed. Unsupported compression Unknown (4294967295) at 24 bits per pixel!"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_Message);
        SBmp bmp;
        bmp.m_Bits = test.m_Bits;
        bmp.m_Compression = test.m_Compression;
        bmp.m_Palette = FullPalette(1, 2, 3);
        bmp.m_Pixels = Bytes(64, 0);
        ExpectRefused(MakeBmp(bmp), test.m_Message);
    }
}

// --- RLE8 bitmaps -------------------------------------------------------------

// Made by ImageMagick 6.9 from a 9 x 4 picture of 27 colours (it writes
// palettised BMPs as RLE8 unless told otherwise): the headers (V5 information
// header) and the used palette entries; the other entries, up to the data at
// offset 1162, are zero.
const Bytes kImageMagickHead = {
    0x42, 0x4D, 0xD2, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x8A, 0x04, 0x00, 0x00, 0x7C, 0x00, 0x00,
    0x00, 0x09, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xFF, 0x42, 0x47, 0x52, 0x73, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6A, 0x60, 0x55, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x20, 0xFF,
    0x00, 0x00, 0x40, 0xFF, 0x00, 0x00, 0x60, 0xFF, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x2A, 0xBF, 0x55, 0x00,
    0x00, 0xFF, 0x00, 0x00, 0x20, 0xDF, 0x00, 0x00, 0x15, 0xDF, 0x55, 0x00, 0x00, 0xFF, 0x55, 0x00, 0x40,
    0xBF, 0x00, 0x00, 0x60, 0x9F, 0x00, 0x00, 0x40, 0x9F, 0x55, 0x00, 0x55, 0x80, 0x55, 0x00, 0x00, 0x80,
    0xFF, 0x00, 0x00, 0x9F, 0xFF, 0x00, 0x00, 0xBF, 0xFF, 0x00, 0x00, 0xFF, 0xAA, 0x00, 0x00, 0xDF, 0xFF,
    0x00, 0x00, 0xFF, 0xFF, 0x00, 0x95, 0x20, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00, 0x80, 0x40, 0x55, 0x00,
    0x80, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
};
// Its RLE8 data: runs of one, a run of seven, a run of 3 into each row's
// padding, an end of line after every row and an end of bitmap.
const Bytes kImageMagickRle8 = {
    0x04, 0x00, 0x01, 0x19, 0x01, 0x0D, 0x01, 0x0C, 0x01, 0x09, 0x01, 0x08, 0x03, 0x00, 0x00,
    0x00, 0x01, 0x17, 0x01, 0x16, 0x01, 0x18, 0x01, 0x01, 0x01, 0x0F, 0x01, 0x0E, 0x01, 0x07,
    0x01, 0x0A, 0x01, 0x0B, 0x03, 0x00, 0x00, 0x00, 0x01, 0x06, 0x07, 0x1A, 0x01, 0x13, 0x03,
    0x00, 0x00, 0x00, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04, 0x01, 0x05, 0x01, 0x10, 0x01, 0x11,
    0x01, 0x12, 0x01, 0x14, 0x01, 0x15, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01,
};
// The rows of the same picture as ImageMagick writes it uncompressed.
const Bytes kImageMagickRows = {
    0x00, 0x00, 0x00, 0x00, 0x19, 0x0D, 0x0C, 0x09, 0x08, 0x00, 0x00, 0x00, 0x17, 0x16, 0x18, 0x01,
    0x0F, 0x0E, 0x07, 0x0A, 0x0B, 0x00, 0x00, 0x00, 0x06, 0x1A, 0x1A, 0x1A, 0x1A, 0x1A, 0x1A, 0x1A,
    0x13, 0x00, 0x00, 0x00, 0x02, 0x03, 0x04, 0x05, 0x10, 0x11, 0x12, 0x14, 0x15, 0x00, 0x00, 0x00,
};

TEST(BitmapLoaderTest, DecodesRle8AsImageMagickWritesIt)
{
    auto file = [](uint32_t compression, const Bytes& data)
    {
        Bytes bytes = kImageMagickHead;
        bytes.resize(1162, 0);
        PutLe32(bytes, 14 + 16, compression);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    };
    const auto rle = Bitmap::Load(ReaderOver(file(1, kImageMagickRle8)));
    const auto plain = Bitmap::Load(ReaderOver(file(0, kImageMagickRows)));
    ASSERT_TRUE(rle && plain);
    EXPECT_EQ(rle->m_Format, "RLE8");
    EXPECT_EQ(plain->m_Format, "RGB");
    EXPECT_EQ(rle->m_Width, 9);
    EXPECT_EQ(rle->m_Height, 4);
    EXPECT_EQ(rle->m_DataSize, 9u * 4 * 3);
    EXPECT_EQ(rle->m_Pixels, plain->m_Pixels);
    // The top row's first pixel is palette entry 2 (blue 0, green 0, red 0xFF).
    EXPECT_EQ(Bytes(rle->m_Pixels.begin(), rle->m_Pixels.begin() + 3), (Bytes{0xFF, 0, 0}));
}

// A palette whose entry i is red 0x80 + i, green 0x40 + i, blue i.
Bytes IndexPalette()
{
    Bytes palette(1024, 0);
    for (int index = 0; index < 64; ++index)
    {
        palette[index * 4] = uint8_t(index);
        palette[index * 4 + 1] = uint8_t(0x40 + index);
        palette[index * 4 + 2] = uint8_t(0x80 + index);
    }
    return palette;
}

Bytes IndexPixels(const Bytes& indices)
{
    Bytes pixels;
    for (uint8_t index : indices)
        pixels.insert(pixels.end(), {uint8_t(0x80 + index), uint8_t(0x40 + index), index});
    return pixels;
}

Bytes Rle8File(int32_t width, int32_t height, const Bytes& data)
{
    SBmp bmp;
    bmp.m_Width = width;
    bmp.m_Height = height;
    bmp.m_Bits = 8;
    bmp.m_Compression = 1;
    bmp.m_Palette = IndexPalette();
    bmp.m_Pixels = data;
    return MakeBmp(bmp);
}

TEST(BitmapLoaderTest, DecodesRle8RunsLiteralsAndDeltas)
{
    const struct
    {
        const char* m_Name;
        int32_t m_Width;
        int32_t m_Height;
        Bytes m_Data;
        Bytes m_Indices; // top row first
    } cases[] = {
        {"runs, bottom row first", 4, 2, {3, 5, 1, 6, 0, 0, 2, 7, 2, 8, 0, 1}, {7, 7, 8, 8, 5, 5, 5, 6}},
        {"top down", 4, -2, {3, 5, 1, 6, 0, 0, 2, 7, 2, 8, 0, 1}, {5, 5, 5, 6, 7, 7, 8, 8}},
        {"literals padded to an even length",
         5,
         2,
         {0, 3, 1, 2, 3, 0, 2, 9, 0, 0, 0, 4, 4, 5, 6, 7, 1, 8, 0, 1},
         {4, 5, 6, 7, 8, 1, 2, 3, 9, 9}},
        // Pixels the data skips take palette entry 0.
        {"a delta and an early end of bitmap",
         4,
         3,
         {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0}},
        {"blank rows by ends of line", 2, 3, {0, 0, 0, 0, 2, 4, 0, 1}, {4, 4, 0, 0, 0, 0}},
        {"a run and a literal into the row padding",
         3,
         2,
         {4, 5, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1},
         {1, 2, 3, 5, 5, 5}},
        {"the last row's end of line ends the data", 2, 1, {2, 3, 0, 0}, {3, 3}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        const auto image = Bitmap::Load(ReaderOver(Rle8File(test.m_Width, test.m_Height, test.m_Data)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Format, "RLE8");
        EXPECT_EQ(image->m_Width, test.m_Width);
        EXPECT_EQ(image->m_Height, std::abs(test.m_Height));
        EXPECT_EQ(image->m_DataSize, test.m_Indices.size() * 3);
        EXPECT_EQ(image->m_Pixels, IndexPixels(test.m_Indices));
    }
}

TEST(BitmapLoaderTest, RefusesDamagedRle8Data)
{
    const char* run = "Bitmap loading failed. Corrupt RLE8 data: a run passes the end of its row!";
    const char* delta = "Bitmap loading failed. Corrupt RLE8 data: a delta leaves the image!";
    const char* end = "Bitmap loading failed. Unexpected end of file!";
    const struct
    {
        const char* m_Name;
        Bytes m_Data; // for a 3 x 2 image (rows padded to 4 pixels)
        const char* m_Message;
    } cases[] = {
        {"a run past the padding", {5, 1, 0, 1}, run},
        {"a run after a full row", {4, 1, 1, 2, 0, 1}, run},
        {"a literal past the padding", {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, run},
        {"a delta right of the row", {0, 2, 5, 0, 0, 1}, delta},
        {"a delta below the image", {0, 2, 0, 2, 0, 1}, delta},
        {"a delta to the last row and a run past it", {0, 2, 3, 1, 2, 1, 0, 1}, run},
        {"no end of bitmap", {3, 1, 0, 0, 3, 1}, end},
        {"a cut run", {3}, end},
        {"a cut literal", {0, 3, 1, 2}, end},
        {"a literal without its padding byte", {0, 3, 1, 2, 3}, end},
        {"a cut delta", {0, 2, 1}, end},
        {"no data", {}, end},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        ExpectRefused(Rle8File(3, 2, test.m_Data), test.m_Message);
    }
}

TEST(BitmapLoaderTest, RefusesBadFilesWithAnEmptyPointer)
{
    struct SCase
    {
        const char* m_Name;
        std::function<void(SBmp&)> m_SpoilHeader;
        std::function<void(Bytes&)> m_SpoilFile;
        const char* m_Message;
    };
    const char* format = "Bitmap loading failed. Icorrect file format!";
    const char* end = "Bitmap loading failed. Unexpected end of file!";
    const SCase cases[] = {
        {"no BM", nullptr, [](Bytes& file) { file[1] = 'A'; }, format},
        {"empty", nullptr, [](Bytes& file) { file.clear(); }, format},
        {"cut header", nullptr, [](Bytes& file) { file.resize(30); }, end},
        {"4 bits", [](SBmp& bmp) { bmp.m_Bits = 4; }, nullptr,
         "Bitmap loading failed. Icorrect file format (BPP < 8)!"},
        {"16 bits", [](SBmp& bmp) { bmp.m_Bits = 16; }, nullptr, format},
        {"32 bits", [](SBmp& bmp) { bmp.m_Bits = 32; }, nullptr, format},
        {"small header", [](SBmp& bmp) { bmp.m_InfoSize = 12; }, nullptr, format},
        {"width 0", [](SBmp& bmp) { bmp.m_Width = 0; }, nullptr,
         "Bitmap loading failed. Invalid image size (0 x 1)!"},
        {"negative width", [](SBmp& bmp) { bmp.m_Width = -4; }, nullptr,
         "Bitmap loading failed. Invalid image size (-4 x 1)!"},
        {"too wide", [](SBmp& bmp) { bmp.m_Width = 16385; }, nullptr,
         "Bitmap loading failed. Invalid image size (16385 x 1)!"},
        {"lowest height", [](SBmp& bmp) { bmp.m_Height = INT32_MIN; }, nullptr,
         "Bitmap loading failed. Invalid image size (1 x -2147483648)!"},
        // A header that promises the largest image over a few bytes of data.
        {"cut pixels", [](SBmp& bmp) { bmp.m_Width = bmp.m_Height = 16384; }, nullptr, end},
        {"cut palette",
         [](SBmp& bmp)
         {
             bmp.m_Bits = 8;
             bmp.m_Palette.resize(100);
             bmp.m_Pixels.clear();
         },
         nullptr, end},
        {"data offset past the end", nullptr, [](Bytes& file) { PutLe32(file, 10, 0x7FFFFFFF); }, end},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        SBmp bmp;
        bmp.m_Pixels = {10, 20, 30, 0};
        if (test.m_SpoilHeader)
            test.m_SpoilHeader(bmp);
        Bytes file = MakeBmp(bmp);
        if (test.m_SpoilFile)
            test.m_SpoilFile(file);
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(Bitmap::Load(ReaderOver(file)));
        const auto entry = log.Find(test.m_Message);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->letter, 'e');
        EXPECT_EQ(entry->function, "ox::Bitmap::Load");
        EXPECT_EQ(entry->verbosity, 3);
    }
    EXPECT_FALSE(Bitmap::Load(nullptr));
}

// --- DirectDraw surfaces --------------------------------------------------------

struct SDds
{
    uint32_t m_Width = 4;
    uint32_t m_Height = 4;
    uint32_t m_Pitch = 0;
    uint32_t m_Mipmaps = 0;
    const char* m_FourCC = nullptr; // with the FourCC flag; otherwise A8R8G8B8 masks
    Bytes m_Data;
};

Bytes MakeDds(const SDds& dds)
{
    Bytes file(128, 0);
    std::memcpy(file.data(), "DDS ", 4);
    PutLe32(file, 4, 124);
    PutLe32(file, 4 + 8, dds.m_Height);
    PutLe32(file, 4 + 12, dds.m_Width);
    PutLe32(file, 4 + 16, dds.m_Pitch);
    PutLe32(file, 4 + 24, dds.m_Mipmaps);
    PutLe32(file, 4 + 72, 32);
    if (dds.m_FourCC != nullptr)
    {
        PutLe32(file, 4 + 76, 0x4);
        std::memcpy(file.data() + 4 + 80, dds.m_FourCC, 4);
    }
    else
    {
        PutLe32(file, 4 + 76, 0x41);
        PutLe32(file, 4 + 84, 32);
        PutLe32(file, 4 + 88, 0x00FF0000);
        PutLe32(file, 4 + 92, 0x0000FF00);
        PutLe32(file, 4 + 96, 0x000000FF);
        PutLe32(file, 4 + 100, 0xFF000000);
    }
    file.insert(file.end(), dds.m_Data.begin(), dds.m_Data.end());
    return file;
}

// A DXT1 block of two colours and one index for all texels, or the colour
// part of a DXT3/5 block.
Bytes ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices)
{
    Bytes block(8, 0);
    PutLe16(block, 0, c0);
    PutLe16(block, 2, c1);
    PutLe32(block, 4, indices);
    return block;
}

// Pixel (x, y) of an A, R, G, B image.
Bytes PixelAt(const SImageData& image, int x, int y)
{
    const auto at = image.m_Pixels.begin() + (size_t(y) * image.m_Width + x) * 4;
    return Bytes(at, at + 4);
}

TEST(DdsLoaderTest, ReadsArgbRowsByPitch)
{
    SDds dds;
    dds.m_Width = 2;
    dds.m_Height = 2;
    dds.m_Pitch = 12; // 4 bytes of padding after each row of 8
    dds.m_Data = {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4,  0xEE, 0xEE,
                  0xEE, 0xEE, 5,    6,    7, 8, 9, 10, 11,   12}; // the last row needs no padding
    const auto image = DDS::Load(ReaderOver(MakeDds(dds)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Format, "A8R8G8B8");
    EXPECT_EQ(image->m_PixelSize, 4);
    EXPECT_EQ(image->m_DataSize, 16u);
    EXPECT_EQ(image->m_Pixels, (Bytes{0x40, 0x30, 0x20, 0x10, 4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}));

    dds.m_Pitch = 0; // left out: packed rows
    dds.m_Data = {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const auto packed = DDS::Load(ReaderOver(MakeDds(dds)));
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->m_Pixels, (Bytes{0x40, 0x30, 0x20, 0x10, 4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}));
}

TEST(DdsLoaderTest, LevelCountIsTheMipmapCountPlusOne)
{
    for (const auto& [mipmaps, levels] : {std::pair{0u, 1}, {9u, 10}, {0xFFFFFFFFu, INT32_MAX}})
    {
        SDds dds;
        dds.m_Width = dds.m_Height = 1;
        dds.m_Mipmaps = mipmaps;
        dds.m_Data = {1, 2, 3, 4};
        const auto image = DDS::Load(ReaderOver(MakeDds(dds)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_LevelCount, levels);
    }
}

TEST(DdsLoaderTest, Dxt1PalettesFollowTheColourOrder)
{
    // Texels 0..3 of the first row use indices 0..3: 0b11100100.
    SDds dds;
    dds.m_FourCC = "DXT1";
    dds.m_Data = ColourBlock(0xFFFF, 0x0000, 0xE4);
    auto image = DDS::Load(ReaderOver(MakeDds(dds)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Format, "DXT1");
    EXPECT_EQ(PixelAt(*image, 0, 0), (Bytes{255, 248, 252, 248}));
    EXPECT_EQ(PixelAt(*image, 1, 0), (Bytes{255, 0, 0, 0}));
    EXPECT_EQ(PixelAt(*image, 2, 0), (Bytes{255, 165, 168, 165}));
    EXPECT_EQ(PixelAt(*image, 3, 0), (Bytes{255, 82, 84, 82}));
    EXPECT_EQ(PixelAt(*image, 3, 3), (Bytes{255, 248, 252, 248})); // index 0

    dds.m_Data = ColourBlock(0x0000, 0xFFFF, 0xE4);
    image = DDS::Load(ReaderOver(MakeDds(dds)));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelAt(*image, 0, 0), (Bytes{255, 0, 0, 0}));
    EXPECT_EQ(PixelAt(*image, 1, 0), (Bytes{255, 248, 252, 248}));
    EXPECT_EQ(PixelAt(*image, 2, 0), (Bytes{255, 124, 126, 124}));
    EXPECT_EQ(PixelAt(*image, 3, 0), (Bytes{0, 0, 0, 0}));
}

TEST(DdsLoaderTest, Dxt3AndDxt5Alpha)
{
    // DXT3: nibbles 0..15 in texel order; alpha = value * 17. The colour part
    // always has four colours, even with c0 <= c1.
    SDds dds;
    dds.m_FourCC = "DXT3";
    dds.m_Data = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const Bytes colours = ColourBlock(0x0000, 0xFFFF, 0xFFFFFFFF); // every texel index 3
    dds.m_Data.insert(dds.m_Data.end(), colours.begin(), colours.end());
    auto image = DDS::Load(ReaderOver(MakeDds(dds)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Format, "DXT3");
    for (int texel = 0; texel < 16; ++texel)
        EXPECT_EQ(PixelAt(*image, texel % 4, texel / 4), (Bytes{uint8_t(texel * 17), 165, 168, 165}));

    // DXT5: indices 0..7 on the first eight texels, 7 on the rest.
    struct SCase
    {
        uint8_t m_A0;
        uint8_t m_A1;
        Bytes m_Palette;
    };
    const SCase cases[] = {
        {200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},
        {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}},
    };
    for (const SCase& test : cases)
    {
        uint64_t indices = 0;
        for (int texel = 0; texel < 16; ++texel)
            indices |= uint64_t(texel < 8 ? texel : 7) << (3 * texel);
        dds.m_FourCC = "DXT5";
        dds.m_Data = {test.m_A0, test.m_A1};
        for (int byte = 0; byte < 6; ++byte)
            dds.m_Data.push_back(uint8_t(indices >> (8 * byte)));
        dds.m_Data.insert(dds.m_Data.end(), colours.begin(), colours.end());
        image = DDS::Load(ReaderOver(MakeDds(dds)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Format, "DXT5");
        for (int texel = 0; texel < 16; ++texel)
            EXPECT_EQ(PixelAt(*image, texel % 4, texel / 4)[0], test.m_Palette[texel < 8 ? texel : 7])
                << "a0 " << int(test.m_A0) << " texel " << texel;
    }
}

TEST(DdsLoaderTest, PartialBlocksAreCutAtTheImageEdge)
{
    // 6 x 6: 2 x 2 blocks; block (bx, by) is a solid colour of its own.
    SDds dds;
    dds.m_Width = dds.m_Height = 6;
    dds.m_FourCC = "DXT1";
    const uint16_t solid[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (uint16_t colour : solid)
    {
        const Bytes block = ColourBlock(colour, 0, 0); // index 0 everywhere
        dds.m_Data.insert(dds.m_Data.end(), block.begin(), block.end());
    }
    const auto image = DDS::Load(ReaderOver(MakeDds(dds)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Width, 6);
    EXPECT_EQ(image->m_Height, 6);
    EXPECT_EQ(image->m_DataSize, 6u * 6 * 4);
    EXPECT_EQ(image->m_Pixels.size(), 6u * 6 * 4);
    EXPECT_EQ(PixelAt(*image, 3, 3), (Bytes{255, 248, 0, 0}));
    EXPECT_EQ(PixelAt(*image, 5, 3), (Bytes{255, 0, 252, 0}));
    EXPECT_EQ(PixelAt(*image, 0, 5), (Bytes{255, 0, 0, 248}));
    EXPECT_EQ(PixelAt(*image, 5, 5), (Bytes{255, 248, 252, 248}));
}

TEST(DdsLoaderTest, RefusesBadFilesWithAnEmptyPointer)
{
    struct SCase
    {
        const char* m_Name;
        std::function<void(SDds&)> m_Spoil;
        const char* m_Message;
    };
    const char* unsupported = "Bitmap loading failed. Unsupported file format!";
    const char* end = "Bitmap loading failed. Unexpected end of file!";
    const SCase cases[] = {
        {"DXT2", [](SDds& dds) { dds.m_FourCC = "DXT2"; }, unsupported},
        {"ATI2", [](SDds& dds) { dds.m_FourCC = "ATI2"; }, unsupported},
        {"width 0", [](SDds& dds) { dds.m_Width = 0; }, "Bitmap loading failed. Invalid image size (0 x 4)!"},
        {"too high", [](SDds& dds) { dds.m_Height = 0x80000000u; },
         "Bitmap loading failed. Invalid image size (4 x 2147483648)!"},
        {"pitch below a row", [](SDds& dds) { dds.m_Pitch = 12; },
         "Bitmap loading failed. Invalid pitch (12 for rows of 16 bytes)!"},
        {"cut rows", [](SDds& dds) { dds.m_Data.resize(60); }, end},
        {"cut blocks",
         [](SDds& dds)
         {
             dds.m_FourCC = "DXT5";
             dds.m_Data.resize(12);
         },
         end},
        {"largest image over few bytes", [](SDds& dds) { dds.m_Width = dds.m_Height = 16384; }, end},
        {"largest DXT image over few bytes",
         [](SDds& dds)
         {
             dds.m_FourCC = "DXT1";
             dds.m_Width = dds.m_Height = 16384;
         },
         end},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        SDds dds;
        dds.m_Data.assign(64, 0x11); // a 4 x 4 A8R8G8B8 image, or one DXT1 block and more
        test.m_Spoil(dds);
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(DDS::Load(ReaderOver(MakeDds(dds))));
        const auto entry = log.Find(test.m_Message);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->function, "ox::DDS::Load");
        EXPECT_EQ(entry->verbosity, 3);
    }

    // A 16-bit layout without a FourCC.
    SDds rgb565;
    rgb565.m_Data.assign(64, 0);
    Bytes file = MakeDds(rgb565);
    PutLe32(file, 4 + 84, 16);
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(DDS::Load(ReaderOver(file)));
    file[0] = 'X';
    EXPECT_FALSE(DDS::Load(ReaderOver(file)));
    EXPECT_EQ(log.Count(unsupported), 2u);
}

// --- JPEG and PNG -----------------------------------------------------------------

Bytes Gradient(int width, int height, int channels)
{
    Bytes pixels;
    for (int index = 0; index < width * height * channels; ++index)
        pixels.push_back(uint8_t(index * 7));
    return pixels;
}

TEST(JpegLoaderTest, DecodesThreeChannelsAndTheJfifDensity)
{
    for (int channels : {3, 1})
    {
        SCOPED_TRACE(channels);
        const Bytes jpeg = test::EncodeJpeg(8, 4, channels, Gradient(8, 4, channels));
        const auto image = JPG::Load(ReaderOver(jpeg));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Width, 8);
        EXPECT_EQ(image->m_Height, 4);
        EXPECT_EQ(image->m_PixelSize, 3);
        EXPECT_EQ(image->m_LevelCount, 1);
        EXPECT_EQ(image->m_Format, "JPEG");
        EXPECT_EQ(image->m_DataSize, 8u * 4 * 3);
        EXPECT_EQ(image->m_Pixels.size(), 8u * 4 * 3);
        EXPECT_EQ(image->m_Resolution, 0.0f); // the writer gives only an aspect ratio
    }

    const Bytes jpeg = test::EncodeJpeg(8, 4, 3, Gradient(8, 4, 3));
    const auto perInch = JPG::Load(ReaderOver(test::WithJfifDensity(jpeg, 1, 100, 50)));
    ASSERT_TRUE(perInch);
    EXPECT_NEAR(perInch->m_Resolution, 100.0f, 0.01f);
    const auto perCentimetre = JPG::Load(ReaderOver(test::WithJfifDensity(jpeg, 2, 40, 40)));
    ASSERT_TRUE(perCentimetre);
    EXPECT_NEAR(perCentimetre->m_Resolution, 101.6f, 0.01f);
}

TEST(JpegLoaderTest, RefusesWhatIsNotAJpeg)
{
    const Bytes png = test::EncodePng(2, 2, 3, Gradient(2, 2, 3));
    Bytes cut = test::EncodeJpeg(8, 8, 3, Gradient(8, 8, 3));
    cut.resize(cut.size() / 3);
    for (const Bytes& file : {Bytes{}, png, Bytes{0xFF, 0xD8, 0xFF}, cut})
    {
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(JPG::Load(ReaderOver(file)));
        const auto entry = log.Find("Failed to load JPG image");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->function, "ox::JPG::Load");
        EXPECT_EQ(entry->verbosity, 0);
    }
}

// A PNG with a palette of two colours, the first half transparent, over two
// pixels: stored (uncompressed) image data.
Bytes PalettePng()
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto append = [&png](const Bytes& chunk) { png.insert(png.end(), chunk.begin(), chunk.end()); };
    append(test::PngChunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 3, 0, 0, 0}));
    append(test::PngChunk("PLTE", {10, 20, 30, 40, 50, 60}));
    append(test::PngChunk("tRNS", {0x80}));
    const Bytes raw = {0, 0, 1}; // filter byte, two indices
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    Bytes zlib = {0x78, 0x01, 0x01, 3, 0, 0xFC, 0xFF, 0, 0, 1};
    zlib.push_back(uint8_t(adler >> 24));
    zlib.push_back(uint8_t(adler >> 16));
    zlib.push_back(uint8_t(adler >> 8));
    zlib.push_back(uint8_t(adler));
    append(test::PngChunk("IDAT", zlib));
    append(test::PngChunk("IEND", {}));
    return png;
}

TEST(PngLoaderTest, DecodesToArgb)
{
    const auto palette = PNG::Load(ReaderOver(PalettePng()));
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->m_Width, 2);
    EXPECT_EQ(palette->m_Height, 1);
    EXPECT_EQ(palette->m_Format, "PNG");
    EXPECT_EQ(palette->m_PixelSize, 4);
    EXPECT_EQ(palette->m_LevelCount, 1);
    EXPECT_EQ(palette->m_DataSize, 8u);
    EXPECT_EQ(palette->m_Pixels, (Bytes{0x80, 10, 20, 30, 0xFF, 40, 50, 60}));

    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto direct = PNG::Load(ReaderOver(test::EncodePng(2, 1, 4, rgba)));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->m_Pixels, (Bytes{4, 1, 2, 3, 8, 5, 6, 7}));
    const auto grey = PNG::Load(ReaderOver(test::EncodePng(2, 1, 1, {9, 200})));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->m_Pixels, (Bytes{255, 9, 9, 9, 255, 200, 200, 200}));
}

TEST(PngLoaderTest, AFailedDecodeGivesNoImage)
{
    Bytes cut = test::EncodePng(16, 16, 3, Gradient(16, 16, 3));
    cut.resize(cut.size() - 30);
    const Bytes jpeg = test::EncodeJpeg(2, 2, 3, Gradient(2, 2, 3));
    for (const Bytes& file : {Bytes{}, Bytes{0x89, 'P', 'N', 'G'}, cut, jpeg})
    {
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(PNG::Load(ReaderOver(file)));
        EXPECT_EQ(log.Count("Failed to load PNG image"), 1u);
    }
}

TEST(PixelDensityTest, ReadsMetresFromPngAndJfif)
{
    const Bytes png = test::EncodePng(2, 2, 3, Gradient(2, 2, 3));
    const Bytes jpeg = test::EncodeJpeg(2, 2, 3, Gradient(2, 2, 3));
    struct SCase
    {
        const char* m_Name;
        Bytes m_File;
        int32_t m_Horizontal;
        int32_t m_Vertical;
    };
    const SCase cases[] = {
        {"png metres", test::WithPhys(png, 3937, 7874, 1), 3937, 7874},
        {"png aspect only", test::WithPhys(png, 3937, 7874, 0), 0, 0},
        {"png out of range", test::WithPhys(png, 0x80000000u, 1, 1), 0, 0},
        {"png without pHYs", png, 0, 0},
        {"jfif inches", test::WithJfifDensity(jpeg, 1, 100, 200), 3937, 7874},
        {"jfif centimetres", test::WithJfifDensity(jpeg, 2, 10, 20), 1000, 2000},
        {"jfif aspect only", jpeg, 0, 0},
        {"bitmap", MakeBmp(SBmp{}), 0, 0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        const SPixelDensity density = ReadPixelDensity(test.m_File.data(), test.m_File.size());
        EXPECT_EQ(density.m_Horizontal, test.m_Horizontal);
        EXPECT_EQ(density.m_Vertical, test.m_Vertical);
        // Every cut of the headers stays inside the bytes.
        for (size_t size = 0; size < 64 && size < test.m_File.size(); ++size)
            ReadPixelDensity(test.m_File.data(), size);
    }

    Util::ImageInfo info;
    ASSERT_TRUE(ReadImageInfo(ReaderOver(test::WithJfifDensity(jpeg, 1, 100, 100)), info));
    EXPECT_EQ(info.format, Util::IMAGE_FORMAT_JPEG);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.horizontalDensity, 3937);
    EXPECT_FALSE(ReadImageInfo(ReaderOver(Bytes{1, 2, 3}), info));
}
} // namespace
