#pragma once
// Sound files read straight from disk through the C run-time library; the
// audio system's own file system until the device installs the engine's.
#include "Audio2/AudioFile.h"
#include <cstdint>
#include <cstdio>

namespace ox
{
class cAudioFile final : public IAudioFile
{
public:
    ~cAudioFile() override { Close(); }
    bool IsOpen() override { return m_Handle != nullptr; }
    int GetSize() override { return int(m_Size); }
    int GetPosition() override;
    std::string GetName() override { return m_Name; }
    int Read(void* buffer, int bytes) override;
    bool Skip(int bytes) override;
    int Seek(int offset, int origin) override;
    int SetPosition(int position) override;

    bool Open(const std::string& name);
    void Close();

private:
    FILE* m_Handle = nullptr;
    uint32_t m_Size = 0;
    std::string m_Name;
};

class cAudioFileSystem final : public IAudioFileSystem
{
public:
    std::shared_ptr<IAudioFile> OpenFile(const std::string& name) override;
};
} // namespace ox
