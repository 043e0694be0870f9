#include "Atlas/AtlasDescriptorReader.h"
#include "Atlas/UVTransformer.h"
#include "Atlas/VellAtlasManager.h"
#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/IFileSystemLoadInfo.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
// --- Building binary descriptors -------------------------------------------------

std::string U32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

std::string F32(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}

std::string Text(const std::string& text)
{
    return U32(uint32_t(text.size())) + text;
}

std::string Chunk(uint8_t id, uint8_t version, const std::string& content)
{
    return std::string{char(id), char(version)} + U32(uint32_t(6 + content.size())) + content;
}

std::string Texture(const std::string& name, float left, float right, float top, float bottom, bool turned,
                    uint8_t version = 2, uint32_t uniWidth = 0, uint32_t uniHeight = 0)
{
    std::string content = Text(name) + F32(left) + F32(right) + F32(top) + F32(bottom) + char(turned ? 1 : 0);
    if (version >= 2)
        content += U32(uniWidth) + U32(uniHeight);
    return Chunk(4, version, content);
}

std::string Atlas(const std::string& image, float width, float height,
                  std::initializer_list<std::string> textures)
{
    std::string content = Text(image) + F32(width) + F32(height) + U32(uint32_t(textures.size()));
    for (const std::string& texture : textures)
        content += texture;
    return Chunk(3, 1, content);
}

std::string Pack(std::initializer_list<std::string> atlases)
{
    std::string content = U32(uint32_t(atlases.size()));
    for (const std::string& atlas : atlases)
        content += atlas;
    return Chunk(2, 1, content);
}

std::string Data(std::initializer_list<std::string> packs)
{
    std::string content = U32(uint32_t(packs.size()));
    for (const std::string& pack : packs)
        content += pack;
    return Chunk(1, 1, content);
}

