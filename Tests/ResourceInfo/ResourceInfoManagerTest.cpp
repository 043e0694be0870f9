// The resource information manager over a temporary data folder: what it
// gathers from hierarchy objects, the three reports (items with copied
// pictures, sounds and music, used texts), the used-texture list, and a whole
// gathering over a project file.

#include "Resources/ResourceInfoManager.h"
#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStreamWriter.h"
#include "ItemTestClasses.h"
#include "Localization/DictionaryXml.h"
#include "Localization/ILocaleSystem.h"
#include "LogCapture.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "Resources/UsedTextureList.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace ox
{
// A stand-in for the song class, with the property the manager reads by name
// (the item classes are shared with the hierarchy tests).
class CProject_Song : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Song, CHierarchyObject)
public:
    std::string m_File;
};

// A localised text, a file name and a plain text.
class CResInfoTestNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CResInfoTestNode, CHierarchyObject)
public:
    std::string m_Key;
    std::string m_Sound;
    std::string m_Plain;
};

OX_RTTI_IMPLEMENT(CProject_Song, "CProject_Song", 0)
OX_RTTI_IMPLEMENT(CResInfoTestNode, "CResInfoTestNode", 0)

bool CProject_Song::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Song, m_File, "", "Filename")) << FieldFlags{CFF_FILENAME};
    return true;
}

bool CResInfoTestNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CResInfoTestNode, m_Key, "", "Key")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, CResInfoTestNode, m_Sound, "", "Sound")) << FieldFlags{CFF_FILENAME};
    type->AddField(OX_RTTI_FIELD(type, CResInfoTestNode, m_Plain, "", "Plain"));
    return true;
}

namespace
{
// A dictionary in memory: a known key gives its text, any other key itself.
class CFakeLocale final : public ILocaleSystem
{
public:
    std::map<std::string, std::string, std::less<>> m_Texts;

