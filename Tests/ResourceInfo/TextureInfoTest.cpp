// Texture gathering over a project's hierarchy files and the file system,
// the texture resource hierarchy, and the used-texture list with its report.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStreamWriter.h"
#include "LogCapture.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectResources.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "Resources/TextureInfoManager.h"
#include "Resources/UsedTextureList.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace ox
{
// An object that names textures the ways scene objects do: one texture
// field, a hit map and a list of file names.
class CTexInfoSprite : public CHierarchyObject
{
    OX_RTTI_CLASS(CTexInfoSprite, CHierarchyObject)
public:
    std::string m_Texture;
    std::string m_HitMap;
    std::vector<std::string> m_Frames;
};

OX_RTTI_IMPLEMENT(CTexInfoSprite, "CTexInfoSprite", 0)

bool CTexInfoSprite::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CTexInfoSprite, m_Texture, "", "Texture"))
        << FieldFlags{CFF_FILENAME | 0x20000};
    type->AddField(OX_RTTI_FIELD(type, CTexInfoSprite, m_HitMap, "", "Hitmap file"))
        << FieldFlags{CFF_FILENAME};
    type->AddField(OX_RTTI_FIELD(type, CTexInfoSprite, m_Frames, "", "Frames")) << FieldFlags{CFF_FILENAME};
    return true;
}

namespace
{
using test::ScopedLogCapture;

class TextureInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        char pattern[] = "/tmp/ox-texture-info-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Game = m_Root / "Game";
        fs::create_directories(m_Game / "textures");
        auto config = std::make_shared<CConfig>("ox-texture-info-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Game.string());
        SFileSystemServices services;
        services.m_Config = config;
        m_Files = std::make_unique<CFileSystem>(services);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        HierarchyServices().m_FileSystem = m_Files.get();
    }