// A one-texture descriptor: "a.png" in "atlas0.png".
std::string OneTexture(const std::string& name = "a.png", const std::string& image = "atlas0.png")
{
    return Data({Pack({Atlas(image, 1000, 500, {Texture(name, 100, 300, 50, 150, false, 2, 210, 110)})})});
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void ExpectRect(const UVRect& actual, const UVRect& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "component " << i;
}

size_t CountContaining(test::ScopedLogCapture& log, const std::string& part)
{
    size_t count = 0;
    for (const test::LogEntry& entry : log.Entries())
        count += entry.message.find(part) != std::string::npos;
    return count;
}

// --- The descriptor reader ------------------------------------------------------------

TEST(AtlasDescriptorReaderTest, ReadsEntriesOfBothTextureVersions)
{
    const std::string bytes =
        Data({Pack({Atlas("atlas0.png", 1000, 500,
                          {Texture("Turned.png", 200, 300, 100, 140, true, 1),
                           Texture("plain.png", 0, 250, 0, 100, false, 2, 260, 120)})}),
              Pack({Atlas("atlas1.png", 64, 64, {Texture("small.png", 0, 63.6f, 0, 31.4f, false)})})});
    std::vector<SAtlasDescriptorTexture> out;
    ASSERT_TRUE(CAtlasDescriptorReader::Read(bytes, "x.ostraatlas", out));
    ASSERT_EQ(out.size(), 3u);

    // Turned: 100 x 40 atlas pixels show as 40 x 100; version 1 keeps the
    // packed size, before the exchange, as the unified size.
    EXPECT_EQ(out[0].m_Name, "Turned.png");
    const SAtlasTextureEntry& turned = out[0].m_Entry;
    EXPECT_EQ(turned.m_Atlas, "atlas0.png");
    ExpectRect(turned.m_Rect, {0.2f, 0.2f, 0.3f, 0.28f});
    EXPECT_TRUE(turned.m_Turned);
    EXPECT_EQ(turned.m_Width, 40u);
    EXPECT_EQ(turned.m_Height, 100u);
    EXPECT_EQ(turned.m_UnifiedWidth, 100u);
    EXPECT_EQ(turned.m_UnifiedHeight, 40u);

    const SAtlasTextureEntry& plain = out[1].m_Entry;
    EXPECT_FALSE(plain.m_Turned);
    EXPECT_EQ(plain.m_Width, 250u);
    EXPECT_EQ(plain.m_Height, 100u);
    EXPECT_EQ(plain.m_UnifiedWidth, 260u);
    EXPECT_EQ(plain.m_UnifiedHeight, 120u);

    // Sizes round to the nearest pixel.
    EXPECT_EQ(out[2].m_Entry.m_Atlas, "atlas1.png");
    EXPECT_EQ(out[2].m_Entry.m_Width, 64u);
    EXPECT_EQ(out[2].m_Entry.m_Height, 31u);
}

TEST(AtlasDescriptorReaderTest, ChunksOfOtherVersionsOrIdsAreSkippedAndSiblingsRead)
{
    // A version-3 texture, a pack-level chunk of an unknown id with content,
    // and a texture chunk that carries trailing bytes its reader does not know.
    const std::string trailing = Texture("c.png", 0, 10, 0, 10, false);
    std::string longer = trailing + "XYZ";
    const std::string size = U32(uint32_t(longer.size()));
    longer.replace(2, 4, size);
    const std::string bytes =
        Data({Pack({Atlas("atlas0.png", 100, 100,
                          {Texture("a.png", 0, 10, 0, 10, false, 3), Texture("b.png", 0, 20, 0, 10, false),
                           longer, Texture("d.png", 0, 30, 0, 10, false)}),
                    Chunk(9, 1, "junk"), Atlas("atlas1.png", 100, 100, {})})});
    test::ScopedLogCapture log;
    std::vector<SAtlasDescriptorTexture> out;
    ASSERT_TRUE(CAtlasDescriptorReader::Read(bytes, "x.ostraatlas", out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].m_Name, "b.png");
    EXPECT_EQ(out[1].m_Name, "c.png");
    EXPECT_EQ(out[2].m_Name, "d.png");
    EXPECT_EQ(out[2].m_Entry.m_Width, 30u);
    auto texture = log.Find("Expected TEXTURE_CHUNK in version 2");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->letter, 'e');
    EXPECT_EQ(texture->verbosity, 3);
    EXPECT_EQ(log.Count("Expected ATLASTEXTURE_CHUNK in version 1"), 1u);
}

TEST(AtlasDescriptorReaderTest, WrongTopChunkIsRefused)
{
    for (const std::string& bytes : {Chunk(2, 1, U32(0)), Chunk(1, 2, U32(0))})
    {
        test::ScopedLogCapture log;
        std::vector<SAtlasDescriptorTexture> out;
        EXPECT_FALSE(CAtlasDescriptorReader::Read(bytes, "x.ostraatlas", out));
        EXPECT_EQ(log.Count("Expected ATLASDATA_CHUNK in version 1"), 1u);
    }
}

TEST(AtlasDescriptorReaderTest, EveryTruncationIsRejectedWithoutEntries)
{
    const std::string whole = Data(
        {Pack({Atlas("atlas0.png", 100, 100,
                     {Texture("a.png", 0, 10, 0, 10, false), Texture("b.png", 0, 10, 0, 10, true, 1)})})});
    std::vector<SAtlasDescriptorTexture> out;
    ASSERT_TRUE(CAtlasDescriptorReader::Read(whole, "x.ostraatlas", out));
    ASSERT_EQ(out.size(), 2u);
    for (size_t length = 0; length < whole.size(); ++length)
    {
        test::ScopedLogCapture log;
        std::vector<SAtlasDescriptorTexture> kept(1);
        EXPECT_FALSE(
            CAtlasDescriptorReader::Read(std::string_view(whole).substr(0, length), "x.ostraatlas", kept))
            << length;
        EXPECT_EQ(kept.size(), 1u) << "the output is left alone";
        EXPECT_EQ(CountContaining(log, "Atlas descriptor \"x.ostraatlas\" is damaged at byte "), 1u)
            << length;
    }
}

