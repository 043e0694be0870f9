#include "IO/IStream.h"
#include "LogCapture.h"
#include "Utilities/CompositeImage.h"
#include "Utilities/ImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// --- Fixtures: tiny image files built byte by byte ---------------------------------

void PutBigEndian32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutLittleEndian(Bytes& out, uint32_t value, int bytes)
{
    for (int index = 0; index < bytes; ++index)
        out.push_back(static_cast<uint8_t>(value >> (8 * index)));
}

uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t index = 0; index < size; ++index)
    {
        crc ^= data[index];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct PngChunk
{
    std::string type;
    Bytes data;
    // Written instead of data.size() when set: a damaged length.
    uint32_t lengthOverride = 0;
};

PngChunk Phys(uint32_t horizontal, uint32_t vertical, uint8_t unit = 1 /* metres */)
{
    PngChunk chunk{"pHYs", {}};
    PutBigEndian32(chunk.data, horizontal);
    PutBigEndian32(chunk.data, vertical);
    chunk.data.push_back(unit);
    return chunk;
}

void PutChunk(Bytes& out, const PngChunk& chunk)
{
    PutBigEndian32(out,
                   chunk.lengthOverride ? chunk.lengthOverride : static_cast<uint32_t>(chunk.data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    PutBigEndian32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// An 8-bit PNG (colour type 0 grey, 4 grey+alpha, 2 RGB, 6 RGBA) with its rows
// stored uncompressed. `before` goes between the header and the image data,
// `after` between the image data and the end.
Bytes MakePng(uint32_t width, uint32_t height, uint8_t colourType, const Bytes& pixels,
              const std::vector<PngChunk>& before = {}, const std::vector<PngChunk>& after = {})
{
    const size_t channels = colourType == 0 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
    // Pixels for fewer rows than the height make a file that ends early.
    Bytes raw;
    for (uint32_t row = 0; row < height && (row + 1) * width * channels <= pixels.size(); ++row)
    {
        raw.push_back(0); // no filter
        const auto first = pixels.begin() + static_cast<ptrdiff_t>(row * width * channels);
        raw.insert(raw.end(), first, first + static_cast<ptrdiff_t>(width * channels));
    }
    Bytes zlib = {0x78, 0x01, 0x01}; // one final stored block
    PutLittleEndian(zlib, static_cast<uint32_t>(raw.size()), 2);
    PutLittleEndian(zlib, static_cast<uint32_t>(~raw.size()), 2);
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(zlib, (b << 16) | a);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngChunk header{"IHDR", {}};
    PutBigEndian32(header.data, width);
    PutBigEndian32(header.data, height);
    header.data.insert(header.data.end(), {8, colourType, 0, 0, 0});
    PutChunk(png, header);
    for (const PngChunk& chunk : before)
        PutChunk(png, chunk);
    PutChunk(png, {"IDAT", zlib});
    for (const PngChunk& chunk : after)
        PutChunk(png, chunk);
    PutChunk(png, {"IEND", {}});
    return png;
}

// A 24-bit BMP from RGB pixels given top row first; topDown stores the rows in
// that order (negative height), otherwise bottom-up.
Bytes MakeBmp(int32_t width, int32_t height, const Bytes& rgb, bool topDown)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    Bytes bmp = {'B', 'M'};
    PutLittleEndian(bmp, 54 + imageSize, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 54, 4);
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(topDown ? -height : height), 4);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, imageSize, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 0, 4);
    for (int32_t stored = 0; stored < height; ++stored)
    {
        const int32_t row = topDown ? stored : height - 1 - stored;
        for (int32_t column = 0; column < width; ++column)
        {
            const uint8_t* pixel = &rgb[static_cast<size_t>(row * width + column) * 3];
            bmp.insert(bmp.end(), {pixel[2], pixel[1], pixel[0]});
        }
        bmp.resize(bmp.size() + stride - static_cast<uint32_t>(width) * 3, 0);
    }
    return bmp;
}

void PutBpgNumber(Bytes& out, uint32_t value)
{
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0)
        ++groups;
    for (int group = groups - 1; group >= 0; --group)
        out.push_back(static_cast<uint8_t>(((value >> (7 * group)) & 0x7F) | (group ? 0x80 : 0)));
}

// The start of a BPG file: 4:2:0, 8 bits, YCbCr, padded with picture data.
Bytes MakeBpg(uint32_t width, uint32_t height, bool alpha)
{
    Bytes bpg = {'B', 'P', 'G', 0xFB, static_cast<uint8_t>((1 << 5) | (alpha ? 0x10 : 0)), 0x00};
    PutBpgNumber(bpg, width);
    PutBpgNumber(bpg, height);
    bpg.resize(40, 0x11);
    return bpg;
}

