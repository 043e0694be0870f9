#include "Core/FontTable.h"
#include "Core/FontServicesBridge.h"
#include "CoreTestSupport.h"
#include "FileSystem/FileSystem.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Interfaces/GfxFontServices.h"
#include "LogCapture.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
std::string FontFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string XmlText(const IXMLNode& node)
{
    auto buffer = Util::CreateMemoryStream("xml");
    node.SaveToStream(Util::CreateStreamWriter(buffer, false));
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize());
}

class FontTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder.Write("vell.vellfont",
                       "<fontscript><font name=\"System\" source=\"arial.ttf\" size=\"12\"/></fontscript>");
        m_Folder.Write(
            "fonts.vellfont",
            "<FontScript>\n"
            "  <font name=\"Title\" source=\"arial.ttf\" size=\"20\" outlinesize=\"1.5\"/>\n"
            "  <font name=\"Body\" source=\"arial.ttf\" size=\"20\" gensize=\"24\" lineheight=\"-3\" "
            "dynamic=\"1\"/>\n"
            "  <font name=\"Zero\" source=\"serif.otf\" size=\"x\" lineheight=\"0\" shadowoffset=\"1:2\"/>\n"
            "  <language name=\"EN\"><font name=\"german\" source=\"de.ttf\" size=\"10\"/></language>\n"
            "  <language name=\"fr\"><font name=\"french\" source=\"fr.ttf\" size=\"10\"/></language>\n"
            "  <other/>\n"
            "</FontScript>");
        m_Folder.Write("iphone_fonts.vellfont",
                       "<fontscript><font name=\"Phone\" source=\"arial.ttf\" size=\"20\"/></fontscript>");
        m_Config = m_Folder.GetConfig();
        m_Config->SetString("FONT_FILE", "fonts.vellfont");
        m_FileSystem = m_Folder.MakeFileSystem();
    }

    void Write(const char* name, const std::string& text) { m_Folder.Write(name, text); }

    CFontTable Table()
    {
        SFontServices services;
        services.m_FileSystem = m_FileSystem.get();
        services.m_Config = m_Config.get();
        services.m_DeviceName = [this] { return m_Device; };
        services.m_LocaleCharacters = [](std::set<uint32_t>& characters) { characters.insert(0x0141); };
        return CFontTable(std::move(services));
    }

    test::CGameFolder m_Folder;
    std::shared_ptr<CConfig> m_Config;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::string m_Device = "windows";
};
} // namespace

TEST_F(FontTableTest, LoadingTheScripts)
{
    ASSERT_EQ(m_FileSystem->GetLanguage(), "en");
    CFontTable table = Table();
    table.LoadFonts("", "", 1.0f);
    // Shorter names first, then without regard to case.
    EXPECT_EQ(table.GetFontNames(), (std::vector<std::string>{"body", "zero", "title", "german", "system"}));
    SFontDefinition title;
    ASSERT_TRUE(table.GetFontDefinition("TITLE", title));
    EXPECT_EQ(title.m_GenSize, 20.0f);
    EXPECT_FALSE(title.m_GenSizeGiven);
    EXPECT_EQ(CFontTable::GetFontKey(title), "ARIAL_TTF_1280_O96");
    EXPECT_TRUE(title.m_Characters.count(0x0141));
    EXPECT_TRUE(title.m_Characters.count(0x2AF));

    SFontDefinition body;
    ASSERT_TRUE(table.GetFontDefinition("body", body));
    EXPECT_TRUE(body.m_GenSizeGiven);
    EXPECT_EQ(body.m_LineHeight, -3);
    EXPECT_FALSE(body.m_HasLineHeight);
    SFontDefinition zero;
    ASSERT_TRUE(table.GetFontDefinition("zero", zero));
    EXPECT_EQ(zero.m_Size, 12.0f); // unreadable size
    EXPECT_TRUE(zero.m_HasShadow);
    EXPECT_EQ(zero.m_ShadowColor, (color{0, 0, 0, 1}));

    std::set<uint32_t> characters;
    EXPECT_TRUE(table.GetFaceCharacters("arial.ttf", 12.0f, 0.0f, characters));
    EXPECT_FALSE(table.GetFaceCharacters("arial.ttf", 13.0f, 0.0f, characters));

    // On the "iphone" preset its own script is read, at the preset's scale.
    m_Device = "iphone";
    table.LoadFonts("", "", 1.0f);
    EXPECT_EQ(table.GetFontNames(), (std::vector<std::string>{"phone", "system"}));
    SFontDefinition phone;
    ASSERT_TRUE(table.GetFontDefinition("Phone", phone));
    EXPECT_EQ(phone.m_GenSize, 9.375f);
    EXPECT_FALSE(phone.m_GenSizeGiven);
    // The face table only grows.
    EXPECT_TRUE(table.GetFaceCharacters("serif.otf", 12.0f, 0.0f, characters));

    EXPECT_FALSE(table.LoadFontFile("missing.vellfont", "de", 1.0f, false, false));
    EXPECT_TRUE(table.LoadFontFile("fonts.vellfont", "fr", 1.0f, true, true));
    SFontDefinition french;
    ASSERT_TRUE(table.GetFontDefinition("french_fr", french));
    EXPECT_EQ(french.m_Source, "fr_fr.ttf");
    EXPECT_FALSE(table.GetFontDefinition("german_fr", french));
}