TEST(AtlasDescriptorReaderTest, CountsSizesAndLengthsAreCheckedAgainstWhatRemains)
{
    const std::string texture = Texture("a.png", 0, 10, 0, 10, false);
    // A texture whose declared size is 1 byte short of its fields.
    std::string shortTexture = texture;
    shortTexture.replace(2, 4, U32(uint32_t(texture.size() - 1)));
    // A texture name whose length claims more than the chunk holds.
    std::string longName = texture;
    longName.replace(6, 4, U32(0xfffffff0u));

    struct SCase
    {
        const char* m_What;
        std::string m_Bytes;
        const char* m_Reason;
    };
    const std::vector<SCase> cases = {
        {"top chunk size 0", std::string{1, 1} + U32(0) + U32(0),
         "chunk size 0 is smaller than a chunk header"},
        {"nested chunk size 5", Data({std::string{2, 1} + U32(5)}),
         "chunk size 5 is smaller than a chunk header"},
        {"top chunk larger than the file", std::string{1, 1} + U32(100) + U32(0),
         "chunk size 100 runs past the end of its enclosing chunk or the file"},
        {"nested chunk larger than its parent",
         std::string{1, 1} + U32(20) + U32(1) + std::string{2, 1} + U32(50) + U32(0),
         "chunk size 50 runs past the end of its enclosing chunk or the file"},
        {"pack count", std::string{1, 1} + U32(10) + U32(4000000000u), "pack count 4000000000 does not fit"},
        {"texture count", Data({Pack({Chunk(3, 1, Text("a") + F32(1) + F32(1) + U32(1000) + texture)})}),
         "texture count 1000 does not fit"},
        {"fields past the chunk size", Data({Pack({Atlas("a", 10, 10, {shortTexture})})}),
         "a field of 4 bytes runs past the end of its chunk or the file"},
        {"text length", Data({Pack({Atlas("a", 10, 10, {longName})})}),
         "text length 4294967280 runs past the end of its chunk"},
    };
    for (const SCase& c : cases)
    {
        test::ScopedLogCapture log;
        std::vector<SAtlasDescriptorTexture> out;
        EXPECT_FALSE(CAtlasDescriptorReader::Read(c.m_Bytes, "x.ostraatlas", out)) << c.m_What;
        EXPECT_TRUE(out.empty()) << c.m_What;
        EXPECT_EQ(CountContaining(log, c.m_Reason), 1u) << c.m_What;
    }
}

