#include "Core/WallpaperGenerator.h"
#include "CoreTestSupport.h"
#include "IO/FileStream.h"
#include "IO/StreamFactories.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION

namespace fs = std::filesystem;
using namespace ox;

namespace
{
// An RGBA picture whose pixels tell their position.
void WritePng(const fs::path& path, int width, int height, uint8_t alpha)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = alpha;
        }
    fs::create_directories(path.parent_path());
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

std::shared_ptr<SImageData> Rgb(int width, int height, uint8_t value)
{
    auto image = std::make_shared<SImageData>();
    image->m_Width = width;
    image->m_Height = height;
    image->m_PixelSize = 3;
    image->m_Format = "RGB";
    image->m_Pixels.assign(static_cast<size_t>(width * height * 3), value);
    image->m_DataSize = static_cast<uint32_t>(image->m_Pixels.size());
    return image;
}

class WallpaperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = m_Folder.GetRoot();
        WritePng(m_Root / "Game" / "wallpapers" / "forest.png", 1000, 500, 128);
        WritePng(m_Root / "Game" / "logo.png", 40, 30, 255);
        WritePng(m_Root / "Game" / "huge.png", 2000, 20, 255);
        fs::copy_file(m_Root / "Game" / "logo.png", m_Root / "Game" / "logo.jpeg");
        m_FileSystem = m_Folder.MakeFileSystem();
    }

    test::CGameFolder m_Folder;
    fs::path m_Root;
    std::shared_ptr<CFileSystem> m_FileSystem;
};
} // namespace

TEST_F(WallpaperTest, CoversCropsAndSavesTheRequestedSize)
{
    WallpaperGenerator generator(*m_FileSystem);
    const std::string background = "forest.png"; // the file map knows files by name
    auto source = WallpaperGenerator::ConvertToRGB(generator.LoadImage(background));
    ASSERT_TRUE(source);
    // The PNG's alpha goes without blending: the colour bytes stay.
    EXPECT_EQ(source->m_Pixels[3 * 7], 7);

    // 1000 x 500 for 1920 x 1080: 2160 x 1080, cropped at x 120.
    auto image = generator.Generate(background, "", "", "", "", 1920, 1080, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Width, 1920);
    EXPECT_EQ(image->m_Height, 1080);
    auto resized = WallpaperGenerator::ResizeRGB(source, 2160, 1080);
    auto expected = WallpaperGenerator::CropRGB(resized, 120, 0, 1920, 1080);
    EXPECT_EQ(image->m_Pixels, expected->m_Pixels);

    const fs::path folder = m_Root / "out";
    fs::create_directories(folder);
    ASSERT_TRUE(generator.SaveWallpaper(background, "logo.png", "huge.png", "", "logo.png", folder.string(),
                                        1920, 1080));
    EXPECT_EQ(WallpaperGenerator::WallpaperFileName("wallpapers/forest.png", 1920, 1080),
              "forest_1920x1080.jpg");
    EXPECT_EQ(WallpaperGenerator::WallpaperFileName("name", 2, 3), "name_2x3.jpg");
    auto reader =
        Util::CreateStreamReader(Util::OpenReadStream((folder / "forest_1920x1080.jpg").string()), true);
    auto decoded = JPG::Load(reader);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_Width, 1920);
    EXPECT_EQ(decoded->m_Height, 1080);
}

TEST_F(WallpaperTest, RefusalsAndLogos)
{
    WallpaperGenerator generator(*m_FileSystem);
    test::ScopedLogCapture log;
    EXPECT_FALSE(generator.LoadImage("logo.jpeg"));
    EXPECT_EQ(log.Count("Only png and jpg files are supported"), 1u);
    EXPECT_FALSE(generator.LoadImage("missing.png"));
    EXPECT_EQ(log.Count("File does not exist: missing.png"), 1u);
    EXPECT_FALSE(generator.LoadImage(""));

    // Sizes that cannot be made answer false instead of a wrong image.
    EXPECT_FALSE(generator.Generate("forest.png", "", "", "", "", 0, 1080, false));
    EXPECT_FALSE(generator.SaveWallpaper("forest.png", "", "", "", "", m_Root.string(), 100, -1));
    EXPECT_FALSE(generator.Generate("missing.png", "", "", "", "", 10, 10, false));
    EXPECT_FALSE(generator.Generate("forest.png", "none.png", "", "", "", 10, 10, true));
    EXPECT_TRUE(generator.Generate("forest.png", "logo.png", "", "", "", 10 * 4, 10 * 3, true));
    // 502 x 251 from 1000 x 500: the float cover scale truncates the height to
    // 250, one short; the wallpaper still comes out whole.
    auto odd = generator.Generate("forest.png", "", "", "", "", 502, 251, false);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->m_Width, 502);
    EXPECT_EQ(odd->m_Height, 251);

    // Resize and crop refuse what they cannot do and hand back their input.
    auto tiny = Rgb(1, 1, 9);
    EXPECT_EQ(WallpaperGenerator::ResizeRGB(tiny, 4, 4), tiny);
    auto four = Rgb(4, 4, 9);
    EXPECT_EQ(WallpaperGenerator::ResizeRGB(four, 0, 4), four);
    EXPECT_EQ(WallpaperGenerator::CropRGB(four, 1, 1, 4, 1), four);
    EXPECT_EQ(WallpaperGenerator::CropRGB(four, 0, 0, 4, 4), four);
    EXPECT_EQ(log.Count("Could not resize the image"), 2u);
    EXPECT_EQ(log.Count("Could not crop the image"), 1u);

    // Blending: opaque copies, transparent keeps, half mixes (truncated).
    auto background = Rgb(2, 1, 100);
    SImageData logo;
    logo.m_Width = 2;
    logo.m_Height = 1;
    logo.m_PixelSize = 4;
    logo.m_Pixels = {255, 10, 20, 30, 128, 200, 0, 255};
    WallpaperGenerator::PutLogoOnBackground(*background, logo, 0, 0);
    EXPECT_EQ(background->m_Pixels, (std::vector<uint8_t>{10, 20, 30, 150, 49, 177}));
    WallpaperGenerator::PutLogoOnBackground(*background, logo, 1, 0);
    EXPECT_EQ(log.Count("Could not place the logo on given position"), 1u);
}