// A 4 by 3 JPEG of one colour, red 200, green 100, blue 50.
Bytes MakeJpeg()
{
    static const char* const kHex =
        "ffd8ffe000104a46494600010100000100010000ffdb008400100b0c0e0c0a100e0d0e1211101318281a181616183123"
        "251d283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c65676301111212181518"
        "2f1a1a2f6342384263636363636363636363636363636363636363636363636363636363636363636363636363636363"
        "63636363636363636363ffc00011080003000403012200021101031101ffc401a2000001050101010101010000000000"
        "0000000102030405060708090a0b100002010303020403050504040000017d0102030004110512213141061351610722"
        "7114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a"
        "535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8"
        "a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9"
        "fa0100030101010101010101010000000000000102030405060708090a0b110002010204040304070504040001027700"
        "0102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a2627"
        "28292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788"
        "898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2"
        "e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f006d14515e59ec9fffd9";
    Bytes bytes;
    for (const char* hex = kHex; hex[0] && hex[1]; hex += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex, 2), nullptr, 16)));
    return bytes;
}

Bytes Rgba2x3()
{
    Bytes pixels;
    for (uint8_t index = 0; index < 6; ++index)
        pixels.insert(pixels.end(), {static_cast<uint8_t>(10 + index), static_cast<uint8_t>(20 + index),
                                     static_cast<uint8_t>(30 + index), static_cast<uint8_t>(40 + index)});
    return pixels;
}

// A stream over bytes in memory that can be made to refuse seeking and to hand
// out fewer bytes than asked, as decoder streams do.
class ImageTestStream final : public ox::IStream
{
public:
    explicit ImageTestStream(Bytes bytes, bool seekable = true, uint32_t maxRead = 0xFFFFFFFFu)
        : m_bytes(std::move(bytes)), m_seekable(seekable), m_maxRead(maxRead)
    {
    }

    uint8_t* GetData() override { return nullptr; }
    void Close() override { ++closeCount; }
    uint32_t Read(void* destination, uint32_t count) override
    {
        const uint32_t step =
            std::min({count, m_maxRead, static_cast<uint32_t>(m_bytes.size()) - m_position});
        if (step > 0)
            std::memcpy(destination, m_bytes.data() + m_position, step);
        m_position += step;
        return step;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    int32_t ReadByte() override { return -1; }
    int32_t WriteByte(uint8_t) override { return 0; }
    bool Seek(int32_t offset, int origin) override
    {
        if (!m_seekable)
            return false;
        const int64_t base = origin == ox::STREAM_SEEK_BEGIN     ? 0
                             : origin == ox::STREAM_SEEK_CURRENT ? m_position
                                                                 : static_cast<int64_t>(m_bytes.size());
        const int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(m_bytes.size()))
            return false;
        m_position = static_cast<uint32_t>(target);
        return true;
    }
    uint32_t Tell() override { return m_position; }
    bool CanRead() override { return m_position < m_bytes.size(); }
    bool CanWrite() override { return false; }
    bool IsSeekable() override { return m_seekable; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_bytes.size()); }
    bool IsDirect() override { return false; }
    bool IsEof() override { return m_position >= m_bytes.size(); }
    const std::string& GetName() override { return m_name; }
    bool CopyTo(ox::IStream&) override { return false; }
    bool CopyFragmentTo(ox::IStream&, uint32_t) override { return false; }
    bool Stat(ox::SStreamStat&) override { return false; }
    bool HasFailed() override { return false; }

    int closeCount = 0;

private:
    Bytes m_bytes;
    std::string m_name = "test";
    uint32_t m_position = 0;
    bool m_seekable;
    uint32_t m_maxRead;
};

std::shared_ptr<ImageTestStream> StreamOf(const Bytes& bytes, bool seekable = true,
                                          uint32_t maxRead = 0xFFFFFFFFu)
{
    return std::make_shared<ImageTestStream>(bytes, seekable, maxRead);
}

std::shared_ptr<ImageTestStream> StreamOf(const std::string& text)
{
    return StreamOf(Bytes(text.begin(), text.end()));
}

// The ways into the front ends: memory, a seekable stream, and a stream that
// neither seeks nor reads more than 5 bytes at a time.
enum class Input
{
    Memory,
    Stream,
    ForwardStream,
};
constexpr Input kInputs[] = {Input::Memory, Input::Stream, Input::ForwardStream};

bool Tell(Input input, const Bytes& file, ox::Util::ImageInfo& info)
{
    if (input == Input::Memory)
        return ox::Util::GetImageInfo(file.data(), file.size(), info);
    return ox::Util::GetImageInfo(StreamOf(file, input == Input::Stream, input == Input::Stream ? ~0u : 5),
                                  info);
}

bool Decode(Input input, const Bytes& file, Bytes& out, ox::Util::ImageInfo& info, int32_t channels)
{
    ox::Util::ImageVectorOutputBuffer<uint8_t> buffer(out);
    if (input == Input::Memory)
        return ox::Util::DecodeImage(file.data(), file.size(), buffer, info, channels);
    return ox::Util::DecodeImage(StreamOf(file, input == Input::Stream, input == Input::Stream ? ~0u : 5),
                                 buffer, info, channels);
}

Bytes ReadImageFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes ReadFixture(const std::string& name)
{
    return ReadImageFile(std::string(OX_IMAGE_FIXTURE_DIR) + "/" + name);
}

// A binary 8-bit PPM ("P6"): its size and RGB pixels; empty when it is none.
struct Ppm
{
    int32_t width = 0;
    int32_t height = 0;
    Bytes rgb;
};