TEST(AtlasDescriptorReaderTest, TexturesThatCannotBePlacedAreLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string bytes = Data({Pack(
        {Atlas("zero.png", 0, 100, {Texture("z.png", 0, 10, 0, 10, false)}),
         Atlas("ok.png", 100, 100,
               {Texture("nan.png", nan, 10, 0, 10, false), Texture("huge.png", -3e38f, 3e38f, 0, 1, false),
                Texture("good.png", 0, 10, 0, 10, false)}),
         Atlas("tiny.png", 1e-44f, 1, {Texture("far.png", 0, 1, 0, 1, false)})})});
    test::ScopedLogCapture log;
    std::vector<SAtlasDescriptorTexture> out;
    ASSERT_TRUE(CAtlasDescriptorReader::Read(bytes, "x.ostraatlas", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_Name, "good.png");
    EXPECT_EQ(
        log.Count("Atlas descriptor \"x.ostraatlas\": texture \"z.png\" is left out: the atlas size is not "
                  "positive."),
        1u);
    EXPECT_EQ(
        log.Count("Atlas descriptor \"x.ostraatlas\": texture \"nan.png\" is left out: a coordinate is not a "
                  "finite number."),
        1u);
    EXPECT_EQ(
        log.Count("Atlas descriptor \"x.ostraatlas\": texture \"huge.png\" is left out: the texture is too "
                  "large."),
        1u);
    EXPECT_EQ(
        log.Count("Atlas descriptor \"x.ostraatlas\": texture \"far.png\" is left out: a texture coordinate "
                  "is out of range."),
        1u);
}
// --- The manager over a file system ----------------------------------------------------

class CFakeLoadInfo final : public IFileSystemLoadInfo
{
public:
    bool Load(const std::shared_ptr<IStreamReader>&) override { return true; }
    bool IsValid() const override { return m_Valid; }
    void GetPackages(SLoadInfoPackages& out) const override { out = m_Packages; }
    void GetLanguagePackages(std::vector<SLanguagePackages>& out) const override { out.clear(); }

    bool m_Valid = true;
    SLoadInfoPackages m_Packages;
};

class AtlasManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-atlas-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Game = m_Root / "Game";
        fs::create_directories(m_Game);
        m_Config = std::make_shared<CConfig>("ox-atlas-test-without-config-file");
        m_Config->SetString("FileSystem.RootPaths", m_Game.string());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // A manager over the files written so far.
    std::unique_ptr<CVellAtlasManager> Make(std::shared_ptr<IFileSystemLoadInfo> loadInfo = nullptr)
    {
        SFileSystemServices fileServices;
        fileServices.m_Config = m_Config;
        fileServices.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        auto fileSystem = std::make_shared<CFileSystem>(std::move(fileServices));
        EXPECT_TRUE(fileSystem->Initialize(false, false));
        EXPECT_EQ(fileSystem->GetLanguage(), "en");
        SAtlasManagerServices services;
        services.m_Config = m_Config;
        services.m_FileSystem = fileSystem;
        services.m_LoadInfo = std::move(loadInfo);
        return std::make_unique<CVellAtlasManager>(std::move(services));
    }

    void Write(const std::string& name, const std::string& content) { WriteFile(m_Game / name, content); }

    fs::path m_Root;
    fs::path m_Game;
    std::shared_ptr<CConfig> m_Config;
};

TEST_F(AtlasManagerTest, WithoutTheOptionItIsStoredOffAndNothingLoads)
{
    Write("atlas.ostraatlas", OneTexture());
    auto manager = Make();
    manager->Initialize();
    bool useAtlas = true;
    ASSERT_TRUE(m_Config->GetBool("UseAtlas", useAtlas));
    EXPECT_FALSE(useAtlas);
    EXPECT_FALSE(manager->HasTexture("a.png"));

    // Off: still nothing; on: loaded.
    manager->Initialize();
    EXPECT_FALSE(manager->HasTexture("a.png"));
    m_Config->SetBool("UseAtlas", true);
    manager->Initialize();
    EXPECT_TRUE(manager->HasTexture("a.png"));
}

TEST_F(AtlasManagerTest, LookUpsIgnoreCaseAndAnswerDefaultsForUnknownNames)
{
    Write("atlas.ostraatlas",
          Data({Pack({Atlas("atlas0.png", 1000, 500,
                            {Texture("Menu/Button.PNG", 100, 300, 50, 150, false, 2, 210, 110),
                             Texture("turned.png", 200, 300, 100, 140, true, 1)})})}));
    auto manager = Make();
    manager->LoadAtlases();

    for (const char* name : {"Menu/Button.PNG", "menu/button.png", "MENU/BUTTON.PNG"})
    {
        EXPECT_TRUE(manager->HasTexture(name)) << name;
        EXPECT_EQ(manager->GetAtlasName(name), "atlas0.png");
        ExpectRect(manager->GetUVRect(name), {0.1f, 0.1f, 0.3f, 0.3f});
        EXPECT_FALSE(manager->IsFlipped(name));
    }
    std::string atlas;
    UVRect rect{};
    bool turned = false;
    uint32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
    ASSERT_TRUE(
        manager->GetTextureInfo("TURNED.png", atlas, rect, turned, width, height, uniWidth, uniHeight));
    EXPECT_EQ(atlas, "atlas0.png");
    ExpectRect(rect, {0.2f, 0.2f, 0.3f, 0.28f});
    EXPECT_TRUE(turned);
    EXPECT_EQ(width, 40u);
    EXPECT_EQ(height, 100u);
    EXPECT_EQ(uniWidth, 100u);
    EXPECT_EQ(uniHeight, 40u);
    auto transformer = manager->CreateUVTransformer("turned.png");
    ASSERT_TRUE(transformer);
    ExpectRect(transformer->m_Rect, rect);
    EXPECT_TRUE(transformer->m_Turned);

    // Unknown names: defaults, outputs untouched.
    atlas = "kept";
    EXPECT_FALSE(manager->HasTexture("missing.png"));
    EXPECT_EQ(manager->GetAtlasName("missing.png"), "");
    ExpectRect(manager->GetUVRect("missing.png"), {0, 0, 1, 1});
    EXPECT_FALSE(manager->IsFlipped("missing.png"));
    EXPECT_FALSE(manager->CreateUVTransformer("missing.png"));
    EXPECT_FALSE(
        manager->GetTextureInfo("missing.png", atlas, rect, turned, width, height, uniWidth, uniHeight));
    EXPECT_EQ(atlas, "kept");

    manager->Clear();
    EXPECT_FALSE(manager->HasTexture("turned.png"));
}

