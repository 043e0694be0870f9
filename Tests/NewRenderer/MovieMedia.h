#pragma once

// The movie fixtures of Tests/NewRenderer/Media, served to the renderer's
// file system through a test engine core, and the checks of the frames the
// decoders write.

#include "EbmlWriter.h"
#include "IO/MemoryStream.h"
#include "MemoryGfxCore.h"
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

// The test engine core, with the fixtures at hand.
class CMediaCore final : public CMemoryGfxCore
{
public:
    // Serves a fixture under its own name (or another).
    void AddMedia(const std::string& name, const std::string& as = {})
    {
        m_Files[as.empty() ? name : as] = ReadMediaFile(name);
    }
};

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