    void TearDown() override
    {
        HierarchyServices().m_FileSystem = nullptr;
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    void WriteFile(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        m_Files->PostponeRefresh(0);
        m_Files->RefreshMap(nullptr);
    }

    std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A scene file "room.vellmap" whose sprite names bg.png (a loose file in
    // a folder), x.png (no such file) and, through its hit map and frames,
    // Hit.PNG and a name with a folder part.
    void SaveRoom()
    {
        auto room = CHierarchy::Create("room");
        auto sprite = std::static_pointer_cast<CTexInfoSprite>(
            room->CreateObject("sprite", "CTexInfoSprite", room->GetRoot()));
        ASSERT_TRUE(sprite);
        sprite->m_Texture = "Bg.PNG";
        sprite->m_HitMap = "hit.png";
        sprite->m_Frames = {"x.png", "textures/bg.png", ""};
        ASSERT_TRUE(room->Save("room.vellmap", m_Game.string()));
        m_Files->PostponeRefresh(0);
        m_Files->RefreshMap(nullptr);
    }

    // A project with one location for room.vellmap.
    std::shared_ptr<CHierarchy> MakeProject()
    {
        auto project = CHierarchy::Create("project");
        std::shared_ptr<CHierarchyObject> root = project->CreateObject("game", "CProject", nullptr);
        auto location = std::static_pointer_cast<CProject_Hierarchy>(
            project->CreateObject("room", "CProject_Location", root));
        location->SetFileName("room.vellmap");
        return project;
    }

    fs::path m_Root;
    fs::path m_Game;
    std::unique_ptr<CFileSystem> m_Files;
};

// Every texture pattern compiles under std::regex and matches exactly the
// plain file names with its extension.
TEST(TextureNamePatterns, MatchPlainFileNamesOnly)
{
    const struct
    {
        const char* name;
        bool matches;
    } cases[] = {
        {"bg.png", true},           {"a b.jpg", true},          {"x.jpeg", true},
        {"glow.dds", true},         {"old.bmp", true},          {"intro.ogv", true},
        {"intro.webm", true},       {"intro.ostramovie", true}, {"v1.2.png", true},
        {"textures/bg.png", false}, {"c:bg.png", false},        {"a\\bg.png", false},
        {"what?.png", false},       {"st*r.png", false},        {"q\".png", false},
        {"<a>.png", false},         {"p|q.png", false},         {".png", false},
        {"bg.png.txt", false},      {"bg.tga", false},          {"bgXpng", false},
        {"BG.PNG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTextureInformationManager::IsTextureFileName(c.name), c.matches) << c.name;
}

TEST_F(TextureInfoTest, GatheringSortsTexturesAndReportsMissingOnes)
{
    WriteFile(m_Game / "textures" / "bg.png", "png!");
    WriteFile(m_Game / "hit.png", "hit");
    WriteFile(m_Game / "spare.jpg", "spare");
    SaveRoom();
    std::shared_ptr<CHierarchy> project = MakeProject();

    CTextureInformationManager manager;
    EXPECT_FALSE(manager.GatherTextureInformation(project));

    // A loose file in a folder meets its bare-name references: used, not
    // reported both missing and unused.
    EXPECT_EQ(manager.GetTextureState("bg.png"), TU_USED);
    EXPECT_EQ(manager.GetTextureState("BG.png"), TU_USED);
    EXPECT_EQ(manager.GetTextureState("hit.png"), TU_USED);
    EXPECT_EQ(manager.GetTextureState("spare.jpg"), TU_UNUSED);
    EXPECT_EQ(manager.GetTextureState("x.png"), TU_MISSING);
    EXPECT_EQ(manager.GetTextureState("never.png"), TU_MISSING);
    EXPECT_FALSE(manager.GetTextureDescriptor("never.png"));
    EXPECT_EQ(manager.GetMissingMap().size(), 1u);
    EXPECT_EQ(manager.GetUnusedMap().size(), 1u);
    EXPECT_EQ(manager.GetUsedMap().size(), 2u);
    EXPECT_EQ(manager.GetMissingTextureMessages(), std::vector<std::string>{"Missing texture: \"x.png\"!"});

    std::shared_ptr<TextureDescriptor> bg = manager.GetTextureDescriptor("bg.png");
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->m_Exists);
    EXPECT_EQ(bg->m_FileSize, 4u);
    EXPECT_EQ(bg->m_UsedIn, std::vector<std::string>{"project.room"});
    EXPECT_EQ(bg->m_Objects, std::vector<std::string>{"room.sprite"});
    EXPECT_TRUE(bg->m_TextureField);
    EXPECT_FALSE(bg->m_HitMap);
    std::string directory = bg->m_SearchDirectory;
    std::replace(directory.begin(), directory.end(), '\\', '/');
    EXPECT_EQ(fs::path(directory), m_Game);
    std::shared_ptr<TextureDescriptor> hit = manager.GetTextureDescriptor("hit.png");
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->m_HitMap);
    EXPECT_FALSE(hit->m_TextureField);
}

TEST_F(TextureInfoTest, ProgressSkipsSmallStepsAndListenersCanLeave)
{
    struct SRecorder : ITextureInformationListener
    {
        void OnProgress(float percent) override { m_Percents.push_back(percent); }
        void OnFinished() override { ++m_Finished; }
        void OnStarted() override { ++m_Started; }
        void OnMessage(const std::string& message) override { m_Messages.push_back(message); }
        std::vector<float> m_Percents;
        std::vector<std::string> m_Messages;
        int m_Started = 0;
        int m_Finished = 0;
    } recorder;
    SaveRoom();
    CTextureInformationManager manager;
    manager.AddListener(&recorder);
    manager.AddListener(&recorder);
    manager.GatherTextureInformation(MakeProject());
    ASSERT_FALSE(recorder.m_Percents.empty());
    EXPECT_FLOAT_EQ(recorder.m_Percents.back(), 95.0f);
    for (size_t i = 1; i < recorder.m_Percents.size(); ++i)
    {
        const float p = recorder.m_Percents[i];
        if (p > 1.0f && p < 99.0f)
        {
            EXPECT_GE(p - recorder.m_Percents[i - 1], 1.0f) << i;
        }
    }
    EXPECT_EQ(recorder.m_Messages.front(), "Gathering data from filesystem...");
    EXPECT_NE(std::find(recorder.m_Messages.begin(), recorder.m_Messages.end(),
                        "Gathering data from hierarchies... [0/2]"),
              recorder.m_Messages.end());

    manager.Reset();
    recorder.m_Percents.clear();
    manager.GatherTextureInformation(MakeProject());
    EXPECT_TRUE(recorder.m_Percents.empty()) << "Reset forgets the listeners";
}

class TextureResourcesTest : public TextureInfoTest
{
protected:
    // A used texture tree.png, an unused moved.png, a missing gone.png.
    void Gather(CTextureInformationManager& manager)
    {
        auto room = CHierarchy::Create("room");
        auto sprite = std::static_pointer_cast<CTexInfoSprite>(
            room->CreateObject("sprite", "CTexInfoSprite", room->GetRoot()));
        sprite->m_Frames = {"tree.png", "gone.png"};
        ASSERT_TRUE(room->Save("room.vellmap", m_Game.string()));
        WriteFile(m_Game / "tree.png", "t");
        WriteFile(m_Game / "moved.png", "m");
        manager.GatherTextureInformation(MakeProject());
    }

    static std::shared_ptr<CHierarchyObject> At(const std::shared_ptr<CHierarchyObject>& from,
                                                std::initializer_list<const char*> path)
    {
        std::shared_ptr<CHierarchyObject> current = from;
        for (const char* name : path)
            current = current ? current->FindChild(name) : nullptr;
        return current;
    }
};

TEST_F(TextureResourcesTest, CreatesStateGroupsAndEntries)
{
    CTextureInformationManager manager;
    Gather(manager);
    auto hierarchy = CHierarchy::Create("resources", true);
    manager.UpdateResourcesHierarchy(hierarchy, MakeProject());
    std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
    ASSERT_TRUE(ostra_dynamic_cast<CProject_ResourcesRoot>(root.get()));
    EXPECT_EQ(root->GetName(), "resources");
    std::shared_ptr<CHierarchyObject> textures = root->FindChild("textures");
    ASSERT_TRUE(textures);
    ASSERT_EQ(textures->GetChildCount(), 3u);
    EXPECT_EQ(textures->GetChild(0)->GetName(), "missing");
    EXPECT_EQ(textures->GetChild(1)->GetName(), "used");
    EXPECT_EQ(textures->GetChild(2)->GetName(), "unused");
    EXPECT_TRUE(ostra_dynamic_cast<CProject_TextureResource>(At(textures, {"used", "tree.png"}).get()));
    EXPECT_TRUE(At(textures, {"unused", "moved.png"}));
    EXPECT_TRUE(At(textures, {"missing", "gone.png"}));
}

TEST_F(TextureResourcesTest, SynchronizingMovesDeletesRenamesAndReadsSettings)
{
    CTextureInformationManager manager;
    Gather(manager);
    auto hierarchy = CHierarchy::Create("resources", true);
    std::shared_ptr<CHierarchyObject> root =
        hierarchy->CreateObject("resources", "CProject_ResourcesRoot", nullptr);
    std::shared_ptr<CHierarchyObject> textures =
        root->CreateChildObject("CProject_TextureResources", "textures");
    std::shared_ptr<CHierarchyObject> used = textures->CreateChildObject("CProject_TextureResources", "used");
    // moved.png is unused now but lies in used/A/B; stale.png is in no map.
    std::shared_ptr<CHierarchyObject> b =
        used->CreateChildObject("CProject_Group", "A")->CreateChildObject("CProject_Group", "B");
    auto moved = std::static_pointer_cast<CProject_TextureResource>(
        b->CreateChildObject("CProject_TextureResource", "moved.png"));
    moved->SetAtlasCategory(3);
    moved->SetAtlasDownscaleChoice(5);
    moved->SetExcludeFromAtlas(true);
    b->CreateChildObject("CProject_TextureResource", "stale.png");
    // Two groups stand in the way of the new used entry tree.png.
    used->CreateChildObject("CProject_Group", "tree.png");
    used->CreateChildObject("CProject_Group", "tree.png_1");

    ScopedLogCapture log;
    manager.SynchronizeTextureResources(root);

    EXPECT_FALSE(At(textures, {"used", "A", "B", "moved.png"}));
    EXPECT_EQ(At(textures, {"unused", "A", "B", "moved.png"}), moved);
    EXPECT_FALSE(At(textures, {"used", "A", "B", "stale.png"}));
    EXPECT_TRUE(At(textures, {"used", "tree.png_1"}));
    EXPECT_TRUE(ostra_dynamic_cast<CProject_Group>(At(textures, {"used", "tree.png_2"}).get()));
    EXPECT_TRUE(ostra_dynamic_cast<CProject_TextureResource>(At(textures, {"used", "tree.png"}).get()));
    EXPECT_TRUE(At(textures, {"missing", "gone.png"}));
    EXPECT_EQ(CTextureInformationManager::GetResourceGroupState(*moved), TU_UNUSED);

    std::shared_ptr<TextureDescriptor> descriptor = manager.GetTextureDescriptor("moved.png");
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->m_AtlasCategory, 4);
    EXPECT_FLOAT_EQ(descriptor->m_AtlasDownscaleFactor, 0.25f);
    EXPECT_TRUE(descriptor->m_ExcludeFromAtlas);

    manager.MoveObjectToGroup(textures, 7, moved);
    EXPECT_EQ(log.Count("Failed to move resource to given group. Group isn't exist!"), 1u);
    EXPECT_EQ(At(textures, {"unused", "A", "B", "moved.png"}), moved);
}

TEST_F(TextureInfoTest, UsedTextureListBytesAndReport)
{
    WriteFile(m_Game / "textures" / "bg.png", "png!");
    WriteFile(m_Game / "hit.png", "hit");
    WriteFile(m_Game / "spare.jpg", "spare");
    WriteFile(m_Game / "atlas" / "atlas0.png", "atlas");
    SaveRoom();
    CTextureInformationManager manager;
    manager.GatherTextureInformation(MakeProject());

    std::shared_ptr<IStreamWriter> writer = m_Files->WriteStream(kUsedTexturesFileName, m_Game.string(), 0);
    ASSERT_TRUE(writer);
    manager.SaveUsedTextures(writer);
    writer->Close();
    EXPECT_EQ(
        ReadFile(m_Game / "usedtextures.dump"),
        "<used_textures>\n\t<texture name=\"bg.png\"/>\n\t<texture name=\"hit.png\"/>\n</used_textures>\n");

    // Relative folders resolve against the executable's folder.
    const fs::path report = fs::read_symlink("/proc/self/exe").parent_path() / "dumps" / "texturesDump.html";
    ASSERT_TRUE(fs::exists(report));
    EXPECT_EQ(ReadFile(report),
              "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul><li>x.png</li>"
              "</ul><h4 color=\"darkorange\">Unused textures</h4><ul><li>spare.jpg</li>"
              "</ul><h4 color=\"green\">Used textures</h4><ul><li>bg.png</li><li>hit.png</li></ul>");
    std::error_code ignored;
    fs::remove(report, ignored);

    // An empty list is the single empty element.
    std::shared_ptr<IStreamWriter> empty = m_Files->WriteStream("empty.dump", m_Game.string(), 0);
    ASSERT_TRUE(WriteUsedTextureList(empty, {}));
    empty->Close();
    EXPECT_EQ(ReadFile(m_Game / "empty.dump"), "<used_textures/>\n");
}

TEST_F(TextureInfoTest, LoadingTheListFileWinsOverTheHierarchy)
{
    WriteFile(m_Game / "usedtextures.dump",
              "<list>\n\t<texture name=\"Sky.PNG\"/>\n\t<texture name=\"sky.png\"/>\n</list>\n");
    CTextureInformationManager manager;
    manager.LoadUsedTextures("no-such-resources.vellmap");
    std::vector<std::shared_ptr<TextureDescriptor>> used;
    manager.GetUsedTextures(used);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->m_Name, "sky.png");