    void Reload(const std::vector<std::string>&) override {}
    void LoadDictionaries(std::string_view) override {}
    bool Translate(std::string_view key, std::string& out, const TextResolver&) override
    {
        out = Translate(key);
        return !key.empty();
    }
    std::string Translate(std::string_view key) override
    {
        auto found = m_Texts.find(key);
        return found != m_Texts.end() ? found->second : std::string(key);
    }
    std::string ExpandText(std::string_view text, const TextResolver&) override { return std::string(text); }
    bool HasKey(std::string_view key) const override { return m_Texts.find(key) != m_Texts.end(); }
    bool IsDynamic(std::string_view) override { return false; }
    CodePointSet& GetUsedCharacters(CodePointSet& out) override { return out; }
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() const override { return nullptr; }
    void SetUserFlag(bool) override {}
    bool GetUserFlag() const override { return false; }
    void WriteTestReport() override {}
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
std::shared_ptr<T> Make(CHierarchy& h, const std::string& name, std::shared_ptr<CHierarchyObject> parent)
{
    auto object = std::dynamic_pointer_cast<T>(h.CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    EXPECT_TRUE(object) << name;
    return object;
}

class ResourceInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        char pattern[] = "/tmp/ox-resource-info-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Game = m_Root / "Game";
        m_Dumps = m_Root / "dumps";
        fs::create_directories(m_Game);
        auto config = std::make_shared<CConfig>("ox-resource-info-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Game.string());
        SFileSystemServices services;
        services.m_Config = config;
        m_Files = std::make_shared<CFileSystem>(services);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        HierarchyServices().m_FileSystem = m_Files.get();
        m_Locale = std::make_shared<CFakeLocale>();
    }

    void TearDown() override
    {
        HierarchyServices().m_FileSystem = nullptr;
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    std::shared_ptr<CResourceInformationManager> MakeManager()
    {
        SResourceInfoServices services;
        services.m_FileSystem = m_Files;
        services.m_LocaleSystem = m_Locale;
        services.m_ReportFolder = (m_Dumps / "").string();
        services.m_ResolveMovieFile = [](std::string_view name, std::string& out)
        {
            if (name != "intro.ostramovie")
                return false;
            out = "intro_hd.webm";
            return true;
        };
        return CResourceInformationManager::Create(std::move(services));
    }

    void WriteGameFile(const std::string& name, const std::string& bytes)
    {
        std::shared_ptr<IStreamWriter> writer = m_Files->WriteStream(name, m_Game.string(), 0);
        ASSERT_TRUE(writer) << name;
        ASSERT_EQ(writer->WriteRaw(bytes), bytes.size());
        writer->Close();
    }

    fs::path m_Root;
    fs::path m_Game;
    fs::path m_Dumps;
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<CFakeLocale> m_Locale;
};

TEST_F(ResourceInfoTest, GathersTextKeysVoicesAndSoundFiles)
{
    const std::string longKey(200, 'k');
    WriteGameFile("VOICE_1.snd", "v");
    WriteGameFile(longKey + ".snd", "v");
    WriteGameFile("boom.snd", "b");
    WriteGameFile("plain.snd", "p");

    auto h = CHierarchy::Create("scene");
    auto a = Make<CResInfoTestNode>(*h, "a", h->GetRoot());
    a->m_Key = "VOICE_1";
    a->m_Sound = "boom.snd";
    a->m_Plain = "plain.snd"; // not a file-name property
    auto b = Make<CResInfoTestNode>(*h, "b", a);
    b->m_Key = longKey;      // too long to name a voice
    b->m_Sound = "gone.snd"; // not in the file system
    auto c = Make<CResInfoTestNode>(*h, "c", h->GetRoot());
    c->m_Key = "NO_VOICE";
    c->m_Sound = "music.ogg"; // not a sound file

    std::vector<std::string> sounds;
    std::vector<std::string> keys;
    CHierarchy::GatherSoundsAndTexts(*h->GetRootRaw(), m_Files.get(), sounds, keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"VOICE_1", longKey, "NO_VOICE"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"VOICE_1.snd", "boom.snd"}));
}

TEST_F(ResourceInfoTest, GathersItemPairsByClassInOrder)
{
    auto h = CHierarchy::Create("scene");
    auto v2 = Make<CItemV2Def>(*h, "v2", h->GetRoot());
    v2->m_Name = "ITEM_V2";
    v2->m_Texture = "v2.png";
    auto item = Make<CItem>(*h, "item", h->GetRoot());
    item->m_Name = "ITEM_ONE";
    item->m_MultipleName = "ITEM_MANY";
    item->m_Texture = "one.png";
    auto ho = Make<CHOItem>(*h, "ho", item);
    ho->m_Name = "HO_KEY";
    ho->m_Texture = "key.png";
    auto noPicture = Make<CHOItem>(*h, "noPicture", h->GetRoot());
    noPicture->m_Name = "HO_BARE";
    auto noName = Make<CItem>(*h, "noName", h->GetRoot());
    noName->m_Texture = "lonely.png";

    std::vector<std::string> names;
    std::vector<std::string> pictures;
    CHierarchy::GatherHOItems(*h->GetRootRaw(), names, pictures);
    EXPECT_EQ(names, (std::vector<std::string>{"HO_KEY", "ITEM_ONE", "ITEM_MANY", "ITEM_V2"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"key.png", "one.png", "one.png", "v2.png"}));
}

TEST_F(ResourceInfoTest, ItemsReportWritesOneRowPerDistinctItemAndCopiesItsPicture)
{
    WriteGameFile("key.png", "KEYPNG");
    WriteGameFile("cup.png", "CUPPNG");
    m_Locale->m_Texts["HO_KEY"] = "Key";
    auto manager = MakeManager();
    manager->WriteItemsReport({"HO_KEY", "HO_CUP", "HO_KEY", "HO_KEY", "HO_LOST"},
                              {"key.png", "cup.png", "key.png", "cup.png", "lost.png"}, true);

    const std::string header = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                               "charset=utf-8\"></head><body><table "
                               "border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n";
    ASSERT_EQ(header.size(), 143u);
    EXPECT_EQ(ReadFile(m_Dumps / "hoItems.html"),
              header + "<tr><td>HO_KEY</td><td>Key</td><td><img src=\"images/_key.png\" /></td></tr>\n"
                       "<tr><td>HO_CUP</td><td>HO_CUP</td><td><img src=\"images/_cup.png\" /></td></tr>\n"
                       "<tr><td>HO_KEY</td><td>Key</td><td><img src=\"images/_cup.png\" /></td></tr>\n"
                       "<tr><td>HO_LOST</td><td>HO_LOST</td><td><img src=\"images/_lost.png\" /></td></tr>\n"
                       "</table></body></html>");
    EXPECT_EQ(ReadFile(m_Dumps / "images" / "_key.png"), "KEYPNG");
    EXPECT_EQ(ReadFile(m_Dumps / "images" / "_cup.png"), "CUPPNG");
    // A picture that cannot be read keeps its row and is not copied.
    EXPECT_FALSE(fs::exists(m_Dumps / "images" / "_lost.png"));

    // Without copying, only the report is written.
    fs::remove_all(m_Dumps);
    manager->WriteItemsReport({"HO_KEY"}, {"key.png"}, false);
    EXPECT_TRUE(fs::exists(m_Dumps / "hoItems.html"));
    EXPECT_FALSE(fs::exists(m_Dumps / "images"));
}

// Picture names come from designer data and become part of an output path:
// only their file-name part is used, and a name without one is not copied.
TEST_F(ResourceInfoTest, PictureNamesNeverLeaveTheImagesFolder)
{
    WriteGameFile("escape.png", "ESCAPE");
    auto manager = MakeManager();
    {
        test::ScopedLogCapture log;
        manager->WriteItemsReport({"A", "B", "C", "D"},
                                  {"../../escape.png", "..\\..\\escape.png", "items/..", "/"}, true);
    }
    EXPECT_EQ(ReadFile(m_Dumps / "images" / "_escape.png"), "ESCAPE");
    EXPECT_FALSE(fs::exists(m_Root / "_escape.png"));
    EXPECT_FALSE(fs::exists(m_Dumps / "_escape.png"));
    EXPECT_FALSE(fs::exists(m_Dumps / "_.."));
    std::vector<std::string> copied;
    for (const auto& entry : fs::directory_iterator(m_Dumps / "images"))
        copied.push_back(entry.path().filename().string());
    EXPECT_EQ(copied, std::vector<std::string>{"_escape.png"});
    const std::string report = ReadFile(m_Dumps / "hoItems.html");
    EXPECT_NE(report.find("<tr><td>A</td><td>A</td><td><img src=\"images/_escape.png\" /></td></tr>"),
              std::string::npos);
    EXPECT_EQ(report.find(".."), std::string::npos);

    struct SCase
    {
        const char* picture;
        const char* fileName;
    };
    for (const SCase& c : {SCase{"key.png", "key.png"}, SCase{"a/b/key.png", "key.png"},
                           SCase{"a\\key.png", "key.png"}, SCase{"../..", ""}, SCase{".", ""},
                           SCase{"dir/", ""}, SCase{"C:key.png", ""}, SCase{"..key.png", "..key.png"}})
        EXPECT_EQ(CResourceInformationManager::PictureFileName(c.picture), c.fileName) << c.picture;
}

TEST_F(ResourceInfoTest, TextsReportKeepsDictionaryOrderAndKnownKeysOnly)
{
    const std::string cell = "<Data ss:Type=\"String\">";
    WriteGameFile("text.xml", "<Row>" + cell + "GAME_TITLE</Data>" + cell + "Hidden Things</Data></Row>" +
                                  "<Row>" + cell + "DOOR</Data></Row>" + "<Row>" + cell +
                                  "NOT_IN_LOCALE</Data></Row>" +
                                  "<Row><Data ss:Type=\"String\" x:Ticked=\"1\">ODD_FORM</Data></Row>" +
                                  "<Row>" + cell + "BELL</Data></Row>");
    m_Locale->m_Texts = {{"GAME_TITLE", "Hidden Things"},
                         {"DOOR", "The \"old\" <door> & key"},
                         {"BELL", "Bell"},
                         {"ODD_FORM", "odd"}};
    auto manager = MakeManager();
    std::vector<std::string> keys = {"BELL", "DOOR", "NOT_IN_LOCALE", "BELL", "ODD_FORM", "ABSENT"};
    manager->WriteSoundsAndTextsReport(keys);

    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys.back(), "CORRUPTED_DATA");
    EXPECT_EQ(ReadFile(m_Dumps / "usedSoundsAndMusic.html"), "<h3>Used sounds and music</h3>");