Ppm ParsePpm(const Bytes& file)
{
    std::istringstream in(std::string(file.begin(), file.end()));
    std::string magic;
    int maxValue = 0;
    Ppm ppm;
    in >> magic >> ppm.width >> ppm.height >> maxValue;
    in.get(); // the one white-space byte before the pixels
    if (!in || magic != "P6" || maxValue != 255)
        return {};
    ppm.rgb.assign(file.begin() + static_cast<ptrdiff_t>(in.tellg()), file.end());
    return ppm;
}

void ExpectInfo(const ox::Util::ImageInfo& info, int32_t format, int32_t width, int32_t height,
                int32_t channels, int32_t horizontalDensity = 0, int32_t verticalDensity = 0)
{
    EXPECT_EQ(info.format, format);
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_EQ(info.channels, channels);
    EXPECT_EQ(info.horizontalDensity, horizontalDensity);
    EXPECT_EQ(info.verticalDensity, verticalDensity);
    EXPECT_EQ(info.pixelCount, width * height);
    EXPECT_EQ(info.byteSize, width * height * channels);
}
} // namespace

// --- Telling and decoding ------------------------------------------------------------------

TEST(ImageDecoder, PngWithAlphaIsToldAndDecodedWithAndWithoutConversion)
{
    const Bytes pixels = Rgba2x3();
    const Bytes png = MakePng(2, 3, 6, pixels);
    for (Input input : kInputs)
    {
        SCOPED_TRACE(static_cast<int>(input));
        ox::Util::ImageInfo info;
        ASSERT_TRUE(Tell(input, png, info));
        ExpectInfo(info, ox::Util::IMAGE_FORMAT_PNG, 2, 3, 4);

        Bytes out;
        ASSERT_TRUE(Decode(input, png, out, info, 0));
        EXPECT_EQ(out, pixels);

        out.clear();
        ASSERT_TRUE(Decode(input, png, out, info, 3));
        ExpectInfo(info, ox::Util::IMAGE_FORMAT_PNG, 2, 3, 4); // the file's channels, not the request's
        ASSERT_EQ(out.size(), 18u);
        for (size_t pixel = 0; pixel < 6; ++pixel)
            EXPECT_EQ(Bytes(out.begin() + pixel * 3, out.begin() + pixel * 3 + 3),
                      Bytes(pixels.begin() + pixel * 4, pixels.begin() + pixel * 4 + 3));
    }
}

TEST(ImageDecoder, EveryRequestedChannelCountFromGreyAndFromJpeg)
{
    const Bytes grey = MakePng(3, 2, 0, {0, 50, 100, 150, 200, 250});
    const Bytes jpeg = MakeJpeg();
    for (int32_t channels = 1; channels <= 4; ++channels)
    {
        SCOPED_TRACE(channels);
        ox::Util::ImageInfo info;
        Bytes out;
        ASSERT_TRUE(Decode(Input::Memory, grey, out, info, channels));
        ExpectInfo(info, ox::Util::IMAGE_FORMAT_PNG, 3, 2, 1);
        ASSERT_EQ(out.size(), 6u * channels);
        // Grey spreads to R, G and B; added alpha is opaque.
        const uint8_t expected[4][4] = {{150}, {150, 255}, {150, 150, 150}, {150, 150, 150, 255}};
        EXPECT_EQ(Bytes(out.begin() + 3 * channels, out.begin() + 4 * channels),
                  Bytes(expected[channels - 1], expected[channels - 1] + channels));

        out.clear();
        ASSERT_TRUE(Decode(Input::Stream, jpeg, out, info, channels));
        ExpectInfo(info, ox::Util::IMAGE_FORMAT_JPEG, 4, 3, 3);
        EXPECT_EQ(out.size(), 12u * channels);
    }
}

TEST(ImageDecoder, JpegPixelsComeOutAsRgb)
{
    for (Input input : kInputs)
    {
        ox::Util::ImageInfo info;
        ASSERT_TRUE(Tell(input, MakeJpeg(), info));
        ExpectInfo(info, ox::Util::IMAGE_FORMAT_JPEG, 4, 3, 3);
        info = {};
        Bytes out;
        ASSERT_TRUE(Decode(input, MakeJpeg(), out, info, 0));
        ExpectInfo(info, ox::Util::IMAGE_FORMAT_JPEG, 4, 3, 3);
        ASSERT_EQ(out.size(), 36u);
        for (size_t pixel = 0; pixel < 12; ++pixel)
        {
            EXPECT_NEAR(out[pixel * 3], 200, 8);
            EXPECT_NEAR(out[pixel * 3 + 1], 100, 8);
            EXPECT_NEAR(out[pixel * 3 + 2], 50, 8);
        }
    }
}