    // A list file that is not XML adds nothing.
    WriteFile(m_Game / "usedtextures.dump", "<list><texture name=\"a.png\"/>");
    std::vector<std::string> keys;
    EXPECT_EQ(ReadUsedTextureList(*m_Files, "no-such-resources.vellmap", keys), EUsedTextureSource::None);
    EXPECT_TRUE(keys.empty());
}

TEST_F(TextureInfoTest, WithoutTheListFileTheUsedGroupIsRead)
{
    auto resources = CHierarchy::Create("resources", true);
    std::shared_ptr<CHierarchyObject> root =
        resources->CreateObject("resources", "CProject_ResourcesRoot", nullptr);
    std::shared_ptr<CHierarchyObject> used = root->CreateChildObject("CProject_TextureResources", "textures")
                                                 ->CreateChildObject("CProject_TextureResources", "used");
    used->CreateChildObject("CProject_TextureResource", "Tree.png");
    used->CreateChildObject("CProject_Group", "folder.png");
    ASSERT_TRUE(resources->Save("res.vellmap", m_Game.string()));
    m_Files->PostponeRefresh(0);
    m_Files->RefreshMap(nullptr);

    std::vector<std::string> keys{"kept"};
    EXPECT_EQ(ReadUsedTextureList(*m_Files, "res.vellmap", keys), EUsedTextureSource::ResourcesHierarchy);
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "tree.png", "folder.png"}));

    CTextureInformationManager manager;
    std::shared_ptr<CHierarchyObject> loaded = manager.LoadResourcesRoot("res.vellmap");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->FindChild("textures"));
    EXPECT_FALSE(manager.LoadResourcesRoot("no-such-resources.vellmap"));
}
} // namespace
} // namespace ox
