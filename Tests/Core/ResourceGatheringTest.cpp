#include "Core/ResourceGathering.h"
#include "Core/CoreServices.h"
#include "CoreTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
using Names = std::vector<std::string>;

class ResourceGatheringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write(
            "door.vellimage",
            "<animatedimage fps=\"2\"><f source=\"door_a.png\"/><f source=\"door_b.png\"/></animatedimage>");
        Write("intro.ostramovie",
              "<MOVIE source=\"intro.ogv\"><override device=\"IPHONE\" source=\"intro_small.ogv\"/>"
              "<override device=\"iphone\" source=\"second.ogv\"/><other device=\"windows\"/>"
              "<override source=\"nodevice.ogv\"/></MOVIE>");
        Write("bad.ostramovie", "<film source=\"x.ogv\"/>");
        Write("outro.webm", "");
        m_FileSystem = m_Folder.MakeFileSystem();
    }
    void Write(const char* name, const std::string& text) { m_Folder.Write(name, text); }

    CResourceGathering Gathering()
    {
        SGatherServices services;
        services.m_FileSystem = m_FileSystem;
        services.m_DeviceName = [this] { return m_Device; };
        services.m_MovieFormat = [this] { return m_MovieFormat; };
        services.m_EffectTextures = [this](const std::string& path, SEffectTextures& textures)
        {
            if (path != "fire.ostraeffect")
                return false;
            textures.m_EmitterTextures = {"spark.png", "smoke.png"};
            textures.m_GenerationMap = m_GenerationMap;
            return true;
        };
        return CResourceGathering(std::move(services));
    }

    test::CGameFolder m_Folder;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::string m_Device;
    int m_MovieFormat = -1;
    std::string m_GenerationMap;
};
} // namespace

TEST_F(ResourceGatheringTest, GatheringByKind)
{
    CResourceGathering gathering = Gathering();
    Names names = {"kept"};
    EXPECT_TRUE(gathering.GatherTextures("DOOR.VellImage", names));
    EXPECT_EQ(names, (Names{"kept", "door_a.png", "door_b.png"}));
    names.clear();
    EXPECT_FALSE(gathering.GatherTextures("a.vellimage\\missing.png", names)); // the marker anywhere
    EXPECT_TRUE(gathering.GatherTextures("Movies\\Outro.WEBM", names));
    EXPECT_EQ(names, (Names{"movies\\outro.webm"}));
    EXPECT_FALSE(gathering.GatherTextures("picture.png", names));

    struct Case
    {
        const char* genmap;
        Names gathered;
        size_t errors;
    };
    for (const Case& c :
         {Case{"", {"spark.png", "smoke.png"}, 0}, Case{"map.bmp", {"spark.png", "smoke.png", "map.bmp"}, 0},
          Case{"map.png", {"spark.png", "smoke.png"}, 1}, Case{"map.BMP", {"spark.png", "smoke.png"}, 1}})
    {
        test::ScopedLogCapture log;
        m_GenerationMap = c.genmap;
        Names effect;
        EXPECT_TRUE(Gathering().GatherTextures("Fire.ostraeffect", effect)) << c.genmap;
        EXPECT_EQ(effect, c.gathered) << c.genmap;
        EXPECT_EQ(log.Count("Incorrect file type set as genmap in Fire.ostraeffect. Resource not gathered."),
                  c.errors);
    }
    EXPECT_FALSE(gathering.GatherTextures("smoke.vell_effect", names));

    names.clear();
    EXPECT_TRUE(gathering.GatherTextures("Intro.OstraMovie", names));
    EXPECT_EQ(names, (Names{"intro.ogv"}));
}

TEST_F(ResourceGatheringTest, MovieResolution)
{
    std::string video = "untouched";
    EXPECT_TRUE(Gathering().ResolveMovieFile("intro.ostramovie", video));
    EXPECT_EQ(video, "intro.ogv"); // no device
    m_Device = "iphone";
    EXPECT_TRUE(Gathering().ResolveMovieFile("intro.ogv", video));
    EXPECT_EQ(video, "intro_small.ogv"); // the first matching override, names without case
    m_Device = "windows";
    EXPECT_TRUE(Gathering().ResolveMovieFile("intro.webm", video));
    EXPECT_EQ(video, "intro.ogv");
    EXPECT_FALSE(Gathering().ResolveMovieFile("bad.ostramovie", video));
    EXPECT_FALSE(Gathering().ResolveMovieFile("missing.ostramovie", video));
    EXPECT_FALSE(Gathering().ResolveMovieFile("intro.mp4", video));

    // A compiled build: the missing description's name with the build's format.
    m_MovieFormat = 1;
    video.clear();
    EXPECT_TRUE(Gathering().ResolveMovieFile("outro.ostramovie", video));
    EXPECT_EQ(video, "outro.webm");
    EXPECT_FALSE(Gathering().ResolveMovieFile("credits.ostramovie", video));
    EXPECT_EQ(video, "credits.webm");
    EXPECT_TRUE(Gathering().ResolveMovieFile("intro.ostramovie", video)); // the description exists
    EXPECT_EQ(video, "intro.ogv");
}

TEST(ResourceGatheringNames, ExtensionsAndFormats)
{
    EXPECT_EQ(Util::GetExtension("a/b.c/file"), "");
    EXPECT_EQ(Util::GetExtension("a\\b.c\\file.Ogv"), "Ogv");
    EXPECT_EQ(Util::GetExtension("file"), "");
    EXPECT_EQ(Util::RemoveExtension("a.b/file"), "a.b/file");
    EXPECT_EQ(Util::RemoveExtension("dir/file.ostramovie"), "dir/file");
    EXPECT_STREQ(MovieFormatName(3), "bik");
    EXPECT_STREQ(MovieFormatName(4), "Unknown");
}
