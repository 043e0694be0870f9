// Font settings: the fonts definitions file and its clean-up button.

#include "BuildSettings/ResourcesSet.h"
#include "BuildTestSupport.h"
#include "LogCapture.h"
#include "XMLParser/IXMLNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
namespace
{
class FontSettingsTest : public test::BuildSettingsFixture
{
protected:
    void SetUp() override
    {
        BuildSettingsFixture::SetUp();
        BuildSettingsServices().m_ShowMessageBox = [this](const std::string& text, const std::string& caption)
        { m_Boxes.push_back(caption + ": " + text); };
        m_Set = Create<CBuildSettings_ResourcesSet>("set");
        ASSERT_TRUE(m_Set->SetPropertyText("", "Fonts Definitions File", "fonts.vellfont"));
    }
    // Starts the file system after the fonts file was written, so that it is mapped.
    void WriteFonts(const std::string& content)
    {
        m_Data.Write("Game/fonts/fonts.vellfont", content);
        m_Data.Start();
    }
    void PressClear() { test::Press(*m_Set, "", "Clear redundant gensizes"); }

    test::ScopedDataFolder m_Data;
    std::shared_ptr<CBuildSettings_ResourcesSet> m_Set;
    std::vector<std::string> m_Boxes;
};

TEST_F(FontSettingsTest, RedundantGensizesAreRemovedAtTopLevelAndInLanguages)
{
    WriteFonts(
        "<fontscript>\n"
        "<font name=\"a\" size=\"24\" gensize=\"24\"/>\n"
        "<font name=\"b\" size=\"24\" gensize=\"25\"/>\n"
        "<font name=\"c\" size=\"24\"/>\n"
        "<font name=\"d\" gensize=\"12\"/>\n"
        "<other gensize=\"12\"/>\n"
        "<language code=\"de\"><font name=\"e\" size=\"30\" gensize=\"30\"/><x gensize=\"0\"/></language>\n"
        "</fontscript>\n");
    test::ScopedLogCapture log;
    PressClear();

    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Success!: Removed 3 redundant gensizes!"});
    EXPECT_EQ(log.Count("Clearing Redundant gensizes!"), 1u);
    EXPECT_EQ(log.Count("Clearing Redundant gensizes: DONE!"), 1u);
    EXPECT_FALSE(m_Set->IsClearingGensizes());

    std::vector<std::shared_ptr<IXMLNode>> fonts;
    std::shared_ptr<IXMLNode> root = m_Set->LoadFontScript(fonts);
    ASSERT_TRUE(root);
    ASSERT_EQ(fonts.size(), 5u);
    const bool kept[] = {false, true, false, false, false};
    for (size_t i = 0; i < fonts.size(); ++i)
        EXPECT_EQ(fonts[i]->HasAttribute("gensize"), kept[i]) << fonts[i]->GetAttribute("name");
    EXPECT_STREQ(fonts[4]->GetAttribute("name"), "e");
    // Elements that are no fonts pass through unchanged.
    EXPECT_TRUE(root->FindChild("other")->HasAttribute("gensize"));
    EXPECT_TRUE(root->FindChild("language")->FindChild("x")->HasAttribute("gensize"));
}

TEST_F(FontSettingsTest, TheFactorDecidesWhichGensizesAreRedundant)
{
    WriteFonts(
        "<fontscript><font size=\"20\" gensize=\"30\"/><font size=\"20\" gensize=\"20\"/></fontscript>");
    ASSERT_TRUE(m_Set->SetPropertyText("", "Dafault GenSize Factor", "1.5"));
    PressClear();
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Success!: Removed 1 redundant gensizes!"});
    const std::string saved = m_Data.Read("Game/fonts/fonts.vellfont");
    EXPECT_EQ(saved.find("gensize=\"30\""), std::string::npos);
    EXPECT_NE(saved.find("gensize=\"20\""), std::string::npos);
}

TEST_F(FontSettingsTest, NothingRedundantStillSavesAndReportsZero)
{
    const std::string original = "<fontscript>\n   <font size=\"24\"   gensize=\"26\" />\n</fontscript>\n";
    WriteFonts(original);
    PressClear();
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Success!: Removed 0 redundant gensizes!"});
    // Written anew in the engine's own layout, with the same content.
    const std::string saved = m_Data.Read("Game/fonts/fonts.vellfont");
    EXPECT_NE(saved, original);
    EXPECT_NE(saved.find("gensize=\"26\""), std::string::npos);
}

TEST_F(FontSettingsTest, UnreadableFontsFileStopsWithTheLoadingError)
{
    const char* contents[] = {"<fonts><font size=\"24\" gensize=\"24\"/></fonts>", "<fontscript><font",
                              nullptr};
    for (const char* content : contents)
    {
        m_Boxes.clear();
        if (content)
            WriteFonts(content);
        else
            ASSERT_TRUE(m_Set->SetPropertyText("", "Fonts Definitions File", "missing.vellfont"));
        const std::string before = content ? m_Data.Read("Game/fonts/fonts.vellfont") : "";
        test::ScopedLogCapture log;
        PressClear();
        const std::string file = content ? "fonts.vellfont" : "missing.vellfont";
        EXPECT_EQ(log.Count("Error occured while loading file: " + file + "!"), 1u) << file;
        EXPECT_TRUE(m_Boxes.empty());
        EXPECT_FALSE(m_Set->IsClearingGensizes());
        if (content)
        {
            EXPECT_EQ(m_Data.Read("Game/fonts/fonts.vellfont"), before);
        }
    }
}

TEST_F(FontSettingsTest, ButtonActsOnlyForAnObjectOfAHierarchyAndNotWhileBusy)
{
    WriteFonts("<fontscript><font size=\"24\" gensize=\"24\"/></fontscript>");
    // An object outside any hierarchy (as the class's default object is).
    CBuildSettings_ResourcesSet loose;
    ASSERT_TRUE(loose.SetPropertyText("", "Fonts Definitions File", "fonts.vellfont"));
    test::Press(loose, "", "Clear redundant gensizes");
    EXPECT_TRUE(m_Boxes.empty());
    // A press while a clean-up runs (the message box is modal) does nothing.
    BuildSettingsServices().m_ShowMessageBox = [this](const std::string& text, const std::string&)
    {
        m_Boxes.push_back(text);
        PressClear();
    };
    PressClear();
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Removed 1 redundant gensizes!"});
}

TEST_F(FontSettingsTest, SavingReportsAFileThatIsNotMapped)
{
    WriteFonts("<fontscript/>");
    std::vector<std::shared_ptr<IXMLNode>> fonts;
    std::shared_ptr<IXMLNode> root = m_Set->LoadFontScript(fonts);
    ASSERT_TRUE(root);
    EXPECT_TRUE(fonts.empty());
    EXPECT_TRUE(m_Set->SaveFontScript(*root));
    ASSERT_TRUE(m_Set->SetPropertyText("", "Fonts Definitions File", "other.vellfont"));
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Set->SaveFontScript(*root));
    EXPECT_EQ(log.Count("File not found: other.vellfont!"), 1u);
}

TEST_F(FontSettingsTest, PlatformDefaultsNameTheCommonFontsFile)
{
    ASSERT_TRUE(m_Set->SetPropertyText("", "Fonts Definitions File", "mine.vellfont"));
    m_Set->ApplyPlatformDefaults();
    EXPECT_EQ(m_Set->GetFontsDefinitionsFile(), "fonts.vellfont");
    EXPECT_FLOAT_EQ(m_Set->GetDefaultGenSizeFactor(), 1.0f);
    EXPECT_FLOAT_EQ(m_Set->GetMinimumFontSize(), 20.0f);
}
} // namespace
} // namespace ox