TEST_F(FontTableTest, EditingAndWritingDefinitions)
{
    CFontTable table = Table();
    SFontDefinition definition;
    definition.m_Source = "arial.ttf";
    definition.m_GenSize = 12.0f;
    definition.m_OutlineSize = 1.5f;
    EXPECT_EQ(CFontTable::GetFontKey(definition), "ARIAL_TTF_768_O96");
    definition.m_OutlineSize = 0.0f;
    EXPECT_EQ(CFontTable::GetFontKey(definition), "ARIAL_TTF_768");

    EXPECT_TRUE(table.AddFontDefinition("Caption", definition));
    EXPECT_FALSE(table.AddFontDefinition("CAPTION", SFontDefinition()));
    SFontDefinition stored;
    ASSERT_TRUE(table.GetFontDefinition("caption", stored));
    EXPECT_EQ(stored.m_Source, "arial.ttf");
    EXPECT_TRUE(stored.m_Characters.count('A'));
    EXPECT_FALSE(stored.m_Characters.count(0xA1)); // not added here
    definition.m_Source = "other.ttf";
    EXPECT_TRUE(table.UpdateFontDefinition("caption", definition));
    EXPECT_FALSE(table.UpdateFontDefinition("nothing", definition));
    std::set<uint32_t> characters;
    EXPECT_TRUE(table.GetFaceCharacters("other.ttf", 12.0f, 0.0f, characters));
    EXPECT_TRUE(characters.count('A'));
    EXPECT_TRUE(table.RemoveFont("Caption"));
    EXPECT_FALSE(table.RemoveFont("Caption"));

    auto parent = CreateXMLNode();
    parent->SetName("fontscript");
    SFontDefinition body;
    body.m_Source = "a.ttf";
    body.m_Size = 20.0f;
    body.m_GenSize = 9.375f;
    body.m_LineHeight = -3;
    body.m_Dynamic = true;
    ASSERT_TRUE(CFontTable::WriteFontNode(parent.get(), "body", body));
    SFontDefinition plain;
    plain.m_Size = plain.m_GenSize = 12.0f;
    plain.m_LineHeight = 5;
    plain.m_HasLineHeight = true;
    plain.m_OutlineSize = 1.0f;
    ASSERT_TRUE(CFontTable::WriteFontNode(parent.get(), "plain", plain));
    EXPECT_FALSE(CFontTable::WriteFontNode(nullptr, "x", plain));
    const std::string text = XmlText(*parent);
    EXPECT_NE(text.find("<font name=\"body\" source=\"a.ttf\" size=\"20\" gensize=\"9.375\" dynamic=\"1\" "
                        "lineheight=\"-3\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<font name=\"plain\" source=\"\" size=\"12\" outlinesize=\"1\" lineheight=\"5\""),
              std::string::npos)
        << text;
}

TEST_F(FontTableTest, TheRendererSeesTheTableThroughItsFontServices)
{
    CFontTable table = Table();
    SFontDefinition definition;
    definition.m_Source = "arial.ttf";
    definition.m_Size = 24.0f;
    definition.m_GenSize = 12.0f;
    definition.m_OutlineSize = 1.5f;
    definition.m_HasShadow = true;
    ASSERT_TRUE(table.AddFontDefinition("Caption", definition));

    ConnectFontServices(&table, nullptr);
    SGfxFontDescription described;
    ASSERT_TRUE(GfxFontServices().m_LookupFontDefinition("caption", described));
    EXPECT_EQ(described.m_Source, "arial.ttf");
    EXPECT_FLOAT_EQ(described.m_Size, 24.0f);
    EXPECT_TRUE(described.m_HasShadow);
    EXPECT_FALSE(GfxFontServices().m_LookupFontDefinition("other", described));
    // The renderer's key rule is the table's.
    EXPECT_EQ(GfxFontServices().GetFontKey(ToGfxFontDescription(definition)),
              CFontTable::GetFontKey(definition));
    EXPECT_FALSE(GfxFontServices().m_SkipBakedFonts);
    DisconnectFontServices();
    EXPECT_FALSE(GfxFontServices().m_LookupFontDefinition);
}