TEST(ImageDecoder, JpegHuffmanTablesWithTooManyCodesAndLongFillRunsAreRefused)
{
    const Bytes jpeg = MakeJpeg();
    const uint8_t marker[] = {0xFF, 0xC4};
    const auto table = std::search(jpeg.begin(), jpeg.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(table, jpeg.end());
    const size_t counts = static_cast<size_t>(table - jpeg.begin()) + 5; // after marker, length and class

    Bytes overfull = jpeg; // 16 counts of 255: the reader would write thousands of codes
    std::fill_n(overfull.begin() + static_cast<ptrdiff_t>(counts), 16, 0xFF);
    auto padded = [&](size_t fill)
    {
        Bytes copy(fill + jpeg.size(), 0xFF);
        std::copy(jpeg.begin(), jpeg.end(), copy.begin() + static_cast<ptrdiff_t>(fill));
        return copy;
    };
    for (Input input : kInputs)
    {
        ox::Util::ImageInfo info;
        Bytes out;
        EXPECT_FALSE(Decode(input, overfull, out, info, 0));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(
            Decode(input, padded(3), out, info, 0)); // a few fill bytes before the start marker are fine
        out.clear();
        EXPECT_FALSE(Decode(input, padded(200), out, info, 0));
        EXPECT_TRUE(out.empty());
    }
}

// Each file was encoded, and decoded once, by another JPEG implementation; its
// decode lies beside it. An upsampler that weighs its neighbours wrongly is
// off by tens of levels at the edges of colour.
TEST(ImageDecoder, JpegsMatchAReferenceDecode)
{
    constexpr int kTolerance = 2;
    struct Case
    {
        const char* name;
        int32_t channels;
    };
    const Case cases[] = {
        {"yuv420", 3}, {"yuv422", 3}, {"yuv410", 3}, {"progressive", 3}, {"grey", 1}, {"cmyk", 3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Ppm reference = ParsePpm(ReadFixture(std::string(test.name) + ".ppm"));
        const size_t pixelCount =
            static_cast<size_t>(reference.width) * static_cast<size_t>(reference.height);
        ASSERT_EQ(reference.rgb.size(), pixelCount * 3);
        const Bytes jpeg = ReadFixture(std::string(test.name) + ".jpg");
        for (int32_t requested : {0, 3})
        {
            SCOPED_TRACE(requested);
            ox::Util::ImageInfo info;
            Bytes out;
            ASSERT_TRUE(Decode(Input::Stream, jpeg, out, info, requested));
            ExpectInfo(info, ox::Util::IMAGE_FORMAT_JPEG, reference.width, reference.height, test.channels);
            const size_t channels = static_cast<size_t>(requested != 0 ? requested : test.channels);
            ASSERT_EQ(out.size(), pixelCount * channels);
            int worst = 0;
            for (size_t pixel = 0; pixel < pixelCount; ++pixel)
                for (size_t channel = 0; channel < channels; ++channel)
                    worst = std::max(worst, std::abs(out[pixel * channels + channel] -
                                                     reference.rgb[pixel * 3 + channel]));
            EXPECT_LE(worst, kTolerance);
        }
    }
}

// A scan may name a Huffman table that the file never defines; the decoder
// must not read whatever memory such a table would occupy.
TEST(ImageDecoder, JpegScanWithAnUndefinedHuffmanTableIsRefused)
{
    Bytes undefined = ReadFixture("yuv420.jpg");
    const uint8_t scan[] = {0xFF, 0xDA};
    const auto header = std::search(undefined.begin(), undefined.end(), std::begin(scan), std::end(scan));
    ASSERT_NE(header, undefined.end());
    *(header + 6) = 0x33; // the first component's tables: DC 3 and AC 3, of which there are none
    const Bytes files[] = {undefined, ReadImageFile(OX_IMAGE_FUZZ_FINDING)};
    for (const Bytes& file : files)
    {
        ASSERT_FALSE(file.empty());
        for (Input input : kInputs)
        {
            ox::Util::ImageInfo info;
            Bytes out;
            EXPECT_FALSE(Decode(input, file, out, info, 0));
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(ImageDecoder, BmpRowsComeOutTopFirstInRgbOrderWhicheverWayTheyAreStored)
{
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (bool topDown : {false, true})
    {
        SCOPED_TRACE(topDown);
        const Bytes bmp = MakeBmp(3, 2, rgb, topDown);
        for (Input input : kInputs)
        {
            ox::Util::ImageInfo info;
            ASSERT_TRUE(Tell(input, bmp, info));
            ExpectInfo(info, ox::Util::IMAGE_FORMAT_BMP, 3, 2, 3);
            Bytes out;
            ASSERT_TRUE(Decode(input, bmp, out, info, 0));
            EXPECT_EQ(out, rgb);
        }
    }
}

TEST(ImageDecoder, BmpWhosePixelRowsEndEarlyIsRefused)
{
    // The reader would fill the missing rows with zeros: a header of a few
    // dozen bytes could claim megapixels.
    const Bytes bmp = MakeBmp(3, 2, Bytes(18, 7), false);
    for (size_t cut : {size_t{1}, size_t{8}, size_t{14}})
    {
        SCOPED_TRACE(cut);
        const Bytes shortened(bmp.begin(), bmp.end() - static_cast<std::ptrdiff_t>(cut));
        for (Input input : kInputs)
        {
            ox::Util::ImageInfo info;
            Bytes out;
            EXPECT_FALSE(Decode(input, shortened, out, info, 0));
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(ImageDecoder, PngDensityComesFromThePhysChunkBeforeTheImageData)
{
    const Bytes grey = {1, 2, 3, 4};
    const PngChunk text{"tEXt", Bytes(300, 'x')}; // longer than stb_image's read-ahead
    struct Case
    {
        const char* name;
        std::vector<PngChunk> before, after;
        int32_t horizontal, vertical;
    };
    const Case cases[] = {
        {"none", {}, {}, 0, 0},
        {"pHYs", {Phys(2835, 2835)}, {}, 2835, 2835},
        {"after other chunks", {text, Phys(3937, 7874)}, {}, 3937, 7874},
        {"after the image data", {}, {Phys(2835, 2835)}, 0, 0},
        {"aspect ratio only (unit 0)", {Phys(1, 1, 0)}, {}, 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Bytes png = MakePng(2, 2, 0, grey, test.before, test.after);
        for (Input input : kInputs)
        {
            SCOPED_TRACE(static_cast<int>(input));
            ox::Util::ImageInfo info;
            ASSERT_TRUE(Tell(input, png, info));
            ExpectInfo(info, ox::Util::IMAGE_FORMAT_PNG, 2, 2, 1, test.horizontal, test.vertical);
            info = {};
            Bytes out;
            ASSERT_TRUE(Decode(input, png, out, info, 0));
            ExpectInfo(info, ox::Util::IMAGE_FORMAT_PNG, 2, 2, 1, test.horizontal, test.vertical);
            EXPECT_EQ(out, grey);
        }
    }
}

TEST(ImageDecoder, DamagedPngChunksAreRefused)
{
    PngChunk shortPhys{"pHYs", Bytes(8, 0)};
    PngChunk longPhys{"pHYs", Bytes(10, 0)};
    PngChunk hugeDensity = Phys(0x80000000u, 1);
    PngChunk hugeLength{"tEXt", Bytes(4, 'x'), 0x80000000u};
    for (const PngChunk& chunk : {shortPhys, longPhys, hugeDensity, hugeLength})
    {
        SCOPED_TRACE(chunk.type + std::to_string(chunk.data.size()));
        const Bytes png = MakePng(2, 2, 0, {1, 2, 3, 4}, {chunk});
        for (Input input : kInputs)
        {
            ox::Util::ImageInfo info;
            EXPECT_FALSE(Tell(input, png, info));
            Bytes out;
            EXPECT_FALSE(Decode(input, png, out, info, 0));
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(ImageDecoder, EveryTruncationOfAFileIsReadWithinItsBytes)
{
    const Bytes png = MakePng(2, 3, 6, Rgba2x3(), {Phys(1, 1)});
    const Bytes files[] = {png, MakeJpeg(), MakeBmp(3, 2, Bytes(18, 7), false), MakeBpg(5, 5, false)};
    for (const Bytes& file : files)
    {
        for (size_t length = 0; length < file.size(); ++length)
        {
            // A heap copy of exactly the cut, so that reading past it shows.
            const Bytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(length));
            ox::Util::ImageInfo info;
            Tell(Input::Memory, cut, info);
            Tell(Input::ForwardStream, cut, info);
            // stb_image fills a cut-off bitmap or JPEG with what it has; what
            // comes out must still match what is reported.
            Bytes out;
            if (Decode(Input::Stream, cut, out, info, 0))
                EXPECT_EQ(out.size(), static_cast<size_t>(info.byteSize)) << length;
            else
                EXPECT_TRUE(out.empty()) << length;
        }
    }
    // A PNG without all of its image data never decodes.
    for (size_t length = 0; length + 12 < png.size(); ++length)
    {
        ox::Util::ImageInfo info;
        Bytes out;
        EXPECT_FALSE(Decode(Input::Memory, Bytes(png.begin(), png.begin() + static_cast<ptrdiff_t>(length)),
                            out, info, 0))
            << length;
    }
}

TEST(ImageDecoder, ImagesLargerThanTheLimitAreRefusedBeforeDecoding)
{
    const int32_t limit = ox::Util::kMaxImageDimension;
    Bytes atLimit = MakePng(static_cast<uint32_t>(limit), 1, 0, Bytes(static_cast<size_t>(limit), 9));
    ox::Util::ImageInfo info;
    ASSERT_TRUE(Tell(Input::Memory, atLimit, info));
    EXPECT_EQ(info.width, limit);

    // Only headers: a decoder that trusted them would ask for gigabytes.
    const Bytes tooLarge[] = {
        MakePng(static_cast<uint32_t>(limit) + 1, 1, 0, Bytes(static_cast<size_t>(limit) + 1, 9)),
        MakePng(1, 1u << 30, 0, {}),
        MakeBmp(limit + 1, 1, Bytes(static_cast<size_t>(limit + 1) * 3, 9), false),
        MakeBpg(static_cast<uint32_t>(limit) + 1, 1, false),
        MakeBpg(1, 0xFFFFFFFFu, true),
    };
    for (const Bytes& file : tooLarge)
    {
        EXPECT_FALSE(Tell(Input::Memory, file, info));
        Bytes out;
        EXPECT_FALSE(Decode(Input::Memory, file, out, info, 0));
        EXPECT_TRUE(out.empty());
    }
}

// --- BPG -----------------------------------------------------------------------------------

TEST(ImageDecoder, BpgIsToldFromItsHeaderButNotDecoded)
{
    for (bool alpha : {false, true})
    {
        const Bytes bpg = MakeBpg(300, 200, alpha);
        for (Input input : kInputs)
        {
            ox::Util::ImageInfo info;
            ASSERT_TRUE(Tell(input, bpg, info));
            ExpectInfo(info, ox::Util::IMAGE_FORMAT_BPG, 300, 200, alpha ? 4 : 3);
        }

        ox::test::ScopedLogCapture log;
        ox::Util::ImageInfo info;
        info.width = 77;
        Bytes out = {1, 2, 3};
        EXPECT_FALSE(Decode(Input::Stream, bpg, out, info, 0));
        EXPECT_EQ(out, Bytes({1, 2, 3}));
        EXPECT_EQ(info.width, 77);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].function, "ox::Util::DecodeImage");
        EXPECT_NE(log.Entries()[0].message.find("BPG images are not supported"), std::string::npos);
    }
}

TEST(ImageDecoder, MalformedBpgHeadersAreRefused)
{
    const Bytes good = MakeBpg(300, 200, false);
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes)
    {
        Bytes copy = good;
        for (uint8_t byte : bytes)
            copy.at(at++) = byte;
        return copy;
    };
    const Bytes cases[] = {
        with(3, {0xFA}),                         // magic
        with(4, {0xC0}),                         // pixel format 6
        with(4, {0x27}),                         // 15 bits per sample
        with(5, {0x50}),                         // colour space 5
        with(6, {0x00}),                         // width 0
        with(6, {0x80, 0x81, 0x00}),             // a redundant leading zero group
        with(6, {0x90, 0x80, 0x80, 0x80, 0x00}), // width 2^32
        with(6, {0x81, 0x80, 0x80, 0x80, 0x80}), // a number longer than 5 bytes
        Bytes(good.begin(), good.begin() + 15),  // shorter than the header
    };
    for (const Bytes& file : cases)
    {
        ox::Util::ImageInfo info;
        EXPECT_FALSE(Tell(Input::Memory, file, info));
        EXPECT_FALSE(Tell(Input::Stream, file, info));
    }
}

// --- Refusals and sinks ----------------------------------------------------------------------

TEST(ImageDecoder, UnknownDataLeavesEverythingUntouched)
{
    const Bytes gif = {'G', 'I',  'F',  '8',  '9',  'a',  1, 0, 1, 0,    0x80, 0, 0,    0, 0,
                       0,   0xFF, 0xFF, 0xFF, 0x21, 0xF9, 4, 1, 0, 0,    0,    0, 0x2C, 0, 0,
                       0,   0,    1,    0,    1,    0,    0, 2, 2, 0x44, 1,    0, 0x3B};
    // An uncompressed 1 by 1 true-colour TGA.
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
    const Bytes noise(64, 0x5A);
    for (const Bytes& file : {gif, tga, noise, Bytes{0x89}})
    {
        for (Input input : kInputs)
        {
            ox::Util::ImageInfo info;
            info.format = 99;
            EXPECT_FALSE(Tell(input, file, info));
            Bytes out = {4, 5};
            EXPECT_FALSE(Decode(input, file, out, info, 4));
            EXPECT_EQ(out, Bytes({4, 5}));
            EXPECT_EQ(info.format, 99);
        }
    }
    ox::Util::ImageInfo info;
    Bytes out;
    ox::Util::ImageVectorOutputBuffer<uint8_t> buffer(out);
    EXPECT_FALSE(ox::Util::GetImageInfo(nullptr, 10, info));
    EXPECT_FALSE(ox::Util::GetImageInfo(std::shared_ptr<ox::IStream>(), info));
    EXPECT_FALSE(ox::Util::DecodeImage(std::shared_ptr<ox::IStream>(), buffer, info, 0));
    EXPECT_FALSE(Decode(Input::Stream, Bytes(), out, info, 0));
}

TEST(ImageDecoder, RequestedChannelsBeyondFourAreRefused)
{
    const Bytes png = MakePng(2, 3, 6, Rgba2x3());
    for (int32_t channels : {-1, 5, 100})
    {
        ox::Util::ImageInfo info;
        Bytes out;
        EXPECT_FALSE(Decode(Input::Memory, png, out, info, channels));
        EXPECT_TRUE(out.empty());
    }
}

TEST(ImageDecoder, MemoryAreaMustHoldEveryPixel)
{
    const Bytes png = MakePng(2, 3, 6, Rgba2x3());
    ox::Util::ImageInfo info;
    Bytes area(18, 0);
    EXPECT_TRUE(ox::Util::DecodeImage(StreamOf(png), area.data(), 18, info, 3));
    EXPECT_EQ(area[17], 35); // blue of the last pixel
    EXPECT_FALSE(ox::Util::DecodeImage(StreamOf(png), area.data(), 17, info, 3));
    EXPECT_FALSE(ox::Util::DecodeImage(StreamOf(png), nullptr, 18, info, 3));
}

TEST(ImageDecoder, VectorBuffersAppendWithoutGapsInBytes)
{
    const Bytes png = MakePng(3, 2, 0, {1, 2, 3, 4, 5, 6});
    std::vector<uint32_t> words;
    ox::Util::ImageVectorOutputBuffer<uint32_t> buffer(words);
    ox::Util::ImageInfo info;
    ASSERT_TRUE(ox::Util::DecodeImage(StreamOf(png), buffer, info, 3)); // 18 bytes
    EXPECT_EQ(buffer.Size(), 18u);
    EXPECT_EQ(words.size(), 5u);
    ASSERT_TRUE(ox::Util::DecodeImage(png.data(), png.size(), buffer, info, 1)); // 6 more
    EXPECT_EQ(buffer.Size(), 24u);
    EXPECT_EQ(words.size(), 6u);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words.data());
    EXPECT_EQ(Bytes(bytes + 15, bytes + 24), Bytes({6, 6, 6, 1, 2, 3, 4, 5, 6}));

    buffer.Resize(4); // never shrinks
    EXPECT_EQ(buffer.Size(), 24u);

    Bytes held = {9, 9};
    ox::Util::ImageVectorOutputBuffer<uint8_t> appending(held);
    ASSERT_TRUE(ox::Util::DecodeImage(png.data(), png.size(), appending, info, 1));
    EXPECT_EQ(held, Bytes({9, 9, 1, 2, 3, 4, 5, 6}));

    std::vector<uint8_t> none;
    EXPECT_EQ(ox::Util::ImageVectorOutputBuffer<uint8_t>(none).Data(), nullptr);
}

TEST(ImageDecoder, BufferThatCannotGrowFailsTheDecode)
{
    class FixedBuffer final : public ox::Util::ImageOutputBuffer
    {
    public:
        size_t Size() const override { return m_bytes.size(); }
        void Resize(size_t bytes) override
        {
            m_bytes.resize(std::max(m_bytes.size(), std::min<size_t>(bytes, 10)));
        }
        uint8_t* Data() override { return m_bytes.empty() ? nullptr : m_bytes.data(); }

    private:
        Bytes m_bytes;
    } buffer;
    ox::Util::ImageInfo info;
    const Bytes png = MakePng(2, 3, 6, Rgba2x3());
    EXPECT_FALSE(ox::Util::DecodeImage(png.data(), png.size(), buffer, info, 0));
}

TEST(ImageDecoder, SwapRedBlueTouchesOnlyThreeAndFourChannelPixels)
{
    Bytes rgb = {1, 2, 3, 4, 5, 6};
    ox::Util::SwapRedBlue(rgb.data(), 2, 1, 3);
    EXPECT_EQ(rgb, Bytes({3, 2, 1, 6, 5, 4}));
    Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    ox::Util::SwapRedBlue(rgba.data(), 1, 2, 4);
    EXPECT_EQ(rgba, Bytes({3, 2, 1, 4, 7, 6, 5, 8}));
    for (int32_t channels : {1, 2, 5})
    {
        Bytes other = {1, 2, 3, 4, 5, 6};
        ox::Util::SwapRedBlue(other.data(), 1, 1, channels);
        EXPECT_EQ(other, Bytes({1, 2, 3, 4, 5, 6}));
    }
    ox::Util::SwapRedBlue(rgb.data(), -1, 2, 3);
    ox::Util::SwapRedBlue(nullptr, 2, 2, 3);
    EXPECT_EQ(rgb, Bytes({3, 2, 1, 6, 5, 4}));
}

// --- Composite images -----------------------------------------------------------------------

namespace
{
struct Package
{
    std::map<std::string, Bytes> files;
    std::map<std::string, int> opens;

    ox::Util::CompositeImage::FileOpener Opener()
    {
        return [this](const std::string& name) -> std::shared_ptr<ox::IStream>
        {
            ++opens[name];
            const auto found = files.find(name);
            return found == files.end() ? nullptr : StreamOf(found->second);
        };
    }
};

std::string Description(const std::string& r, const std::string& g, const std::string& b,
                        const std::string& a = {}, const std::string& size = "\"width\": 2, \"height\": 1")
{
    std::string text = "{" + size + ", \"channels\": {\"r\": {\"source\": \"" + r +
                       "\"}, \"g\": {\"source\": \"" + g + "\"}, \"b\": {\"source\": \"" + b + "\"}";
    if (!a.empty())
        text += ", \"a\": {\"source\": \"" + a + "\"}";
    return text + "}}";
}
} // namespace

TEST(CompositeImage, ChannelsComeFromTheirSourcesAndAlphaDefaultsToOpaque)
{
    Package package;
    package.files["grey.png"] = MakePng(2, 1, 0, {10, 20});
    package.files["rgb.png"] = MakePng(2, 1, 2, {1, 2, 3, 4, 5, 6});
    package.files["mask.png"] = MakePng(2, 1, 4, {7, 70, 8, 80}); // grey and alpha: its grey is used

    ox::Util::CompositeImage image;
    std::vector<uint8_t> pixels;
    auto result =
        image.Read(StreamOf(Description("grey.png", "rgb.png", "rgb.png")), package.Opener(), pixels);
    ASSERT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(pixels, Bytes({10, 2, 3, 255, 20, 5, 6, 255}));
    ExpectInfo(image.GetInfo(), ox::Util::IMAGE_FORMAT_NONE, 2, 1, 4);
    EXPECT_EQ(package.opens["rgb.png"], 1);

    result = image.Read(StreamOf(Description("rgb.png", "rgb.png", "rgb.png", "mask.png")), package.Opener(),
                        pixels);
    ASSERT_TRUE(result.success) << result.message;
    EXPECT_EQ(pixels, Bytes({1, 2, 3, 7, 4, 5, 6, 8}));
    EXPECT_EQ(package.opens["rgb.png"], 2); // once more for the second composite, not three times
}

TEST(CompositeImage, SizeIsTruncatedAndBounded)
{
    Package package;
    package.files["grey.png"] = MakePng(2, 1, 0, {10, 20});
    std::vector<uint8_t> pixels;
    ox::Util::CompositeImage image;
    auto result = image.Read(
        StreamOf(Description("grey.png", "grey.png", "grey.png", {}, "\"width\": 2.9, \"height\": 1.5")),
        package.Opener(), pixels);
    ASSERT_TRUE(result.success) << result.message;
    EXPECT_EQ(pixels, Bytes({10, 10, 10, 255, 20, 20, 20, 255}));

    for (const char* size :
         {"\"width\": 0, \"height\": 1", "\"width\": 2, \"height\": -3", "\"width\": 16385, \"height\": 1",
          "\"width\": 1e300, \"height\": 1", "\"width\": 16384, \"height\": 16384"})
    {
        SCOPED_TRACE(size);
        result = image.Parse(StreamOf(Description("grey.png", "grey.png", "grey.png", {}, size)));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message.rfind("CompositeImage: Invalid image size", 0), 0u) << result.message;
    }
    EXPECT_EQ(package.opens["grey.png"], 1); // a refused size opens nothing
}

TEST(CompositeImage, FailuresNameTheirCause)
{
    Package package;
    package.files["grey.png"] = MakePng(2, 1, 0, {10, 20});
    package.files["small.png"] = MakePng(1, 1, 0, {10});
    package.files["bad.png"] = Bytes(40, 1);
    package.files["photo.bpg"] = MakeBpg(2, 1, false);
    const std::string grey = "{\"source\": \"grey.png\"}";
    struct Case
    {
        std::string description, message;
    };
    const Case cases[] = {
        {"", "Failed to read image content."},
        {"[1, 2]", "Value is expected to be object but is array."},
        {"{\"height\": 1, \"channels\": {}}", "Value does not contain key \"width\""},
        {"{\"width\": \"2\", \"height\": 1, \"channels\": {}}",
         "Value is expected to be number but is ox::string."},
        {"{\"width\": 2, \"height\": 1, \"channels\": 5}", "Value is expected to be object but is number."},
        {"{\"width\": 2, \"height\": 1, \"channels\": {\"r\": " + grey + ", \"g\": " + grey + "}}",
         "Value does not contain key \"b\""},
        {"{\"width\": 2, \"height\": 1, \"channels\": {\"r\": " + grey + ", \"g\": " + grey +
             ", \"b\": {\"source\": 3}}}",
         "Value is expected to be ox::string but is number."},
        {"{\"width\": 2, \"height\": 1, \"channels\": {\"r\": " + grey + ", \"g\": " + grey +
             ", \"b\": " + grey + ", \"a\": {}}}",
         "Value does not contain key \"source\""},
        {Description("grey.png", "missing.png", "grey.png"), "Failed to open image file: missing.png"},
        {Description("grey.png", "bad.png", "grey.png"), "Failed to load image: bad.png"},
        {Description("grey.png", "photo.bpg", "grey.png"), "Failed to load image: photo.bpg"},
        {Description("grey.png", "grey.png", "small.png"),
         "Image size do not match composite size: small.png"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.description);
        ox::Util::CompositeImage image;
        std::vector<uint8_t> pixels = {1};
        const auto result = image.Read(StreamOf(test.description), package.Opener(), pixels);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, "CompositeImage: " + test.message);
        EXPECT_EQ(pixels, Bytes({1}));
    }

    ox::Util::CompositeImage image;
    std::vector<uint8_t> pixels;
    auto result = image.Parse(StreamOf(std::string("{\"width\": ")));
    EXPECT_EQ(result.message.rfind("CompositeImage: Failed to parse json file: ", 0), 0u) << result.message;
    result = image.ReadContent(package.Opener(), pixels);
    EXPECT_EQ(result.message, "CompositeImage: Parse image first before reading it's content.");
}

TEST(CompositeImage, ParseClosesTheDescription)
{
    const auto description = StreamOf(Description("a.png", "b.png", "c.png"));
    ox::Util::CompositeImage image;
    EXPECT_TRUE(image.Parse(description).success);
    EXPECT_EQ(description->closeCount, 1);
}