TEST_F(AtlasManagerTest, TransformUVMapsFractionsOfTheTextureIntoTheAtlas)
{
    Write("atlas.ostraatlas", Data({Pack({Atlas("atlas0.png", 1000, 500,
                                                {Texture("plain.png", 100, 300, 50, 150, false),
                                                 Texture("turned.png", 200, 300, 100, 140, true)})})}));
    auto manager = Make();
    manager->LoadAtlases();
    UVRect out{};
    manager->TransformUV(out, "plain.png", {0, 0, 1, 1});
    ExpectRect(out, manager->GetUVRect("plain.png"));
    // (0.1..0.3) x (0.1..0.3): the right half, top quarter.
    manager->TransformUV(out, "plain.png", {0.5f, 0, 1, 0.25f});
    ExpectRect(out, {0.2f, 0.1f, 0.3f, 0.15f});
    // Turned (0.2..0.3) x (0.2..0.28): x runs along v, y along u.
    manager->TransformUV(out, "turned.png", {0.5f, 0, 1, 0.25f});
    ExpectRect(out, {0.2f, 0.24f, 0.225f, 0.28f});
    manager->TransformUV(out, "missing.png", {0.5f, 0.5f, 0.6f, 0.6f});
    ExpectRect(out, {0, 0, 1, 1});
}

TEST_F(AtlasManagerTest, FallbackReadsBothBasesAndTheXmlWhenTheDescriptorIsMissingOrDamaged)
{
    // "atlas": the binary descriptor is damaged, so the XML is read; "enatlas":
    // binary. The language atlas comes second and replaces a common entry.
    Write("atlas.ostraatlas", OneTexture().substr(0, 30));
    Write("atlas.xml", R"(<?xml version="1.0"?>
<AtlasData>
  <Other><AtlasPack/></Other>
  <AtlasPack>
    <Stray/>
    <AtlasTexture filename="Atlas0.PNG">
      <Unknown a="1"/>
      <Texture filename="UI/Frame.png" atlas_width="1000" atlas_height="500" top="50" bottom="150"
               left="100" right="300" flipped="TRUE" uni_width="210" uni_height="110"/>
      <Texture filename="shared.png" atlas_width="1000" atlas_height="500" right="10" bottom="10"/>
      <Texture filename="broken.png" right="10" bottom="10"/>
    </AtlasTexture>
  </AtlasPack>
</AtlasData>)");
    Write("enatlas.ostraatlas", OneTexture("shared.png", "atlas_en.png"));
    test::ScopedLogCapture log;
    auto manager = Make();
    manager->LoadAtlases();

    std::string atlas;
    UVRect rect{};
    bool turned = false;
    uint32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
    ASSERT_TRUE(
        manager->GetTextureInfo("ui/frame.png", atlas, rect, turned, width, height, uniWidth, uniHeight));
    EXPECT_EQ(atlas, "atlas0.png");
    ExpectRect(rect, {0.1f, 0.1f, 0.3f, 0.3f});
    EXPECT_TRUE(turned);
    EXPECT_EQ(width, 100u);
    EXPECT_EQ(height, 200u);
    EXPECT_EQ(uniWidth, 210u);
    EXPECT_EQ(uniHeight, 110u);
    EXPECT_EQ(manager->GetAtlasName("shared.png"), "atlas_en.png");
    // No atlas size: the texture cannot be placed and is left out.
    EXPECT_FALSE(manager->HasTexture("broken.png"));
    EXPECT_EQ(CountContaining(log, "texture \"broken.png\" is left out: the atlas size is not positive."),
              1u);
    EXPECT_EQ(CountContaining(log, "Atlas descriptor \"atlas.ostraatlas\" is damaged"), 1u);
}

