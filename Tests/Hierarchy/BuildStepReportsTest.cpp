// The content reports of a hierarchy: missing translations, item names,
// sounds and font texts.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStreamWriter.h"
#include "ItemTestClasses.h"
#include "RTTI/ClassFieldImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ox
{
// A localised text, a grouped localised text, a file name and a plain text,
// with the font they are drawn in.
class CReportTestNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CReportTestNode, CHierarchyObject)
public:
    std::string m_Key;
    std::string m_Caption;
    std::string m_Sound;
    std::string m_Plain;
    std::string m_Font;
};

OX_RTTI_IMPLEMENT(CReportTestNode, "CReportTestNode", 0)

bool CReportTestNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CReportTestNode, m_Key, "", "Key")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, CReportTestNode, m_Caption, "Texts", "Caption"))
        << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, CReportTestNode, m_Sound, "", "Sound")) << FieldFlags{CFF_FILENAME};
    type->AddField(OX_RTTI_FIELD(type, CReportTestNode, m_Plain, "", "Plain"));
    type->AddField(OX_RTTI_FIELD(type, CReportTestNode, m_Font, "", "Font Name"));
    return true;
}

namespace
{
namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class BuildStepReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Hierarchy = CHierarchy::Create("scene");
        m_Root = m_Hierarchy->GetRoot();
        ASSERT_TRUE(m_Root);
    }

    void TearDown() override
    {
        HierarchyServices().m_LocaleHasKey = nullptr;
        HierarchyServices().m_FileSystem = nullptr;
        if (!m_Folder.empty())
        {
            std::error_code ignored;
            fs::remove_all(m_Folder, ignored);
        }
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto object =
            std::dynamic_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
        EXPECT_TRUE(object) << name;
        return object;
    }

    std::shared_ptr<CReportTestNode> Node(const std::string& name,
                                          const std::shared_ptr<CHierarchyObject>& parent,
                                          const std::string& key, const std::string& caption = "")
    {
        auto node = Make<CReportTestNode>(name, parent);
        node->m_Key = key;
        node->m_Caption = caption;
        return node;
    }

    // A file system over a fresh folder that holds the named (empty) files.
    void UseFiles(const std::vector<std::string>& files)
    {
        char pattern[] = "/tmp/ox-build-reports-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        auto config = std::make_shared<CConfig>("ox-build-reports-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Folder.string());
        SFileSystemServices services;
        services.m_Config = config;
        m_Files = std::make_unique<CFileSystem>(services);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        for (const std::string& file : files)
        {
            std::shared_ptr<IStreamWriter> writer = m_Files->WriteStream(file, m_Folder.string(), 0);
            ASSERT_TRUE(writer) << file;
            writer->Close();
        }
        HierarchyServices().m_FileSystem = m_Files.get();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyObject> m_Root;
    fs::path m_Folder;
    std::unique_ptr<CFileSystem> m_Files;
};

TEST_F(BuildStepReportsTest, MissingLocaleKeysAreListedWithObjectAndProperty)
{
    const std::set<std::string> dictionary = {"HELLO", "TITLE"};
    HierarchyServices().m_LocaleHasKey = [&](const std::string& key) { return dictionary.count(key) != 0; };
    auto known = Node("known", m_Root, "HELLO", "TITLE");
    auto missing = Node("missing", m_Root, "NOPE", "HELLO");
    Node("deeper", missing, "", "ALSO_NOPE");
    // Neither a plain text nor a file name is a translation.
    known->m_Plain = "PLAIN";
    known->m_Sound = "x.snd";

    std::string text = "before\n";
    m_Hierarchy->GatherMissingLocaleKeys(text);
    EXPECT_EQ(text, "before\n"
                    "scene.missing;\tKey;\tNOPE\n"
                    "scene.missing.deeper;\tTexts.Caption;\tALSO_NOPE\n"
                    "\n\n");

    // Every text known: only the end mark.
    missing->m_Key = "HELLO";
    m_Hierarchy->FindObject("scene.missing.deeper")->SetPropertyText("Texts", "Caption", "TITLE");
    std::string complete;
    m_Hierarchy->GatherMissingLocaleKeys(complete);
    EXPECT_EQ(complete, "\n\n");

    // Without a locale system no key is known.
    HierarchyServices().m_LocaleHasKey = nullptr;
    std::string unknown;
    m_Hierarchy->GatherMissingLocaleKeys(unknown);
    EXPECT_EQ(unknown, "scene.known;\tKey;\tHELLO\n"
                       "scene.known;\tTexts.Caption;\tTITLE\n"
                       "scene.missing;\tKey;\tHELLO\n"
                       "scene.missing;\tTexts.Caption;\tHELLO\n"
                       "scene.missing.deeper;\tTexts.Caption;\tTITLE\n"
                       "\n\n");
}

