#include "Core/StartupConfig.h"
#include "Config/Config.h"
#include "Core/StartupParams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ox;

namespace
{
class StartupConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        std::ofstream file(m_Root / "game.vell");
        file << "<CONFIG>\n"
                "  <OPTION NAME=\"UseAtlas\">0</OPTION>\n"
                "  <OPTION NAME=\"FONT_FILE\">mine.vellfont</OPTION>\n"
                "  <OPTION NAME=\"CURRENT_LANGUAGE\">de</OPTION>\n"
                "  <OPTION NAME=\"LONG_DICT\">1</OPTION>\n"
                "  <OPTION NAME=\"AllowShaderCompiler\">1</OPTION>\n"
                "</CONFIG>\n";
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string Value(const IConfig& config, const char* key)
    {
        std::string value;
        return config.GetString(key, value) ? value : "<missing>";
    }

    std::filesystem::path m_Root;
};
} // namespace

TEST_F(StartupConfigTest, FixedValuesThenTheRecord)
{
    // A record at its defaults writes only the fixed values.
    CConfig config((m_Root / "game").string());
    ApplyStartupConfiguration(config, SStartupParams());
    struct Key
    {
        const char* key;
        const char* value;
    };
    for (const Key& k :
         {Key{"UseAtlas", "1"}, Key{"FONT_FILE", "fonts.vellfont"}, Key{"FileSystem.RootPaths", "Game"},
          Key{"Helpers.Enabled", "0"}, Key{"USE_SAVE", "1"}, Key{"NO_SOUND", "0"}, Key{"NO_MUSIC", "0"},
          Key{"PROFILES_IN_GAME_DIR", "0"}, Key{"CURRENT_LANGUAGE", "de"}, Key{"LONG_DICT", "1"},
          Key{"AllowShaderCompiler", "1"}, Key{"FAKE_DE", "<missing>"},
          Key{"GENERATE_SNAPSHOTS", "<missing>"}, Key{"RendererType", "<missing>"}})
        EXPECT_EQ(Value(config, k.key), k.value) << k.key;

    SStartupParams params;
    params.m_ConfigOverrides = {{"A", "1"}, {"A", "2"}, {"B", ""}, {"UseAtlas", "7"}};
    params.m_Language = "";
    params.m_UseAtlas = 0;
    params.m_NoSound = 2;
    params.m_ShaderCompiler = 0;
    params.m_GenerateSnapshots = 3;
    params.m_RendererType = "Null";
    params.m_RootPaths = "Data";
    params.m_SpecialMode = "demo";
    CConfig second((m_Root / "game").string());
    ApplyStartupConfiguration(second, params);
    for (const Key& k :
         {Key{"A", "2"}, Key{"B", "<missing>"}, Key{"UseAtlas", "0"}, Key{"NO_SOUND", "2"},
          Key{"AllowShaderCompiler", "0"}, Key{"GENERATE_SNAPSHOTS", "3"}, Key{"RendererType", "Null"},
          Key{"FileSystem.RootPaths", "Data"}, Key{"SPECIAL_MODE", "demo"}, Key{"CURRENT_LANGUAGE", "de"}})
        EXPECT_EQ(Value(second, k.key), k.value) << k.key;
    EXPECT_FALSE(IsExactlyOne(second, "NO_SOUND")); // only exactly 1 mutes
    second.SetInt("NO_SOUND", 1);
    EXPECT_TRUE(IsExactlyOne(second, "NO_SOUND"));
    EXPECT_FALSE(IsExactlyOne(second, "NO_SUCH_KEY"));

    params.m_ShaderCompiler = 5;
    ApplyStartupConfiguration(second, params);
    EXPECT_EQ(Value(second, "AllowShaderCompiler"), "1");

    ApplyPreferredLanguages(second, {"en", "pl"});
    EXPECT_EQ(Value(second, "LANGUAGES"), "EN,PL");
    EXPECT_EQ(Value(second, "CURRENT_LANGUAGE"), "EN");
    ApplyPreferredLanguages(second, {});
    EXPECT_EQ(Value(second, "CURRENT_LANGUAGE"), "EN");
}

TEST_F(StartupConfigTest, RendererCodes)
{
    struct Case
    {
        const char* name;
        int code;
    };
    for (const Case& c :
         {Case{"d3d9sl", 5}, Case{"Direct3D11", 8}, Case{"D3D10", 7}, Case{"d3d9", 1}, Case{"D3D9S", 5},
          Case{"opengl", 2}, Case{"GL", 2}, Case{"GLSL", 6}, Case{"null", 0}, Case{"Vulkan", 4}, Case{"", 4}})
        EXPECT_EQ(RendererCodeFromName(c.name), c.code) << c.name;

    CConfig config((m_Root / "none").string());
    EXPECT_EQ(ChooseRendererCode(&config), 4); // "RendererType" empty and "Renderer" missing
    config.SetString("Renderer", "GL");
    EXPECT_EQ(ChooseRendererCode(&config), 2);
    config.SetString("RendererType", "Null");
    EXPECT_EQ(ChooseRendererCode(&config), 0);
    EXPECT_EQ(ChooseRendererCode(nullptr), 4);
}

TEST(StartupLowResources, Decisions)
{
    struct Case
    {
        int mode;
        float width, height;
        std::optional<std::string> limit;
        std::optional<vec2> firstMode;
        bool low;
    };
    const Case cases[] = {
        {0, 1024, 768, "1024:768", {}, true},
        {0, 1025, 768, "1024:768", {}, false},
        {0, 800, 0, "1024:768", vec2{800, 600}, true}, // 800 x 0 is no window: the first display mode
        {0, -1, -1, "1024:768", {}, false},            // no size at all: 9999 x 9999
        {0, 1024, 768, std::nullopt, {}, false},       // the device lacks the property
        {0, 1, 1, "", {}, false},                      // no device: the limit is 0.5 x 0.5
        {0, 0.4f, 0.4f, "", {}, true},
        {1, 4000, 4000, std::nullopt, {}, true},
        {2, 10, 10, "1024:768", {}, false},
        {3, 10, 10, "1024:768", {}, false}, // any other mode is normal
    };
    for (const Case& c : cases)
    {
        SStartupParams params;
        params.m_LowResourcesMode = c.mode;
        params.m_WindowWidth = c.width;
        params.m_WindowHeight = c.height;
        EXPECT_EQ(DecideLowResources(params, c.limit, c.firstMode), c.low)
            << c.mode << " " << c.width << "x" << c.height;
    }
}

TEST(StartupLocalizeTest, Languages)
{
    const std::vector<std::string> build = {"EN", "De", "pl"};
    using List = std::vector<std::string>;
    EXPECT_EQ(LocalizeTestLanguages("DE, PL", build), (List{"de", "pl"}));
    EXPECT_EQ(LocalizeTestLanguages("All", build), (List{"en", "de", "pl"}));
    EXPECT_EQ(LocalizeTestLanguages("", build), (List{"en", "de", "pl"}));
    EXPECT_EQ(LocalizeTestLanguages(" ,, ", build), (List{"en", "de", "pl"}));
    EXPECT_TRUE(LocalizeTestLanguages("", {}).empty());
}
