#include "Config/Config.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("ox_config_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Writes "<folder>/game.vell" and answers the base name to construct with.
    std::string Write(const std::string& content)
    {
        std::ofstream(m_folder / "game.vell", std::ios::binary) << content;
        return (m_folder / "game").string();
    }

    std::filesystem::path m_folder;
};

const char* const kSample = "<?xml version=\"1.0\"?>\n"
                            "<Config>\n"
                            "  <OPTION NAME=\"FileSystem\">\n"
                            "    <OPTION NAME=\"OnlyPacks\">1</OPTION>\n"
                            "    <Transparent><OPTION NAME=\"Deep\"><OPTION NAME=\"Key\">v</OPTION></OPTION>"
                            "</Transparent>\n"
                            "  </OPTION>\n"
                            "  <OPTION NAME=\"UseAtlas\">1</OPTION>\n"
                            "  <OPTION NAME=\"UseAtlas\">0</OPTION>\n"
                            "  <OPTION NAME=\"Word\">true</OPTION>\n"
                            "  <OPTION NAME=\"Padded\"> 42 </OPTION>\n"
                            "  <OPTION><OPTION NAME=\"Lost\">1</OPTION></OPTION>\n"
                            "  <OPTION NAME=\"\">ignored</OPTION>\n"
                            "</Config>\n";
} // namespace

TEST_F(ConfigTest, ReadsDottedKeysFromTheFile)
{
    ox::test::ScopedLogCapture log;
    ox::CConfig config(Write(kSample));

    bool flag = false;
    EXPECT_TRUE(config.GetBool("FileSystem.OnlyPacks", flag));
    EXPECT_TRUE(flag);
    std::string text;
    // A transparent element inside a group keeps the group's prefix.
    EXPECT_TRUE(config.GetString("FileSystem.Deep.Key", text));
    EXPECT_EQ(text, "v");
    // The first occurrence wins; keys differ by case.
    int number = -1;
    EXPECT_TRUE(config.GetInt("UseAtlas", number));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(config.GetInt("useatlas", number));
    EXPECT_EQ(number, 1);
    // Booleans are numbers: the word true holds no digits.
    flag = true;
    EXPECT_TRUE(config.GetBool("Word", flag));
    EXPECT_FALSE(flag);
    // The text exactly as written; numbers read its leading integer.
    EXPECT_TRUE(config.GetString("Padded", text));
    EXPECT_EQ(text, " 42 ");
    EXPECT_TRUE(config.GetInt("Padded", number));
    EXPECT_EQ(number, 42);
    // An OPTION without a name is ignored with everything inside it.
    EXPECT_FALSE(config.GetString("Lost", text));
    EXPECT_FALSE(config.GetString(".Lost", text));
    EXPECT_FALSE(config.GetString("", text));

    EXPECT_EQ(log.Count("Loading option group: FileSystem"), 1u);
    EXPECT_EQ(log.Count("Loading option: OnlyPacks = 1"), 1u);
}

TEST_F(ConfigTest, SettersReplaceFileValues)
{
    ox::CConfig config(Write(kSample));
    std::string text;
    config.SetString("UseAtlas", "7");
    EXPECT_TRUE(config.GetString("UseAtlas", text));
    EXPECT_EQ(text, "7");
    config.SetString("UseAtlas", "");
    EXPECT_TRUE(config.GetString("UseAtlas", text));
    EXPECT_EQ(text, "7");

    config.SetFloat("F", 2.5);
    EXPECT_TRUE(config.GetString("F", text));
    EXPECT_EQ(text, "2.500");
    config.SetInt("I", -12);
    EXPECT_TRUE(config.GetString("I", text));
    EXPECT_EQ(text, "-12");
    config.SetBool("B", true);
    EXPECT_TRUE(config.GetString("B", text));
    EXPECT_EQ(text, "1");
    config.SetInt("", 3);
    config.SetString("", "x");
    EXPECT_FALSE(config.GetString("", text));
    EXPECT_FALSE(config.QueryFlag());
}

TEST_F(ConfigTest, NumbersReadLikeTheCLibrary)
{
    ox::CConfig config(Write("<c/>"));
    struct Case
    {
        const char* text;
        int integer;
        double real;
    };
    const Case cases[] = {
        {"  -17xyz", -17, -17.0},
        {"\t+8", 8, 8.0},
        {"abc", 0, 0.0},
        {"3.25e2abc", 3, 325.0},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
        {"0x10", 0, 16.0},
        {" .5", 0, 0.5},
    };
    for (const Case& c : cases)
    {
        config.SetString("N", c.text);
        int integer = -1;
        double real = -1;
        EXPECT_TRUE(config.GetInt("N", integer));
        EXPECT_TRUE(config.GetDouble("N", real));
        EXPECT_EQ(integer, c.integer) << c.text;
        EXPECT_DOUBLE_EQ(real, c.real) << c.text;
    }

    float single = 0;
    config.SetString("N", "1e300");
    EXPECT_TRUE(config.GetFloat("N", single));
    EXPECT_TRUE(std::isinf(single));
    config.SetString("N", "0.25");
    EXPECT_TRUE(config.GetFloat("N", single));
    EXPECT_EQ(single, 0.25f);
    EXPECT_FALSE(config.GetFloat("absent", single));
    EXPECT_EQ(single, 0.25f);
}

TEST_F(ConfigTest, NumbersIgnoreTheCLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    ox::CConfig config(Write("<c/>"));
    config.SetFloat("F", 2.5);
    std::string text;
    double real = 0;
    config.GetString("F", text);
    config.GetDouble("F", real);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "2.500");
    EXPECT_EQ(real, 2.5);
}

TEST_F(ConfigTest, WidescreenIsCachedUntilRechecked)
{
    ox::CConfig config(Write("<c/>"));
    EXPECT_FALSE(config.IsWidescreen(false));
    std::string text;
    EXPECT_TRUE(config.GetString("WIDESCREEN", text));
    EXPECT_EQ(text, "0");
    EXPECT_EQ(config.GetDefaultWidth(), 1024);
    EXPECT_EQ(config.GetDefaultHeight(), 768);

    config.SetInt("WIDESCREEN", 1);
    EXPECT_FALSE(config.IsWidescreen(false));
    EXPECT_TRUE(config.IsWidescreen(true));
    EXPECT_EQ(config.GetDefaultWidth(), 1280);
}

TEST_F(ConfigTest, MissingOrMalformedFileLeavesItEmpty)
{
    std::string text;
    ox::CConfig missing((m_folder / "absent").string());
    EXPECT_FALSE(missing.GetString("FileSystem.OnlyPacks", text));

    ox::test::ScopedLogCapture log;
    ox::CConfig malformed(Write("<Config><OPTION NAME=\"A\">1</OPTION><OPTION NAME=B>2</OPTION></Config>"));
    EXPECT_FALSE(malformed.GetString("A", text));
    EXPECT_EQ(log.Count("Bad XML: parameter 'NAME' doesn't have apostrof in value"), 1u);
}
