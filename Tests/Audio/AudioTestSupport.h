#pragma once
// Shared pieces of the audio tests: temporary folders, wave files written on
// the fly, the committed media, and an audio system on a hand-driven null
// output without the worker.
#include "Audio2/AudioSystem.h"
#include "Audio2/DSAudioSystem.h"
#include "Audio2/DSSoundBuffer.h"
#include "Audio2/NullAudioOutput.h"
#include "Audio2/SoundControler.h"
#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ox::test
{
namespace fs = std::filesystem;

inline std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline fs::path Media(const char* name)
{
    return fs::path(OX_AUDIO_MEDIA_DIR) / name;
}

inline void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

struct SWaveLayout
{
    uint16_t m_Tag = 1;
    uint16_t m_Channels = 2;
    uint32_t m_Rate = 44100;
    uint16_t m_Bits = 16;
    uint16_t m_Align = 0;   // 0: channels x bits / 8
    uint32_t m_Average = 0; // 0: rate x alignment
};

// A RIFF/WAVE file: "fmt ", the chunks given before "data", then the data.
inline std::vector<uint8_t> MakeWave(const std::vector<uint8_t>& data, SWaveLayout layout = {},
                                     const std::vector<uint8_t>& chunksBeforeData = {})
{
    uint16_t align = layout.m_Align ? layout.m_Align : uint16_t(layout.m_Channels * layout.m_Bits / 8);
    uint32_t average = layout.m_Average ? layout.m_Average : layout.m_Rate * align;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutLE(out, 0, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4);
    PutLE(out, layout.m_Tag, 2);
    PutLE(out, layout.m_Channels, 2);
    PutLE(out, layout.m_Rate, 4);
    PutLE(out, average, 4);
    PutLE(out, align, 2);
    PutLE(out, layout.m_Bits, 2);
    out.insert(out.end(), chunksBeforeData.begin(), chunksBeforeData.end());
    PutTag(out, "data");
    PutLE(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Sound bytes where every 4-byte frame holds its own index: any misplaced
// byte shows.
inline std::vector<uint8_t> CountingFrames(uint32_t bytes)
{
    std::vector<uint8_t> data(bytes);
    for (uint32_t i = 0; i < bytes; ++i)
        data[i] = uint8_t((i / 4) >> (8 * (i % 4)));
    return data;
}

// The back-end buffer a controller plays.
inline cDSSoundBuffer& BufferOf(const std::shared_ptr<ISoundControler>& controller)
{
    return static_cast<cDSSoundBuffer&>(*static_cast<cSoundControler&>(*controller).GetBuffer());
}

class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/ox-audio-XXXXXX";
        m_Path = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    const fs::path& Path() const { return m_Path; }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        WriteBytes(m_Path / name, bytes);
        return (m_Path / name).string();
    }

private:
    fs::path m_Path;
};

// The engine's file system over one folder.
inline std::shared_ptr<CFileSystem> MakeEngineFileSystem(const fs::path& root)
{
    auto config = std::make_shared<CConfig>("ox-audio-test-without-config-file");
    config->SetString("FileSystem.RootPaths", root.string());
    SFileSystemServices services;
    services.m_Config = config;
    auto files = std::make_shared<CFileSystem>(services);
    EXPECT_TRUE(files->Initialize(false, false));
    return files;
}

// An initialised system on a null output that moves only when told, without
// the worker: tests run one pass at a time.
class AudioSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Output = std::make_shared<NullAudioOutput>();
        SDSAudioOptions options;
        options.m_Output = m_Output;
        options.m_StartWorker = false;
        cDSAudioSystem::SetDefaultOptions(options);
        m_System = std::make_shared<cDSAudioSystem>();
        m_System->SetSelf(m_System);
        ASSERT_TRUE(m_System->Initialize(nullptr));
    }
    void TearDown() override
    {
        m_System->Deinitialize();
        cDSAudioSystem::SetDefaultOptions({});
    }
    // Lets the output take frames, then runs one pass.
    void Pass(uint32_t frames = 192)
    {
        m_Output->Advance(frames);
        m_System->RunPass();
    }

    TempFolder m_Folder;
    std::shared_ptr<NullAudioOutput> m_Output;
    std::shared_ptr<cDSAudioSystem> m_System;
};
} // namespace ox::test