TEST_F(FontTableTest, GenerationSizesWrittenSafely)
{
    Write("sizes.vellfont",
          "<fontscript><font name=\"a\" size=\"20\"/><font name=\"b\" size=\"20\" gensize=\"7\"/>"
          "<language name=\"xx\"><FONT name=\"c\"/></language></fontscript>");
    m_FileSystem->RefreshMap();
    CFontTable table = Table();
    const fs::path out = m_Folder.GetRoot() / "out";
    fs::create_directories(out);
    ASSERT_TRUE(table.AddGenSizesToFontScript("sizes.vellfont", out.string(), 0.5f));
    const std::string text = FontFileText(out / "sizes.vellfont");
    EXPECT_NE(text.find("name=\"a\" size=\"20\" gensize=\"10\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"b\" size=\"20\" gensize=\"7\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"c\" gensize=\"0\""), std::string::npos) << text;

    test::ScopedLogCapture log;
    EXPECT_FALSE(table.AddGenSizesToFontScript("sizes.vellfont",
                                               (m_Folder.GetRoot() / "no" / "folder").string(), 0.5f));
    EXPECT_EQ(log.Count("Failed to write the font script " + (m_Folder.GetRoot() / "no" / "folder").string() +
                        "/sizes.vellfont."),
              1u);
    EXPECT_FALSE(table.AddGenSizesToFontScript("missing.vellfont", out.string(), 0.5f));
}

TEST_F(FontTableTest, LocalisationTestReadsTheOverridePerLanguage)
{
    Write("FONT_a.stex", "texture");
    Write("arial_DE_TTF_768.desc", "description");
    Write("notes.txt", "not a font");
    const fs::path output = m_Folder.GetRoot() / "out";
    const fs::path testFolder = output / "localize_test";
    for (const bool bake : {false, true})
    {
        SCOPED_TRACE(bake ? "baking" : "not baking");
        fs::create_directories(testFolder);
        std::ofstream(testFolder / "stale.txt") << "from an earlier run";
        SFontServices services;
        services.m_FileSystem = m_FileSystem.get();
        services.m_Config = m_Config.get();
        services.m_LocalizeTest = [bake](bool& bakeOut, std::vector<std::string>& languages)
        {
            bakeOut = bake;
            languages = {"de", "fr"};
            return true;
        };
        services.m_OutputFolder = output.string();
        CFontTable table(std::move(services));
        m_FileSystem->SetLanguage("en");

        table.LoadFonts("fonts.vellfont", "en", 1.0f);

        // The base script once in the remembered language, then both scripts
        // per test language under suffixed names; "language" elements follow
        // the test language.
        const std::vector<std::string> names = table.GetFontNames();
        for (const char* name : {"system", "system_de", "title_de", "system_fr", "title_fr", "french_fr"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        EXPECT_EQ(std::find(names.begin(), names.end(), "title"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "french_de"), names.end());
        SFontDefinition title;
        ASSERT_TRUE(table.GetFontDefinition("title_de", title));
        EXPECT_EQ(title.m_Source, bake ? "arial_de.ttf" : "arial.ttf");
        EXPECT_EQ(m_FileSystem->GetLanguage(), "en");

        // The test folder starts empty; baking copies the baked textures and
        // the descriptions, each language dropping its own name from them
        // (the "fr" pass finds no "_FR_" and copies the German one as it is).
        EXPECT_TRUE(fs::is_directory(testFolder));
        EXPECT_FALSE(fs::exists(testFolder / "stale.txt"));
        EXPECT_EQ(fs::exists(testFolder / "FONT_a.stex"), bake);
        EXPECT_EQ(fs::exists(testFolder / "arial_TTF_768.desc"), bake);
        EXPECT_EQ(fs::exists(testFolder / "arial_DE_TTF_768.desc"), bake);
        EXPECT_FALSE(fs::exists(testFolder / "notes.txt"));
    }
    EXPECT_EQ(FontFileText(testFolder / "arial_TTF_768.desc"), "description");
}
