#include "LogCapture.h"

#include "FileSystem/GfxFileSystem.h"
#include "Helpers/GfxFile.h"
#include "IO/MemoryStream.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

class CTestCore final : public IGfxCore
{
public:
    std::map<std::string, std::string> m_Files;

    std::shared_ptr<IStream> ReadStream(const std::string& path) override
    {
        const auto it = m_Files.find(path);
        if (it == m_Files.end())
            return nullptr;
        return Util::CreateMemoryStream(it->second.data(), static_cast<uint32_t>(it->second.size()), false,
                                        true, path.c_str());
    }
    bool FileExists(const std::string& path) override { return m_Files.count(path) != 0; }
};

TEST(GfxFileSystem, OpensThroughTheEngineCore)
{
    // No renderer: nothing to ask, every file counts as present.
    CGfxFileSystem alone;
    EXPECT_TRUE(alone.FileExists("anything"));
    EXPECT_FALSE(alone.FileExists(""));

    CTestCore core;
    core.m_Files["a.bin"] = "hello";
    core.m_Files["empty.bin"] = "";
    SGfxRendererStartup startup;
    startup.m_Core = &core;
    std::shared_ptr<IGfxRenderer> renderer = CGfxRenderer::CreateInstance(startup);
    ASSERT_TRUE(renderer);
    std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->FileExists("a.bin"));
    EXPECT_FALSE(files->FileExists("b.bin"));

    const std::shared_ptr<CGfxStream> direct = files->Open("a.bin", false);
    ASSERT_TRUE(direct);
    EXPECT_FALSE(direct->m_MemoryStream);
    const std::shared_ptr<CGfxStream> copied = files->Open("a.bin", true);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->m_MemoryStream);
    EXPECT_EQ(copied->m_Stream->GetSize(), 5u);
    EXPECT_EQ(copied->m_Stream->Tell(), 0u);
    // An empty file is read directly.
    const std::shared_ptr<CGfxStream> empty = files->Open("empty.bin", true);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->m_MemoryStream);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(files->Open("", false));
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_FALSE(files->Open("missing.bin", false));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, "Error opening stream missing.bin");
    }
    // The low-level renderer's texture files go the same way.
    EXPECT_TRUE(GfxOpenFile("a.bin", false));
    const std::weak_ptr<CGfxFileSystem> weak = files;
    files.reset();
    static_cast<CGfxRenderer&>(*renderer).Finalize();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(GfxOpenFile("a.bin", false));
}
} // namespace
