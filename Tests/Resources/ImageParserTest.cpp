#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "ImageParser/AnimatedImage.h"
#include "ImageParser/IImageSizeSource.h"
#include "ImageParser/VellImageParser.h"
#include "ImageTestFiles.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
class CFakeImages final : public IImageSizeSource
{
public:
    bool GetImageSize(std::string_view name, SImageSize& out) override
    {
        const auto found = m_Sizes.find(std::string(name));
        if (found == m_Sizes.end())
            return false;
        out = found->second;
        return true;
    }
    std::map<std::string, SImageSize> m_Sizes;
};

class ImageParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-vellimage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root / "Game");
        // Sources: 64 x 32 at 100 dpi, 200 dpi and without a density; a JPEG at 100 dpi.
        const test::Bytes png = test::EncodePng(64, 32, 3, test::Bytes(64 * 32 * 3, 0x40));
        Write("dpi100.png", test::WithPhys(png, 3937, 3937, 1));
        Write("dpi200.png", test::WithPhys(png, 7874, 7874, 1));
        Write("plain.png", png);
        Write("dpi100.jpg", test::WithJfifDensity(test::EncodeJpeg(64, 32, 3, test::Bytes(64 * 32 * 3, 0x40)),
                                                  1, 100, 100));
        Write("broken.png", test::Bytes{1, 2, 3});
        Write("a.png", test::EncodePng(32, 32, 3, test::Bytes(32 * 32 * 3, 0x40)));
        auto config = std::make_shared<CConfig>("ox-vellimage-test-without-config-file");
        config->SetString("FileSystem.RootPaths", (m_Root / "Game").string());
        SFileSystemServices services;
        services.m_Config = config;
        // Every refresh comes after the throttle interval.
        services.m_Clock = [this] { return m_Clock += 1000; };
        services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        m_FileSystem = std::make_shared<CFileSystem>(std::move(services));
        ASSERT_TRUE(m_FileSystem->Initialize(false, false));
        m_Images = std::make_shared<CFakeImages>();
        m_Parser = std::make_unique<CVellImageParser>(m_FileSystem, m_Images);
    }
    void TearDown() override
    {
        m_Parser.reset();
        m_FileSystem.reset();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    void Write(const std::string& name, const test::Bytes& bytes)
    {
        std::ofstream(m_Root / "Game" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Root / "Game" / name, std::ios::binary) << text;
        m_FileSystem->RefreshMap();
    }

    // Parses a description given as text.
    bool Parse(const std::string& text, SAnimatedImage& out)
    {
        const test::Bytes bytes(text.begin(), text.end());
        return m_Parser->Parse(test::ReaderOver(bytes), out);
    }

    fs::path m_Root;
    uint32_t m_Clock = 1000;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::shared_ptr<CFakeImages> m_Images;
    std::unique_ptr<CVellImageParser> m_Parser;
};