TEST_F(AtlasManagerTest, MissingFallbackFilesAreNotFatal)
{
    Write("enatlas.xml", R"(<AtlasData><AtlasPack><AtlasTexture filename="a0.png">
<Texture filename="x.png" atlas_width="10" atlas_height="10" right="5" bottom="5"/>
</AtlasTexture></AtlasPack></AtlasData>)");
    test::ScopedLogCapture log;
    auto manager = Make();
    manager->LoadAtlases();
    EXPECT_TRUE(manager->HasTexture("x.png"));
    auto warning = log.Find("File XXatlas.ostraatlas not found! Trying to load atlas.xml");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->letter, 'w');
    EXPECT_EQ(warning->verbosity, 2);
    // Missing descriptors are the usual case of a game without atlases: no error line.
    EXPECT_EQ(log.Count("File \"atlas.ostraatlas\" does not exists."), 0u);
    EXPECT_EQ(log.Count("File \"enatlas.ostraatlas\" does not exists."), 0u);
}

TEST_F(AtlasManagerTest, TextureWithContentEndsTheXmlDescription)
{
    Write("atlas.xml", R"(<AtlasData>
  <AtlasPack><AtlasTexture filename="a0.png">
    <Texture filename="first.png" atlas_width="10" atlas_height="10" right="5" bottom="5"/>
    <Texture filename="child.png" atlas_width="10" atlas_height="10" right="5" bottom="5"><Child/></Texture>
    <Texture filename="after.png" atlas_width="10" atlas_height="10" right="5" bottom="5"/>
  </AtlasTexture></AtlasPack>
  <AtlasPack><AtlasTexture filename="a1.png">
    <Texture filename="nextpack.png" atlas_width="10" atlas_height="10" right="5" bottom="5"/>
  </AtlasTexture></AtlasPack>
</AtlasData>)");
    auto manager = Make();
    manager->LoadAtlases();
    EXPECT_TRUE(manager->HasTexture("first.png"));
    // The element itself was read before its content was seen.
    EXPECT_TRUE(manager->HasTexture("child.png"));
    EXPECT_FALSE(manager->HasTexture("after.png"));
    EXPECT_FALSE(manager->HasTexture("nextpack.png"));
}

