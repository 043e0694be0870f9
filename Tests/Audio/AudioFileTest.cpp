#include "Audio2/Audio2FileSystem.h"
#include "Audio2/CrtAudioFile.h"
#include "AudioTestSupport.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
// Both file systems over one folder holding "ten.bin" (10 bytes).
class AudioFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder.Write("ten.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        m_Engine = MakeEngineFileSystem(m_Folder.Path());
        m_Systems.push_back(std::make_shared<cAudioFileSystem>());
        m_Systems.push_back(std::make_shared<CAudio2FileSystem>(m_Engine));
        m_Names = {(m_Folder.Path() / "ten.bin").string(), "ten.bin"};
    }

    TempFolder m_Folder;
    std::shared_ptr<CFileSystem> m_Engine;
    std::vector<std::shared_ptr<IAudioFileSystem>> m_Systems;
    std::vector<std::string> m_Names;
};
} // namespace

TEST_F(AudioFileTest, PositionsStayInsideTheFileInBothFileSystems)
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        SCOPED_TRACE(i);
        std::shared_ptr<IAudioFile> file = m_Systems[i]->OpenFile(m_Names[i]);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->IsOpen());
        EXPECT_EQ(file->GetSize(), 10);
        EXPECT_NE(file->SetPosition(4), -1);
        EXPECT_EQ(file->SetPosition(11), -1);
        EXPECT_EQ(file->GetPosition(), 4);
        EXPECT_EQ(file->SetPosition(-1), -1);
        EXPECT_FALSE(file->Skip(7));
        EXPECT_EQ(file->GetPosition(), 4);
        uint8_t bytes[8] = {};
        EXPECT_EQ(file->Read(bytes, 8), 6); // fewer at the end
        EXPECT_EQ(bytes[0], 4);
        EXPECT_NE(file->SetPosition(10), -1);
        EXPECT_TRUE(file->Skip(0));
        EXPECT_NE(file->Seek(0, 0), -1);
        EXPECT_NE(file->Seek(0, 2), -1);
        EXPECT_EQ(file->GetPosition(), 10);
        EXPECT_NE(file->Seek(-3, 1), -1);
        EXPECT_EQ(file->GetPosition(), 7);
    }
}

TEST_F(AudioFileTest, AMissingNameGivesAnEmptyPointerFromBothFileSystems)
{
    EXPECT_FALSE(m_Systems[0]->OpenFile((m_Folder.Path() / "missing.wav").string()));
    EXPECT_FALSE(m_Systems[1]->OpenFile("missing.wav"));
    EXPECT_FALSE(CAudio2FileSystem(nullptr).OpenFile("ten.bin"));
}

TEST_F(AudioFileTest, TheEngineFileNamesTheStream)
{
    std::shared_ptr<IAudioFile> file = m_Systems[1]->OpenFile("TEN.BIN");
    ASSERT_TRUE(file);
    EXPECT_NE(file->GetName().find("ten.bin"), std::string::npos);
    EXPECT_EQ(file->Seek(0, 7), -1);
}