TEST_F(ImageParserTest, LoadNormalisesFramesAndSharesSources)
{
    Write("walk.vellimage", std::string(R"(<AnimatedImage fps="4" width="100" height="50" blendframes="true">
  <frame source="a.png" left="0.5" width="50" dx="25" dy="10"/>
  <frame source="b.png" right="0.25" bottom="0.75"/>
  <frame source="a.png"/>
</AnimatedImage>)"));
    ASSERT_TRUE(m_Parser->Load("walk.vellimage"));
    EXPECT_EQ(m_Parser->GetSources(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(m_Parser->GetBlendFrames());
    EXPECT_FALSE(m_Parser->GetRandomStart());
    EXPECT_EQ(m_Parser->GetWidth(), 100);
    EXPECT_EQ(m_Parser->GetHeight(), 50);
    EXPECT_EQ(m_Parser->GetFps(), 4.0f);
    const auto& frames = m_Parser->GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].m_Source, 0);
    EXPECT_EQ(frames[1].m_Source, 1);
    EXPECT_EQ(frames[2].m_Source, 0);
    for (const SVellImageFrame& frame : frames)
        EXPECT_EQ(frame.m_Duration, 0.25f);
    EXPECT_EQ(frames[0].m_Left, 0.5f);
    EXPECT_EQ(frames[0].m_Width, 0.5f);
    EXPECT_EQ(frames[0].m_Dx, 0.25f);
    EXPECT_EQ(frames[0].m_Height, 1.0f); // the animation's height by default
    EXPECT_EQ(frames[0].m_Dy, 0.2f);
    EXPECT_EQ(frames[1].m_Right, 0.25f);
    EXPECT_EQ(frames[1].m_Bottom, 0.75f);

    // Without a size every frame covers the animation.
    Write("nosize.vellimage",
          std::string(R"(<animatedimage fps="0"><frame source="a.png" width="7" dx="3"/></animatedimage>)"));
    ASSERT_TRUE(m_Parser->Load("nosize.vellimage"));
    ASSERT_EQ(m_Parser->GetFrames().size(), 1u);
    EXPECT_EQ(m_Parser->GetFrames()[0].m_Width, 1.0f);
    EXPECT_EQ(m_Parser->GetFrames()[0].m_Dx, 0.0f);
    EXPECT_EQ(m_Parser->GetFrames()[0].m_Duration, 1.0f); // a rate of 0 counts as missing
}

TEST_F(ImageParserTest, LoadRefusals)
{
    Write("animation.vellimage", std::string(R"(<animation><frame source="a.png"/></animation>)"));
    Write("empty.vellimage", std::string(R"(<animatedimage fps="2"/>)"));
    Write("third.vellimage", std::string(R"(<animatedimage>
  <frame source="a.png"/><frame source="b.png"/><frame/><frame source="c.png"/>
</animatedimage>)"));
    EXPECT_FALSE(m_Parser->Load("animation.vellimage"));
    EXPECT_FALSE(m_Parser->Load("empty.vellimage"));
    EXPECT_FALSE(m_Parser->Load("missing.vellimage"));
    // What was read before the frame without a source stays.
    EXPECT_FALSE(m_Parser->Load("third.vellimage"));
    EXPECT_EQ(m_Parser->GetSources(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(m_Parser->GetFrames().size(), 2u);
}

TEST_F(ImageParserTest, ParseTimesAndMergesFrames)
{
    struct SCase
    {
        const char* m_Fps;
        int32_t m_Duration;
    };
    for (const SCase& test : {SCase{"3", 333}, {"0.5", 1000}, {"10", 100}, {"5000", 1}, {"nonsense", 1000}})
    {
        SCOPED_TRACE(test.m_Fps);
        SAnimatedImage image;
        ASSERT_TRUE(Parse(
            std::string("<ANIMATEDIMAGE fps=\"") + test.m_Fps +
                R"(" width="10" height="10"><FRAME source="a.png"/><frame source="a.png" dx="1" dy="0"/></ANIMATEDIMAGE>)",
            image));
        ASSERT_EQ(image.m_Frames.size(), 2u);
        EXPECT_EQ(image.m_Frames[0].m_Duration, test.m_Duration);
        EXPECT_EQ(image.m_TotalDuration, 2 * test.m_Duration);
    }

    SAnimatedImage image;
    ASSERT_TRUE(Parse(R"(<animatedimage fps="10" randomstart="1">
  <frame source="a.png"/><frame source="a.png"/><frame source="a.png"/>
  <frame source="a.png" dx="4"/>
  <other source="a.png" dx="8" dy="8"/>
</animatedimage>)",
                      image));
    EXPECT_TRUE(image.m_RandomStart);
    EXPECT_EQ(image.m_Fps, 10.0f);
    ASSERT_EQ(image.m_Frames.size(), 1u); // "dx" without "dy" counts as neither
    EXPECT_EQ(image.m_Frames[0].m_Duration, 400);
    EXPECT_EQ(image.m_TotalDuration, 400);
    ASSERT_EQ(image.m_Sources.size(), 1u);
    EXPECT_EQ(image.m_Sources[0].m_Name, "a.png");
    EXPECT_EQ(image.m_Frames[0].m_Width, 32); // the source's size by default
}

TEST_F(ImageParserTest, ParseWorksOutTheSizeFromTheFrames)
{
    SAnimatedImage image;
    ASSERT_TRUE(Parse(R"(<animatedimage>
  <frame source="a.png" dx="0" dy="0" width="32" height="32"/>
  <frame source="a.png" dx="16" dy="8" width="32" height="32"/>
</animatedimage>)",
                      image));
    EXPECT_EQ(image.m_Width, 48);
    EXPECT_EQ(image.m_Height, 40);

    image.m_Name = "kept";
    EXPECT_FALSE(Parse(R"(<animatedimage><frame source="a.png" dx="-1" dy="0"/></animatedimage>)", image));
    EXPECT_EQ(image.m_Name, "kept"); // the record is written only on success

    // No frame survives: the measurement is asserted on and the size is 0 x 0.
    ox::test::ScopedLogCapture log;
    ASSERT_TRUE(Parse(R"(<animatedimage><frame source="nowhere.png"/><frame/></animatedimage>)", image));
    EXPECT_EQ(image.m_Width, 0);
    EXPECT_EQ(image.m_Height, 0);
    EXPECT_TRUE(image.m_Frames.empty());
    EXPECT_EQ(log.Count("ASSERTION FAILED: minX <= maxX"), 1u);
    EXPECT_EQ(log.Count("ASSERTION FAILED: minY <= maxY"), 1u);
    ASSERT_EQ(image.m_Sources.size(), 1u);
    EXPECT_EQ(image.m_Sources[0].m_Name, ""); // the source that could not be measured

    EXPECT_FALSE(Parse(R"(<animation><frame source="a.png"/></animation>)", image));
    EXPECT_FALSE(Parse(R"(<animatedimage/>)", image));
    EXPECT_FALSE(
        Parse(R"(<animatedimage width="-5" height="5"><frame source="a.png"/></animatedimage>)", image));
    EXPECT_FALSE(Parse("<animatedimage><frame", image));
}

TEST_F(ImageParserTest, ParseMeasuresSourcesByTheirDensity)
{
    m_Images->m_Sizes["atlas:icon"] = SImageSize{20, 10, 40, 30};
    SAnimatedImage image;
    ASSERT_TRUE(Parse(R"(<animatedimage>
  <frame source="dpi100.png"/><frame source="dpi200.png"/><frame source="plain.png"/>
  <frame source="dpi100.jpg"/><frame source="atlas:icon"/><frame source="broken.png"/>
</animatedimage>)",
                      image));
    struct SExpected
    {
        const char* m_Name;
        int32_t m_Width, m_Height, m_ScaleX, m_ScaleY;
    };
    const SExpected expected[] = {
        {"dpi100.png", 64, 32, 100, 100}, {"dpi200.png", 32, 16, 200, 200}, {"plain.png", 64, 32, 0, 0},
        {"dpi100.jpg", 64, 32, 100, 100}, {"atlas:icon", 20, 10, 200, 300}, {"", 0, 0, 0, 0},
    };
    ASSERT_EQ(image.m_Sources.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index)
    {
        SCOPED_TRACE(expected[index].m_Name);
        const SAnimatedImageSource& source = image.m_Sources[index];
        EXPECT_EQ(source.m_Name, expected[index].m_Name);
        EXPECT_EQ(source.m_Width, expected[index].m_Width);
        EXPECT_EQ(source.m_Height, expected[index].m_Height);
        EXPECT_EQ(source.m_ScaleX, expected[index].m_ScaleX);
        EXPECT_EQ(source.m_ScaleY, expected[index].m_ScaleY);
    }
    ASSERT_EQ(image.m_Frames.size(), 5u);
    EXPECT_EQ(image.m_Frames[1].m_Width, 32); // logical size
    EXPECT_EQ(image.m_Width, 64);
}

TEST_F(ImageParserTest, ParseFileNamesTheRecord)
{
    Write("icon.vellimage",
          std::string(R"(<animatedimage width="8" height="6"><frame source="a.png"/></animatedimage>)"));
    SAnimatedImage image;
    ASSERT_TRUE(m_Parser->ParseFile("icon.vellimage", image));
    EXPECT_EQ(image.m_Name, "icon.vellimage");
    EXPECT_EQ(image.m_Width, 8);
    ASSERT_EQ(image.m_Frames.size(), 1u);
    EXPECT_EQ(image.m_Frames[0].m_Width, 8); // the explicit size by default
    EXPECT_EQ(image.m_Frames[0].m_Height, 6);
    EXPECT_FALSE(m_Parser->ParseFile("absent.vellimage", image));
}
} // namespace
