#pragma once

// The movie fixtures of Tests/NewRenderer/Media, served to the renderer's
// file system through a test engine core, and a lockable texture that keeps
// what the decoders write.

#include "IO/MemoryStream.h"
#include "NullGfxRendererFixture.h"

#include "Helpers/MatroskaParser.h"
#include "Helpers/WebmIndex.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace ox::test
{
inline std::string ReadMediaFile(const std::string& name)
{
    std::ifstream file(std::string(OX_MOVIE_MEDIA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Hand-built EBML: elements of an ID, a size field and a payload.
inline std::string ByteString(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out.push_back(char(value));
    return out;
}

inline std::string IdBytes(uint32_t id)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0)
            out.push_back(char((id >> shift) & 0xFF));
    return out;
}

// A size field of the smallest length (or the given one).
inline std::string SizeBytes(uint64_t size, int length = 0)
{
    if (length == 0)
        for (length = 1; length < 8 && size >= (1ull << (7 * length)) - 1; ++length)
        {
        }
    std::string out(size_t(length), '\0');
    for (int i = length - 1; i >= 0; --i, size >>= 8)
        out[size_t(i)] = char(size & 0xFF);
    out[0] = char(uint8_t(out[0]) | (0x80 >> (length - 1)));
    return out;
}

inline std::string El(uint32_t id, const std::string& payload)
{
    return IdBytes(id) + SizeBytes(payload.size()) + payload;
}

inline std::string UIntEl(uint32_t id, uint64_t value)
{
    std::string payload;
    do
    {
        payload.insert(payload.begin(), char(value & 0xFF));
        value >>= 8;
    } while (value);
    return El(id, payload);
}

class CMediaCore final : public IGfxCore
{
public:
    // Serves a fixture under its own name (or another).
    void AddMedia(const std::string& name, const std::string& as = {})
    {
        m_Files[as.empty() ? name : as] = ReadMediaFile(name);
    }
    std::shared_ptr<IStream> ReadStream(const std::string& path) override
    {
        const auto it = m_Files.find(path);
        if (it == m_Files.end())
            return nullptr;
        return Util::CreateMemoryStream(it->second.data(), static_cast<uint32_t>(it->second.size()), false,
                                        true, path.c_str());
    }
    bool FileExists(const std::string& path) override { return m_Files.count(path) != 0; }

    std::map<std::string, std::string> m_Files;
};

// A texture of the given internal format whose locked bytes stay readable.
class CPixelTexture final : public cTexture
{
public:
    CPixelTexture(uint32_t width, uint32_t height, uint32_t internalFormat, bool argb = true) : m_Argb(argb)
    {
        m_Width = uint16_t(width);
        m_Height = uint16_t(height);
        m_InternalFormat = internalFormat;
        m_Pitch = width * (internalFormat == IF_L8 ? 1 : 4);
        m_Pixels.assign(size_t(m_Pitch) * height, 0xCD);
    }
    void Free() override {}
    void* Lock(uint16_t* pitch) override
    {
        *pitch = uint16_t(m_Pitch);
        ++m_Locks;
        return m_Pixels.data();
    }
    bool Unlock() override { return true; }
    bool IsARGB() override { return m_Argb; }
    using cTexture::Load;
    bool Load(TextureLoader&) override { return false; }

    const uint8_t* Pixel(uint32_t x, uint32_t y) const
    {
        return m_Pixels.data() + size_t(y) * m_Pitch + x * (m_InternalFormat == IF_L8 ? 1 : 4);
    }

    std::vector<uint8_t> m_Pixels;
    uint32_t m_Pitch = 0;
    int m_Locks = 0;
    bool m_Argb;
};
// A WebM file of one video track whose blocks are the given frames, 40 ms
// apart (DefaultDuration 0 leaves the element out).
inline std::string MakeWebm(const std::string& codec, uint64_t width, uint64_t height,
                            const std::vector<std::string>& frames, uint64_t defaultDuration = 40000000)
{
    const std::string header = El(Matroska::kIdEbml, El(0x4282, "webm"));
    const std::string info = El(Matroska::kIdInfo, UIntEl(0x2AD7B1, 1000000));
    const std::string track = El(Matroska::kIdTrackEntry,
                                 UIntEl(0xD7, 1) + UIntEl(0x73C5, 1) + UIntEl(0x83, 1) + El(0x86, codec) +
                                     (defaultDuration ? UIntEl(0x23E383, defaultDuration) : std::string()) +
                                     El(0xE0, UIntEl(0xB0, width) + UIntEl(0xBA, height)));
    std::string blocks = UIntEl(0xE7, 0);
    for (size_t i = 0; i < frames.size(); ++i)
        blocks += El(0xA3, ByteString({0x81, 0, int(i * 40), 0x80}) + frames[i]);
    return header +
           El(Matroska::kIdSegment, info + El(Matroska::kIdTracks, track) + El(Matroska::kIdCluster, blocks));
}

// The compressed frames of a WebM fixture's video track.
inline std::vector<std::string> WebmFrames(const std::string& bytes)
{
    CMemoryEbmlStream stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    MatroskaParser parser(&stream);
    TrackEntry track;
    std::vector<FrameIndexEntry> index;
    std::vector<std::string> frames;
    if (parser.ParseHeaders() != 0 || LoadVideoTrack(parser, track, index) != 0)
        return frames;
    for (const FrameIndexEntry& entry : index)
        frames.push_back(bytes.substr(size_t(entry.m_Frames[0].m_Offset), size_t(entry.m_Frames[0].m_Size)));
    return frames;
}

// A null renderer (for the blob pool and the active renderer) over a core
// that serves the test's files.
class MovieFixture : public NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override { StartRenderer(&m_Core); }
    void TearDown() override { StopRenderer(); }

    CMediaCore m_Core;
};

// A 32-bit pixel against a colour, in the texture's byte order.
inline ::testing::AssertionResult PixelNear(const uint8_t* pixel, bool argb, int r, int g, int b, int a,
                                            int tolerance = 20)
{
    const int got[4] = {argb ? pixel[2] : pixel[0], pixel[1], argb ? pixel[0] : pixel[2], pixel[3]};
    const int want[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "RGBA " << got[0] << "," << got[1] << "," << got[2] << "," << got[3] << " is not near "
                   << r << "," << g << "," << b << "," << a;
    return ::testing::AssertionSuccess();
}

// The four bars of the colour fixtures: red, green, blue and white.
inline void ExpectBars(const CPixelTexture& texture, int alphaLeft = 255, int alphaRight = 255)
{
    const bool argb = texture.m_Argb;
    EXPECT_TRUE(PixelNear(texture.Pixel(8, 16), argb, 255, 0, 0, alphaLeft));
    EXPECT_TRUE(PixelNear(texture.Pixel(24, 16), argb, 0, 255, 0, alphaLeft));
    EXPECT_TRUE(PixelNear(texture.Pixel(40, 16), argb, 0, 0, 255, alphaRight));
    EXPECT_TRUE(PixelNear(texture.Pixel(56, 16), argb, 255, 255, 255, alphaRight));
}
} // namespace ox::test
