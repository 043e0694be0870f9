// Print screen: the captured frame written as a PNG into the user's folder.

#include "Host/Screenshot.h"

#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "Interfaces/GfxRenderer.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ox;
namespace fs = std::filesystem;

namespace
{
class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-shot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Folder = (m_Root / "user").string();
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    std::vector<fs::path> Files(const fs::path& folder) const
    {
        std::vector<fs::path> files;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return files;
    }

    fs::path m_Root;
    std::string m_Folder;
};

std::shared_ptr<SImageData> Decode(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return PNG::Load(Util::CreateStreamReader(
        Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, "shot"),
        true));
}
} // namespace

TEST_F(ScreenshotTest, TheFrameLandsInTheUserFolderAsAPngWithItsPixelsAndNeverOverwrites)
{
    // Two rows of ARGB words, the top row first.
    const std::vector<uint32_t> pixels = {0xFF102030u, 0x80FF0000u, 0xFF00FF00u,
                                          0xFF0000FFu, 0x00000000u, 0xFFFFFFFFu};
    const std::string first = WriteScreenshot(m_Folder, 3, 2, pixels);
    ASSERT_EQ(first, (fs::path(m_Folder) / "screenshot_001.png").string());
    const std::string second = WriteScreenshot(m_Folder, 3, 2, pixels);
    EXPECT_EQ(second, (fs::path(m_Folder) / "screenshot_002.png").string());
    EXPECT_EQ(Files(m_Root).size(), 2u) << "no temporary file stays behind";

    const auto image = Decode(first);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->m_Width, 3);
    ASSERT_EQ(image->m_Height, 2);
    ASSERT_EQ(image->m_Pixels.size(), 24u);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // The loader answers A, R, G, B bytes.
        const uint8_t* argb = &image->m_Pixels[i * 4];
        const uint32_t word =
            uint32_t(argb[0]) << 24 | uint32_t(argb[1]) << 16 | uint32_t(argb[2]) << 8 | argb[3];
        EXPECT_EQ(word, pixels[i]) << "pixel " << i;
    }
}

TEST_F(ScreenshotTest, AFrameWithoutPixelsOrAFolderWritesNothing)
{
    const struct
    {
        std::string m_Folder;
        int m_Width, m_Height;
        size_t m_Words;
    } cases[] = {
        {m_Folder, 0, 2, 0}, {m_Folder, 2, 2, 3}, {m_Folder, -1, -4, 4}, {m_Folder, 2, 2, 5}, {"", 1, 1, 1},
    };
    for (const auto& c : cases)
    {
        test::ScopedLogCapture log;
        EXPECT_EQ(WriteScreenshot(c.m_Folder, c.m_Width, c.m_Height, std::vector<uint32_t>(c.m_Words, 0xFFu)),
                  "");
        size_t errors = 0;
        for (const test::LogEntry& entry : log.Entries())
            errors += entry.letter == 'e';
        EXPECT_EQ(errors, 1u) << c.m_Width << "x" << c.m_Height << " with " << c.m_Words;
    }
    EXPECT_TRUE(Files(m_Root).empty());
}

TEST_F(ScreenshotTest, ARendererWithoutAReadableFrameCapturesNothing)
{
    CGfxRenderer renderer;
    test::ScopedLogCapture log;
    EXPECT_EQ(CaptureScreenshot(renderer, m_Folder), "");
    EXPECT_EQ(log.Count("The renderer has no frame to capture"), 1u);
    EXPECT_TRUE(Files(m_Root).empty());
}
