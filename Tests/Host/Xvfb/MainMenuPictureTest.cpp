// The demo's main menu drawn by the OpenGL back end (Xvfb, Mesa llvmpipe),
// taken as the player takes it (the Print Screen key writes the next frame
// into the user folder) and compared with the committed reference picture.
// OX_UPDATE_GOLDEN=1 writes the reference instead.

#include "GoldenImage.h"
#include "PlayThroughFixture.h"

#include "Utilities/ImageDecoder.h"

#include <fstream>
#include <iterator>
#include <vector>

using namespace ox;

namespace
{
class MainMenuPictureTest : public test::PlayThroughFixture
{
protected:
    void SetUp() override
    {
        PlayThroughFixture::SetUp();
        m_Options.m_Headless = false;
    }

    // Starts the demo on OpenGL at its main menu.
    void StartOnOpenGl()
    {
        CopyDemo(false);
        const auto adjust = m_Options.m_AdjustParams;
        m_Options.m_AdjustParams = [adjust](SStartupParams& params)
        {
            adjust(params);
            params.m_ConfigOverrides.emplace_back("RendererType", "OpenGL");
        };
        StartDemo();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Loaded());
        ASSERT_TRUE(Map("mainmenu"));
    }

    // Takes the next frame as the player does and compares it with the
    // reference picture of that name.
    void ExpectScreenMatches(const char* golden)
    {
        const std::filesystem::path folder = m_Root / "pictures";
        m_Application->GetDataFolder(); // the first call fills in the default
        m_Application->SetDataFolder(folder.string());
        std::filesystem::remove(folder / "screenshot_001.png");
        m_Play->PressKey(SDL_SCANCODE_PRINTSCREEN);
        m_Play->Frames(2);
        const std::filesystem::path shot = folder / "screenshot_001.png";
        ASSERT_TRUE(std::filesystem::exists(shot));

        std::ifstream file(shot, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
        std::vector<uint8_t> rgba;
        Util::ImageVectorOutputBuffer<uint8_t> output(rgba);
        Util::ImageInfo info;
        ASSERT_TRUE(Util::DecodeImage(bytes.data(), bytes.size(), output, info, 4));
        const auto width = static_cast<uint32_t>(info.width);
        const auto height = static_cast<uint32_t>(info.height);
        EXPECT_EQ(width, static_cast<uint32_t>(m_Application->GetClientWidth()));
        EXPECT_EQ(height, static_cast<uint32_t>(m_Application->GetClientHeight()));
        std::vector<uint32_t> argb(size_t(width) * height);
        for (size_t i = 0; i < argb.size() && i * 4 + 3 < rgba.size(); ++i)
            argb[i] = uint32_t(rgba[i * 4 + 3]) << 24 | uint32_t(rgba[i * 4]) << 16 |
                      uint32_t(rgba[i * 4 + 1]) << 8 | uint32_t(rgba[i * 4 + 2]);
        EXPECT_TRUE(test::MatchesGolden(golden, argb, width, height));
    }
};
} // namespace

TEST_F(MainMenuPictureTest, MatchesTheReference)
{
    ASSERT_NO_FATAL_FAILURE(StartOnOpenGl());
    ExpectScreenMatches("demo-main-menu");
}

TEST_F(MainMenuPictureTest, AShownDialogIsDrawnOverTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartOnOpenGl());
    Click("Options");
    ASSERT_TRUE(Top("OptionsDialog"));
    m_Play->Frames(30); // past the fade-in
    ExpectScreenMatches("demo-options-dialog");
}