    std::shared_ptr<IStreamWriter> expectedWriter;
    const fs::path expectedPath = m_Root / "expected.xml";
    {
        expectedWriter = m_Files->WriteStream("expected.xml", m_Root.string(), WRITE_STREAM_OUTSIDE_ROOTDIRS);
        ASSERT_TRUE(expectedWriter);
        ASSERT_TRUE(WriteDictionaryXml(expectedWriter, DictionaryRows{{"GAME_TITLE", "Hidden Things"},
                                                                      {"DOOR", "The \"old\" <door> & key"},
                                                                      {"BELL", "Bell"}}));
        expectedWriter->Close();
    }
    const std::string texts = ReadFile(m_Dumps / "usedTexts.xml");
    EXPECT_EQ(texts, ReadFile(expectedPath));
    EXPECT_NE(texts.find("The &quot;old&quot; &lt;door&gt; &amp; key"), std::string::npos);
    EXPECT_EQ(texts.find("ODD_FORM"), std::string::npos);
    EXPECT_EQ(texts.find("NOT_IN_LOCALE"), std::string::npos);
}

TEST_F(ResourceInfoTest, TextsReportNeedsTheDictionaryFile)
{
    auto manager = MakeManager();
    std::vector<std::string> keys = {"DOOR"};
    manager->WriteSoundsAndTextsReport(keys);
    EXPECT_TRUE(fs::exists(m_Dumps / "usedSoundsAndMusic.html"));
    EXPECT_FALSE(fs::exists(m_Dumps / "usedTexts.xml"));
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(ResourceInfoTest, UsedTexturesAddResolvedMoviesAndKeys)
{
    WriteGameFile(std::string(kUsedTexturesFileName), "<used_textures>\n"
                                                      "\t<texture name=\"intro.ostramovie\"/>\n"
                                                      "\t<texture name=\"sky.png\"/>\n"
                                                      "\t<texture name=\"other.ostramovie\"/>\n"
                                                      "</used_textures>\n");
    auto manager = MakeManager();
    manager->LoadUsedTextures("resources.vellmap");
    EXPECT_EQ(manager->GetUsedResources(),
              (std::set<std::string, std::less<>>{"intro.ostramovie", "intro_hd.webm", "other.ostramovie",
                                                  "sky.png"}));
    EXPECT_TRUE(manager->IsResourceUsed("sky.png"));
    EXPECT_EQ(manager->GetResourceState("sky.png"), 0);
    EXPECT_EQ(manager->GetResourceState("Sky.png"), 2);
    EXPECT_FALSE(manager->IsResourceUsed("Sky.png"));

    std::string out = "stale";
    manager->ResolveFilename("plain.png", out);
    EXPECT_EQ(out, "plain.png");
}

TEST_F(ResourceInfoTest, GatheringAProjectCollectsItsHierarchiesSongsAndReports)
{
    WriteGameFile("VOICE_1.snd", "v");
    WriteGameFile("boom.snd", "b");
    WriteGameFile("menu.snd", "m");
    WriteGameFile("key.png", "KEYPNG");
    WriteGameFile("text.xml",
                  "<Data ss:Type=\"String\">MENU_TITLE</Data><Data ss:Type=\"String\">VOICE_1</Data>");
    m_Locale->m_Texts = {{"VOICE_1", "Hello"}, {"MENU_TITLE", "Menu"}, {"HO_KEY", "Key"}};

    {
        auto scene = CHierarchy::Create("scene");
        auto node = Make<CResInfoTestNode>(*scene, "node", scene->GetRoot());
        node->m_Key = "VOICE_1";
        node->m_Sound = "boom.snd";
        auto item = Make<CHOItem>(*scene, "item", scene->GetRoot());
        item->m_Name = "HO_KEY";
        item->m_Texture = "key.png";
        ASSERT_TRUE(scene->Save("scene.vellmap", m_Game.string()));
        scene->Finalize(1);
    }
    {
        auto projectFile = CHierarchy::Create("project");
        auto project = projectFile->CreateObject("game", "CProject", projectFile->GetRoot());
        ASSERT_TRUE(project);
        Make<CProject_Location>(*projectFile, "scene", project)->SetFileName("scene.vellmap");
        Make<CProject_Hierarchy>(*projectFile, "broken", project)->SetFileName("absent.vellmap");
        Make<CProject_Song>(*projectFile, "song", project)->m_File = "theme.ogg";
        Make<CResInfoTestNode>(*projectFile, "menu", project)->m_Sound = "menu.snd";
        Make<CResInfoTestNode>(*projectFile, "title", project)->m_Key = "MENU_TITLE";
        ASSERT_TRUE(projectFile->Save("game.vellproject", m_Game.string()));
        projectFile->Finalize(1);
    }

    auto manager = MakeManager();
    {
        test::ScopedLogCapture log;
        manager->GatherResourceInformation("game.vellproject");
    }
    EXPECT_EQ(manager->GetUsedResources(),
              (std::set<std::string, std::less<>>{"VOICE_1.snd", "boom.snd", "menu.snd", "theme.ogg"}));
    EXPECT_EQ(ReadFile(m_Dumps / "usedSoundsAndMusic.html"),
              "<h3>Used sounds and music</h3>VOICE_1.snd</br>boom.snd</br>menu.snd</br>theme.ogg</br>");
    EXPECT_NE(ReadFile(m_Dumps / "hoItems.html")
                  .find("<tr><td>HO_KEY</td><td>Key</td><td><img src=\"images/_key.png\" /></td></tr>"),
              std::string::npos);
    EXPECT_EQ(ReadFile(m_Dumps / "images" / "_key.png"), "KEYPNG");
    const std::string texts = ReadFile(m_Dumps / "usedTexts.xml");
    const size_t menu = texts.find(">MENU_TITLE<");
    const size_t voice = texts.find(">VOICE_1<");
    ASSERT_NE(menu, std::string::npos);
    ASSERT_NE(voice, std::string::npos);
    EXPECT_LT(menu, voice);
}

TEST_F(ResourceInfoTest, AProjectThatDoesNotLoadWritesNothing)
{
    auto manager = MakeManager();
    {
        test::ScopedLogCapture log;
        manager->GatherResourceInformation("absent.vellproject");
    }
    EXPECT_TRUE(manager->GetUsedResources().empty());
    EXPECT_FALSE(fs::exists(m_Dumps));
}

TEST(ResourceInfoInstanceTest, TheLatestLiveManagerIsTheProcessWideOne)
{
    auto first = CResourceInformationManager::Create({});
    EXPECT_EQ(CResourceInformationManager::GetInstance(), first);
    auto second = CResourceInformationManager::Create({});
    EXPECT_EQ(CResourceInformationManager::GetInstance(), second);
    first.reset();
    EXPECT_EQ(CResourceInformationManager::GetInstance(), second);
    second.reset();
    EXPECT_FALSE(CResourceInformationManager::GetInstance());
}
} // namespace
} // namespace ox