TEST_F(AtlasManagerTest, LoadInformationNamesOneDescriptorPerPackage)
{
    auto loadInfo = std::make_shared<CFakeLoadInfo>();
    loadInfo->m_Packages.m_Packages = {"base", "absent"};
    loadInfo->m_Packages.m_GamePartPackages = {"part"};
    loadInfo->m_Packages.m_LocPackages = {"loc"};
    loadInfo->m_Packages.m_GamePartLocPackages = {"partloc"};
    Write("atlas_base.ostraatlas", Data({Pack({Atlas("base.png", 100, 100,
                                                     {Texture("a.png", 0, 10, 0, 10, false),
                                                      Texture("b.png", 0, 10, 0, 10, false)})})}));
    Write("atlas_part.ostraatlas", OneTexture("b.png", "part.png"));
    Write("atlas_loc_en.ostraatlas", OneTexture("c.png", "loc.png"));
    Write("atlas_partloc_en.ostraatlas", OneTexture("A.PNG", "partloc.png"));
    // Not named by the load information.
    Write("atlas.ostraatlas", OneTexture("fallback.png"));

    test::ScopedLogCapture log;
    auto manager = Make(loadInfo);
    manager->LoadAtlases();
    EXPECT_EQ(manager->GetAtlasName("a.png"), "partloc.png");
    EXPECT_EQ(manager->GetAtlasName("b.png"), "part.png");
    EXPECT_EQ(manager->GetAtlasName("c.png"), "loc.png");
    EXPECT_FALSE(manager->HasTexture("fallback.png"));
    EXPECT_EQ(log.Count("File XXatlas.ostraatlas not found! Trying to load atlas.xml"), 0u);

    // Every load starts from an empty table; invalid load information means
    // the fallback names.
    loadInfo->m_Valid = false;
    manager->LoadAtlases();
    EXPECT_TRUE(manager->HasTexture("fallback.png"));
    EXPECT_FALSE(manager->HasTexture("c.png"));
}

TEST_F(AtlasManagerTest, WideTexturesAreLaidOutWithOverlappingSeams)
{
    Write(
        "atlas.ostraatlas",
        Data({Pack({Atlas(
            "atlas0.png", 2048, 2048,
            {Texture("single.png", 0, 64, 0, 32, false), Texture("wide.png_left", 0, 120, 0, 60, false),
             Texture("wide.png_center", 0, 60, 100, 900, true),
             Texture("wide.png_right", 0, 90, 200, 260, false), Texture("thin.png_left", 0, 1, 0, 60, false),
             Texture("thin.png_center", 0, 800, 0, 60, false), Texture("thin.png_right", 0, 90, 0, 60, false),
             Texture("gap.png_center", 0, 800, 0, 60, false)})})}));
    auto manager = Make();
    manager->LoadAtlases();
    EXPECT_EQ(manager->GetTexturePartCount("single.png"), 1);
    EXPECT_EQ(manager->GetTexturePartCount("WIDE.png"), 3);
    EXPECT_EQ(manager->GetTexturePartCount("missing.png"), 0);

    std::string names[3];
    UVRect rects[3];
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(manager->GetWideTextureInfo("single.png", 1, names, rects, width, height));
    EXPECT_EQ(names[0], "single.png");
    ExpectRect(rects[0], {0, 0, 64, 32});
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);

    // Left 120, centre 800 (turned: 60 x 800 in the atlas), right 90.
    ASSERT_TRUE(manager->GetWideTextureInfo("wide.png", 3, names, rects, width, height));
    EXPECT_EQ(names[0], "wide.png_left");
    EXPECT_EQ(names[1], "wide.png_right");
    EXPECT_EQ(names[2], "wide.png_center");
    EXPECT_EQ(width, 1006u);
    EXPECT_EQ(height, 60u);
    ExpectRect(rects[0], {0, 0, 120, 60});
    ExpectRect(rects[2], {118, 0, 918, 60});
    ExpectRect(rects[1], {916, 0, 1006, 60});

    struct SCase
    {
        const char* m_Name;
        int m_Count;
        const char* m_Message;
    };
    for (const SCase& c :
         {SCase{"thin.png", 3, "Filed to get WideTexture info. Error calculating offsets for: thin.png"},
          SCase{"gap.png", 3, "Filed to get WideTexture info. Can't find texture: gap.png_left for gap.png"},
          SCase{"wide.png", 2,
                "Filed to get WideTexture info. Unsupported count of textures: 2 for wide.png"}})
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(manager->GetWideTextureInfo(c.m_Name, c.m_Count, names, rects, width, height))
            << c.m_Name;
        EXPECT_EQ(log.Count(c.m_Message), 1u) << c.m_Name;
    }
}
} // namespace