TEST_F(BuildStepReportsTest, ItemNamesComeInParallelListsByClass)
{
    auto item = Make<CItem>("item", m_Root);
    item->m_Name = "Key";
    item->m_MultipleName = "Keys";
    item->m_Texture = "key.png";
    auto hoItem = Make<CHOItem>("ho", item); // found before every CItem
    hoItem->m_Name = "Vase";
    hoItem->m_Texture = "vase.png";
    Make<CHOItem>("noTexture", m_Root)->m_Name = "Ghost";
    auto single = Make<CItem>("single", m_Root);
    single->m_Name = "Coin";
    single->m_Texture = "coin.png";
    auto definition = Make<CItemV2Def>("def", m_Root);
    definition->m_Name = "Lamp";
    definition->m_Texture = "lamp.png";

    Texts names{"earlier"};
    Texts textures{"earlier.png"};
    m_Hierarchy->GatherItemNames(names, textures);
    EXPECT_EQ(names, (Texts{"earlier", "Vase", "Key", "Keys", "Coin", "Lamp"}));
    EXPECT_EQ(textures, (Texts{"earlier.png", "vase.png", "key.png", "key.png", "coin.png", "lamp.png"}));

    // The subtree form gives the same from the root, and only what lies below
    // the object it starts at.
    Texts rootNames;
    Texts rootTextures;
    CHierarchy::GatherHOItems(*m_Root, rootNames, rootTextures);
    EXPECT_EQ(rootNames, Texts(names.begin() + 1, names.end()));
    EXPECT_EQ(rootTextures, Texts(textures.begin() + 1, textures.end()));
    Texts subtreeNames;
    Texts subtreeTextures;
    CHierarchy::GatherHOItems(*item, subtreeNames, subtreeTextures);
    EXPECT_EQ(subtreeNames, (Texts{"Vase", "Key", "Keys"}));
}

TEST_F(BuildStepReportsTest, SoundsAreTheVoicesOfTextsAndTheSoundFilesThatExist)
{
    const std::string longKey(200, 'L');
    UseFiles({"HELLO.snd", "door.snd", "music.ogg", longKey + ".snd"});
    auto node = Node("voiced", m_Root, "HELLO", "SILENT");
    node->m_Sound = "door.snd";
    Node("missingFile", m_Root, "")->m_Sound = "gone.snd";
    Node("notASound", m_Root, "")->m_Sound = "music.ogg";
    // Texts of 200 characters or more name no voice file.
    Node("long", m_Root, longKey);

    Texts texts;
    Texts sounds;
    m_Hierarchy->GatherSounds(texts, sounds);
    EXPECT_EQ(texts, (Texts{"HELLO", "SILENT", "", "", "", "", longKey, ""}));
    EXPECT_EQ(sounds, (Texts{"HELLO.snd", "door.snd"}));

    // Without a file system nothing is known to exist.
    HierarchyServices().m_FileSystem = nullptr;
    Texts noTexts;
    Texts noSounds;
    m_Hierarchy->GatherSounds(noTexts, noSounds);
    EXPECT_EQ(noTexts, texts);
    EXPECT_TRUE(noSounds.empty());
}

TEST_F(BuildStepReportsTest, FontTextsOfEveryObjectInTreeOrder)
{
    auto first = Node("first", m_Root, "HELLO", "TITLE");
    first->m_Font = "serif";
    auto second = Node("second", first, "BYE");
    second->m_Font = "mono";
    // An object without a font has nothing to report.
    Make<CHOItem>("noFont", m_Root)->m_Name = "IGNORED";

    std::vector<std::pair<std::string, std::string>> pairs;
    EXPECT_TRUE(m_Hierarchy->GatherFontTexts(pairs));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(pairs, (Pairs{{"serif", "HELLO"},
                            {"serif", "TITLE"},
                            {"serif", ""},
                            {"serif", ""},
                            {"serif", "serif"},
                            {"mono", "BYE"},
                            {"mono", ""},
                            {"mono", ""},
                            {"mono", ""},
                            {"mono", "mono"}}));
}

TEST_F(BuildStepReportsTest, ReportsOfAHierarchyWithoutRootFindNothingAndMakeNoRoot)
{
    auto empty = CHierarchy::Create("empty");
    std::vector<std::pair<std::string, std::string>> pairs;
    EXPECT_FALSE(empty->GatherFontTexts(pairs));
    std::string text;
    empty->GatherMissingLocaleKeys(text);
    EXPECT_EQ(text, "\n\n");
    Texts first;
    Texts second;
    empty->GatherSounds(first, second);
    empty->GatherItemNames(first, second);
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(empty->HasRoot());
}
} // namespace
} // namespace ox
